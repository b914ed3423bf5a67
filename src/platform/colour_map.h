#pragma once
// How a PC attribute byte looks on a curses terminal. Pure: no curses calls here.

#include <cstdint>

namespace gooibak {

enum class ColourDepth {
  None,     // no colours (xterm-mono, vt100, or NO_COLOR set)
  Eight,    // colours 0..7: the bright ones as bold
  Sixteen,  // 16 or more: the bright ones as colours 8..15
};

ColourDepth colourDepthFor(bool hasColours, int colours, const char* noColorEnv);

// PC numbering: 3 for a colour text screen, 7 for a monochrome one.
int videoModeFor(ColourDepth depth);

// The curses (ANSI order) number of a PC colour 0..15; the bright ones keep their +8.
int cursesColour(int pcColour);

struct CursesLook {
  int fg = -1;  // curses colour numbers; -1 where the terminal has no colours
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const CursesLook&, const CursesLook&) = default;
};

CursesLook cursesLook(std::uint8_t attr, ColourDepth depth);

}  // namespace gooibak
