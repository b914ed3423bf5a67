#include "platform/colour_map.h"

#include <array>

namespace gooibak {

ColourDepth colourDepthFor(bool hasColours, int colours, const char* noColorEnv) {
  // NO_COLOR counts only when set to something: an empty value means "not set".
  if (noColorEnv != nullptr && noColorEnv[0] != '\0') return ColourDepth::None;
  if (!hasColours || colours < 8) return ColourDepth::None;
  return colours >= 16 ? ColourDepth::Sixteen : ColourDepth::Eight;
}

int videoModeFor(ColourDepth depth) { return depth == ColourDepth::None ? 7 : 3; }

int cursesColour(int pcColour) {
  // PC order is blue-green-red in bits 0..2, curses (ANSI) order red-green-blue.
  static constexpr std::array<int, 8> ANSI = {0, 4, 2, 6, 1, 5, 3, 7};
  return ANSI[pcColour & 7] + (pcColour & 8);
}

CursesLook cursesLook(std::uint8_t attr, ColourDepth depth) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  CursesLook look;
  look.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColourDepth::Sixteen:
      look.fg = cursesColour(fg);
      look.bg = cursesColour(bg);
      break;
    case ColourDepth::Eight:
      look.fg = cursesColour(fg & 7);
      look.bg = cursesColour(bg);
      look.bold = fg >= 8;
      break;
    case ColourDepth::None:
      // As on a monochrome adapter: bright is bold, a lit background is reverse video.
      look.bold = fg >= 8;
      look.reverse = bg != 0;
      break;
  }
  return look;
}

}  // namespace gooibak
