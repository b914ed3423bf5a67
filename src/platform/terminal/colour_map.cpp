#include "platform/terminal/colour_map.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/text_display.h"

namespace gooibak {
namespace {

// Packed 24-bit colour numbers begin here; ncurses counts every colour below it.
constexpr int DIRECT_COLOURS = 0x1000000;
// A direct-colour description that gives no CO still reads 0..7 as the ANSI colours.
constexpr int DEFAULT_INDEXED = 8;
// Up to this many indexed colours only black falls among them: more, and the PC's blue
// (0x0000AA) would be read as an index too, so such a terminal gets its 256 entries.
constexpr int MOST_INDEXED_FOR_DIRECT = 16;
constexpr int GREEN_STEP = 0x100;

constexpr int CUBE_FIRST = 16;
constexpr int GREY_FIRST = 232;
constexpr int GREY_STEPS = 24;
constexpr std::array<int, 6> CUBE_LEVELS = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

constexpr int squaredDistance(Rgb a, Rgb b) {
  const int dr = a.r - b.r;
  const int dg = a.g - b.g;
  const int db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

constexpr Rgb entryRgb(int index) {
  if (index >= GREY_FIRST) {
    const auto level = static_cast<std::uint8_t>(8 + 10 * (index - GREY_FIRST));
    return {level, level, level};
  }
  const int cube = index - CUBE_FIRST;
  return {static_cast<std::uint8_t>(CUBE_LEVELS[static_cast<std::size_t>(cube / 36)]),
          static_cast<std::uint8_t>(CUBE_LEVELS[static_cast<std::size_t>(cube / 6 % 6)]),
          static_cast<std::uint8_t>(CUBE_LEVELS[static_cast<std::size_t>(cube % 6)])};
}

constexpr int nearestEntry(Rgb colour) {
  int best = CUBE_FIRST;
  int bestDistance = squaredDistance(colour, entryRgb(best));
  for (int index = CUBE_FIRST + 1; index < GREY_FIRST + GREY_STEPS; ++index) {
    const int distance = squaredDistance(colour, entryRgb(index));
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

// Worked out once: every cell drawn asks for one of these.
constexpr std::array<int, 16> NEAREST_TO_PC = [] {
  std::array<int, 16> entries{};
  for (std::size_t pc = 0; pc < entries.size(); ++pc) entries[pc] = nearestEntry(PC_PALETTE[pc]);
  return entries;
}();

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

PaletteChoice paletteChoiceFor(const char* paletteEnv) {
  return paletteEnv != nullptr && std::strcmp(paletteEnv, "terminal") == 0 ? PaletteChoice::Terminal
                                                                            : PaletteChoice::Pc;
}

ColourDepth colourDepthFor(const TerminalColours& terminal, const char* noColorEnv, PaletteChoice palette) {
  // NO_COLOR counts only when set to something: an empty value means "not set".
  if (noColorEnv != nullptr && noColorEnv[0] != '\0') return ColourDepth::None;
  if (!terminal.hasColours || terminal.colours < 8) return ColourDepth::None;
  const bool pc = palette == PaletteChoice::Pc;
  if (terminal.rgb && terminal.colours >= DIRECT_COLOURS) {
    // Only the indexed colours below the packed values are the theme's.
    const int indexed = terminal.indexed >= 0 ? terminal.indexed : DEFAULT_INDEXED;
    if (pc) return indexed <= MOST_INDEXED_FOR_DIRECT ? ColourDepth::Direct : ColourDepth::Palette256;
    return indexed >= 16 ? ColourDepth::Sixteen : ColourDepth::Eight;
  }
  if (terminal.colours >= 256 && pc) return ColourDepth::Palette256;
  return terminal.colours >= 16 ? ColourDepth::Sixteen : ColourDepth::Eight;
}

bool colourTermDeclaresDirect(const char* colourTermEnv) {
  return colourTermEnv != nullptr &&
         (std::strcmp(colourTermEnv, "truecolor") == 0 || std::strcmp(colourTermEnv, "24bit") == 0);
}

std::optional<std::string> directVariantName(std::string_view term) {
  if (term.empty() || term.find("-direct") != std::string_view::npos) return std::nullopt;
  for (const std::string_view suffix : {"-256color", "-88color", "-16color", "-color"}) {
    if (endsWith(term, suffix)) {
      term.remove_suffix(suffix.size());
      break;
    }
  }
  return std::string(term) + "-direct";
}

int videoModeFor(ColourDepth depth) { return depth == ColourDepth::None ? MONOCHROME_TEXT_MODE : COLOUR_TEXT_MODE; }

int cursesColour(int pcColour) {
  // PC order is blue-green-red in bits 0..2, curses (ANSI) order red-green-blue.
  static constexpr std::array<int, 8> ANSI = {0, 4, 2, 6, 1, 5, 3, 7};
  return ANSI[pcColour & 7] + (pcColour & 8);
}

Rgb xterm256Rgb(int index) { return entryRgb(std::clamp(index, CUBE_FIRST, GREY_FIRST + GREY_STEPS - 1)); }

int nearest256(Rgb colour) { return nearestEntry(colour); }

int directColour(int pcColour) {
  const Rgb rgb = PC_PALETTE[static_cast<std::size_t>(pcColour & 15)];
  const int packed = (rgb.r << 16) | (rgb.g << 8) | rgb.b;
  return packed < MOST_INDEXED_FOR_DIRECT ? packed + GREEN_STEP : packed;
}

bool namesLinuxConsole(std::string_view names) {
  // The last of several names is the description's long one, in words.
  names = names.substr(0, std::min(names.rfind('|'), names.size()));
  while (!names.empty()) {
    const std::size_t end = std::min(names.find('|'), names.size());
    const std::string_view name = names.substr(0, end);
    if (name.substr(0, 5) == "linux" || name.find(".linux") != std::string_view::npos) return true;
    names.remove_prefix(std::min(end + 1, names.size()));
  }
  return false;
}

BlinkShown blinkShownFor(ColourDepth depth, bool blinksInColour, bool linuxConsole) {
  if (linuxConsole) return BlinkShown::Drawn;
  return depth == ColourDepth::Sixteen && !blinksInColour ? BlinkShown::BrightBackground : BlinkShown::Blinking;
}

Cell blinkedOff(Cell cell) { return Cell{' ', cell.attr}; }

CursesLook cursesLook(std::uint8_t attr, ColourDepth depth, BlinkShown blink) {
  const int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  CursesLook look;
  look.blink = (attr & 0x80) != 0 && blink != BlinkShown::Drawn;
  if (look.blink && depth == ColourDepth::Sixteen && blink == BlinkShown::BrightBackground) {
    look.blink = false;
    bg += 8;
  }
  switch (depth) {
    case ColourDepth::Direct:
      look.fg = directColour(fg);
      look.bg = directColour(bg);
      break;
    case ColourDepth::Palette256:
      look.fg = NEAREST_TO_PC[static_cast<std::size_t>(fg)];
      look.bg = NEAREST_TO_PC[static_cast<std::size_t>(bg)];
      break;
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
