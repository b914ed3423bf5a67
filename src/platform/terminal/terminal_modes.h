#pragma once
// The private modes the game switches on a terminal and off again, named once: the
// presenter switches them, the rescue switches them off where curses cannot be called.

#include <string_view>

namespace gooibak::terminal_modes {

// Every movement of the mouse reported; curses asks for presses only.
inline constexpr std::string_view MOTION_ON = "\x1b[?1003h";
inline constexpr std::string_view MOTION_OFF = "\x1b[?1003l";
// Pasted text comes between markers, so that it can be told from typing and dropped.
inline constexpr std::string_view PASTE_ON = "\x1b[?2004h";
inline constexpr std::string_view PASTE_OFF = "\x1b[?2004l";
// What curses may have switched on for the mouse: drags, presses and the SGR encoding.
inline constexpr std::string_view DRAGS_OFF = "\x1b[?1002l";
inline constexpr std::string_view PRESSES_OFF = "\x1b[?1000l";
inline constexpr std::string_view SGR_MOUSE_OFF = "\x1b[?1006l";
// Ends whatever sequence the terminal is in the middle of reading.
inline constexpr std::string_view CANCEL = "\x18";

}  // namespace gooibak::terminal_modes
