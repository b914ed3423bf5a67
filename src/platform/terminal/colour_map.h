#pragma once
// How a PC attribute byte looks on a curses terminal. Pure: no curses calls here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/cell_grid.h"
#include "platform/text/text_colour.h"

namespace gooibak {

enum class ColourDepth {
  None,        // no colours (xterm-mono, vt100, or NO_COLOR set)
  Eight,       // colours 0..7: the bright ones as bold
  Sixteen,     // the sixteen ANSI indices, whatever the terminal's theme makes of them
  Palette256,  // the 256-colour entries nearest to the PC's own colours
  Direct,      // the PC's own colours as 24-bit RGB
};

// Whose colours the game shows where the terminal could show the PC's.
enum class PaletteChoice {
  Pc,        // the PC's own RGB values (the default)
  Terminal,  // the sixteen ANSI indices, so the terminal's theme decides
};

// GOOIBAK_PALETTE: "terminal" keeps the theme's colours; anything else, or unset, the PC's.
PaletteChoice paletteChoiceFor(const char* paletteEnv);

// What the terminal description says about colours.
struct TerminalColours {
  bool hasColours = false;  // has_colors()
  int colours = 0;          // COLORS
  bool rgb = false;         // the RGB capability: colour numbers are packed 24-bit values
  int indexed = -1;         // CO: indexed colours below the packed values; -1 when not given
};

ColourDepth colourDepthFor(const TerminalColours& terminal, const char* noColorEnv, PaletteChoice palette);

// COLORTERM=truecolor or 24bit: the terminal itself says it takes 24-bit colours.
bool colourTermDeclaresDirect(const char* colourTermEnv);

// The terminal type that names TERM's direct-colour variant ("xterm-256color" ->
// "xterm-direct"); none when TERM is empty or already a direct-colour type.
std::optional<std::string> directVariantName(std::string_view term);

// PC numbering: 3 for a colour text screen, 7 for a monochrome one.
int videoModeFor(ColourDepth depth);

// The curses (ANSI order) number of a PC colour 0..15; the bright ones keep their +8.
int cursesColour(int pcColour);

// The entry of the xterm 256-colour palette (6 x 6 x 6 cube and grey ramp, 16..255) nearest
// to a colour; the sixteen system entries below are left out, their look is the theme's.
int nearest256(Rgb colour);

// What xterm shows for a 256-colour entry 16..255.
Rgb xterm256Rgb(int index);

// A PC colour 0..15 as a packed direct colour. The terminal descriptions take numbers below
// their indexed colours (at most 16) as palette indices, so pure black is sent a step of
// green above 0 rather than as the theme's black.
int directColour(int pcColour);

// How the blink bit is shown. A description that has sixteen background colours but
// cannot blink in colour sends its bright backgrounds as the blink attribute: the blink
// bit goes out as the bright background then, as on a PC with blinking switched off. The
// Linux console cannot blink at all: it shows the blink attribute as a bright background,
// which a full-block stone hides. There the blinking cells are drawn, as themselves and
// as blanks in their background colour in turn, at the PC's pace, and never sent blinking.
enum class BlinkShown { Blinking, BrightBackground, Drawn };

// Whether a terminal description is the Linux console's, or screen's inside it, by the
// names it lists ("linux-16color|Linux console with 16 colors").
bool namesLinuxConsole(std::string_view names);

BlinkShown blinkShownFor(ColourDepth depth, bool blinksInColour, bool linuxConsole = false);

// A blinking cell in the phase that shows no glyph: a blank in its colours.
Cell blinkedOff(Cell cell);

struct CursesLook {
  int fg = -1;  // curses colour numbers; -1 where the terminal has no colours
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const CursesLook&, const CursesLook&) = default;
};

CursesLook cursesLook(std::uint8_t attr, ColourDepth depth, BlinkShown blink = BlinkShown::Blinking);

}  // namespace gooibak
