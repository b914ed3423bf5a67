#include "platform/terminal/curses_colours.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace gooibak {
namespace {

// The bit of ncv that stands for blinking.
constexpr int NCV_BLINK = 1 << 3;

// Whether a terminal description is in the database, and whether it declares RGB: loaded
// on its own and dropped again, before the screen is opened.
struct Description {
  bool known = false;
  bool rgb = false;
};

Description describe(const char* type) {
  int error = 0;
  if (setupterm(type, STDOUT_FILENO, &error) != OK) return {};
  TERMINAL* loaded = cur_term;
  const Description answer{true, tigetflag("RGB") > 0};
  del_curterm(loaded);
  return answer;
}

}  // namespace

std::optional<std::string> directColourTerminalType() {
  const char* noColor = std::getenv("NO_COLOR");
  if (noColor != nullptr && noColor[0] != '\0') return std::nullopt;
  if (paletteChoiceFor(std::getenv("GOOIBAK_PALETTE")) != PaletteChoice::Pc) return std::nullopt;
  if (!colourTermDeclaresDirect(std::getenv("COLORTERM"))) return std::nullopt;
  const char* term = std::getenv("TERM");
  if (term == nullptr || describe(term).rgb) return std::nullopt;
  std::optional<std::string> variant = directVariantName(term);
  if (!variant || !describe(variant->c_str()).known) return std::nullopt;
  return variant;
}

CursesColours startColours() {
  const char* noColor = std::getenv("NO_COLOR");
  TerminalColours terminal;
  terminal.hasColours = has_colors() && (noColor == nullptr || noColor[0] == '\0');
  if (terminal.hasColours) {
    start_color();
    // Outside the 80 x 25 screen (and for the size notice) the terminal's own colours.
    use_default_colors();
    terminal.colours = COLORS;
    terminal.rgb = tigetflag("RGB") > 0;
    const int indexed = tigetnum("CO");
    terminal.indexed = indexed >= 0 ? indexed : -1;
  }
  CursesColours colours;
  colours.depth = colourDepthFor(terminal, noColor, paletteChoiceFor(std::getenv("GOOIBAK_PALETTE")));
  // ncv: the attributes the terminal cannot show together with colours. ttytype: the
  // names of the description loaded.
  const int noColourVideo = tigetnum("ncv");
  colours.blink = blinkShownFor(colours.depth, noColourVideo < 0 || (noColourVideo & NCV_BLINK) == 0,
                                namesLinuxConsole(ttytype));
  return colours;
}

}  // namespace gooibak
