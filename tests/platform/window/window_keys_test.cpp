/*
 * Checks how the window's keyboard events become the codes a terminal would deliver. A character
 * reaches the program by one of two ways, windowKeyFor for key presses or keyCodesOfText for typed
 * text, so a key that also produces text must give nothing in the first, or it would count twice.
 */
#include "platform/window/window_keys.h"

#include <gtest/gtest.h>

#include <csignal>

#include "platform/input.h"

namespace gooibak {
namespace {

constexpr int SPECIAL = InputSink::KEY_SPECIAL;

WindowKey code(int c) { return {WindowKey::Kind::Code, c}; }
// A default WindowKey means that the press itself gives nothing, whether its text follows or it is
// ignored.
WindowKey none() { return {}; }

TEST(WindowKeys, KeysGiveWhatTheTerminalHandsOn) {
  struct Case {
    SDL_Keycode sym;
    std::uint16_t mod;
    WindowKey key;
  };
  // Ctrl with a letter gives the letter's place in the alphabet, g being 7, but Ctrl+C and
  // Ctrl+Backslash become signals, and Alt turns either Enter into the full-screen switch.
  for (const Case c : {
           Case{SDLK_j, KMOD_NONE, none()},  // comes as text
           Case{SDLK_5, KMOD_SHIFT, none()},
           Case{SDLK_SPACE, KMOD_NONE, none()},
           Case{SDLK_RETURN, KMOD_NONE, code(13)},
           Case{SDLK_KP_ENTER, KMOD_NONE, code(13)},
           Case{SDLK_TAB, KMOD_NONE, code(9)},
           Case{SDLK_ESCAPE, KMOD_NONE, code(27)},
           Case{SDLK_BACKSPACE, KMOD_NONE, code(SPECIAL)},
           Case{SDLK_DELETE, KMOD_NONE, code(SPECIAL)},
           Case{SDLK_LEFT, KMOD_NONE, code(SPECIAL)},
           Case{SDLK_F1, KMOD_NONE, code(SPECIAL)},
           Case{SDLK_KP_5, KMOD_NONE, code(SPECIAL)},  // without Num Lock a cursor key
           Case{SDLK_KP_5, KMOD_NUM, none()},          // with it, text
           Case{SDLK_a, KMOD_LCTRL, code(1)},
           Case{SDLK_g, KMOD_RCTRL, code(7)},
           Case{SDLK_c, KMOD_LCTRL, {WindowKey::Kind::Signal, SIGINT}},
           Case{SDLK_BACKSLASH, KMOD_LCTRL, {WindowKey::Kind::Signal, SIGQUIT}},
           Case{SDLK_z, KMOD_LCTRL, none()},
           Case{SDLK_RETURN, KMOD_LALT, {WindowKey::Kind::FullScreen, 0}},
           Case{SDLK_KP_ENTER, KMOD_RALT, {WindowKey::Kind::FullScreen, 0}},
           Case{SDLK_LSHIFT, KMOD_LSHIFT, none()},
           Case{SDLK_RALT, KMOD_NONE, none()},
           Case{SDLK_CAPSLOCK, KMOD_NONE, none()},
       }) {
    EXPECT_EQ(windowKeyFor(c.sym, c.mod), c.key) << "key " << c.sym << " mod " << c.mod;
  }
}

TEST(WindowKeys, TypedTextAsciiAsItselfEveryOtherCharacterAsASpecialKey) {
  EXPECT_EQ(keyCodesOfText("j"), std::vector<int>{'j'});
  EXPECT_EQ(keyCodesOfText("J5 "), (std::vector<int>{'J', '5', ' '}));
  EXPECT_EQ(keyCodesOfText("é"), std::vector<int>{SPECIAL});
  // One code for each character, not each UTF-8 byte: the euro sign has three bytes and the emoji
  // four, yet each gives a single SPECIAL.
  EXPECT_EQ(keyCodesOfText("a€b😀"), (std::vector<int>{'a', SPECIAL, 'b', SPECIAL}));
  EXPECT_TRUE(keyCodesOfText("").empty());
}

}  // namespace
}  // namespace gooibak
