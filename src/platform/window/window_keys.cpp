#include "platform/window/window_keys.h"

#include <csignal>

#include "platform/input.h"

namespace gooibak {
namespace {

constexpr int CARRIAGE_RETURN = 13;
constexpr int TAB = 9;
constexpr int ESCAPE = 27;
constexpr int CONTROL_OFFSET = 'a' - 1;  // Ctrl-A is 1

WindowKey code(int c) { return {WindowKey::Kind::Code, c}; }

bool isModifier(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LALT:
    case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI: case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK: case SDLK_MODE:
      return true;
    default:
      return false;
  }
}

}  // namespace

WindowKey windowKeyFor(SDL_Keycode sym, std::uint16_t modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
  if (enter && alt) return {WindowKey::Kind::FullScreen, 0};
  if (enter) return code(CARRIAGE_RETURN);
  if (sym == SDLK_TAB) return code(TAB);
  if (sym == SDLK_ESCAPE) return code(ESCAPE);
  if (ctrl && sym == SDLK_c) return {WindowKey::Kind::Signal, SIGINT};
  if (ctrl && sym == SDLK_BACKSLASH) return {WindowKey::Kind::Signal, SIGQUIT};
  // A window cannot be suspended as a terminal program is: Ctrl-Z does nothing.
  if (ctrl && sym == SDLK_z) return {};
  if (ctrl && sym >= SDLK_a && sym <= SDLK_z) return code(static_cast<int>(sym) - CONTROL_OFFSET);
  // Printable keys arrive as text, in the keyboard's layout.
  if (sym >= SDLK_SPACE && sym < SDLK_DELETE) return {};
  if (isModifier(sym)) return {};
  // The keypad's digits and signs arrive as text too while Num Lock is on.
  if (sym >= SDLK_KP_DIVIDE && sym <= SDLK_KP_PERIOD && (modifiers & KMOD_NUM) != 0) return {};
  return code(InputSink::KEY_SPECIAL);
}

std::vector<int> keyCodesOfText(std::string_view utf8) {
  std::vector<int> codes;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      if (byte != 0) codes.push_back(byte);
    } else if (byte >= 0xC0) {
      codes.push_back(InputSink::KEY_SPECIAL);  // the first byte of a character beyond ASCII
    }
  }
  return codes;
}

}  // namespace gooibak
