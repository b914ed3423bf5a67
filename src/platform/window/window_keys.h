#pragma once
// What the window's key presses and typed text mean to the game: the same key events that
// the terminal hands on for the same keys. Pure over SDL's key symbols.

#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace gooibak {

struct WindowKey {
  enum class Kind {
    None,        // nothing for the game: a modifier, or a key whose text comes as text
    Code,        // hand `code` on as a key (InputSink::KEY_SPECIAL for a key without a character)
    Signal,      // end as the terminal does for this key's signal, `code` (Ctrl-C, Ctrl-\)
    FullScreen,  // Alt+Enter: the window to full screen and back
  };
  Kind kind = Kind::None;
  int code = 0;
  friend bool operator==(const WindowKey&, const WindowKey&) = default;
};

WindowKey windowKeyFor(SDL_Keycode sym, std::uint16_t modifiers);

// The key codes of typed text, as the terminal gives them: ASCII as itself, every other
// character as a key without a code.
std::vector<int> keyCodesOfText(std::string_view utf8);

}  // namespace gooibak
