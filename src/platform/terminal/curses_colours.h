#pragma once
// Setting up a curses screen's colours: which terminal description to open for 24-bit
// colour, and how many colours the opened screen is given.

#include <optional>
#include <string>

#include "platform/terminal/colour_map.h"

namespace gooibak {

// The terminal type to open instead of TERM: its direct-colour variant, when COLORTERM
// says the terminal takes 24-bit colours, TERM's own description does not, the variant
// is in the terminfo database and the PC's colours are wanted. Call before newterm.
std::optional<std::string> directColourTerminalType();

struct CursesColours {
  ColourDepth depth = ColourDepth::None;
  BlinkShown blink = BlinkShown::Blinking;
};

// Starts the colours of the current screen as far as the terminal and the environment
// allow (NO_COLOR, GOOIBAK_PALETTE) and says how they are to be drawn.
CursesColours startColours();

}  // namespace gooibak
