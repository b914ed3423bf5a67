#include "screen/title.h"

#include <array>
#include <string>

#include "devices/delay.h"
#include "devices/keyboard.h"
#include "platform/cp437.h"
#include "screen/board_screen.h"

namespace gooibak {

namespace {

constexpr int TITLE_COLOUR = 14;   // yellow
constexpr int CREDIT_COLOUR = 13;  // light magenta
constexpr int RULES_COLOUR = 12;   // light red
constexpr std::int16_t TITLE_MS = 5000;

struct TitleBlock {
  int row;
  int column;
  std::array<std::string, 6> lines;
};

// The large title as a staircase "GO" / "OI" / "BAK": strokes of full blocks, each with its
// shadow one column right and one line below.
struct TitleTexts {
  std::array<TitleBlock, 3> blocks = {{
      {4, 13,
       {cp437("██████  ██████"),
        cp437("██┌───┘ ██┌─██│"),
        cp437("██│███  ██│ ██│"),
        cp437("██│ ██│ ██│ ██│"),
        cp437("██████│ ██████│"),
        cp437(" ─────┘  ─────┘")}},
      {10, 22,
       {cp437("██████  ██"),
        cp437("██┌─██│ ██│"),
        cp437("██│ ██│ ██│"),
        cp437("██│ ██│ ██│"),
        cp437("██████│ ██│"),
        cp437(" ─────┘  ─┘")}},
      {16, 30,
       {cp437("█████   ██████  ██  ██ V2.1"),
        cp437("██──██  ██──██│ ██│██┌┘"),
        cp437("█████─┘ ██████│ ████─┘"),
        cp437("██──██  ██┌─██│ ██│██"),
        cp437("█████┌┘ ██│ ██│ ██│ ██"),
        cp437(" ────┘   ─┘  ─┘  ─┘  ─┘")}},
  }};
  std::string author = cp437("Geschreven door het GOOIBAK-team, 1991");
  std::string designer = cp437("Schermontwerp: de tekenaars van het GOOIBAK-team");
  std::array<std::string, 5> rules = {
      cp437("Dit spel wordt gespeeld tussen een speler en de computer."),
      cp437("Ieder moet op zijn beurt een steen in een kolom werpen."),
      cp437("Heeft één van de spelers vier van zijn stenen op een rij"),
      cp437("(hetzij horizontaal, vertikaal of diagonaal) dan heeft deze"),
      cp437("gewonnen...."),
  };
};

const TitleTexts& titleTexts() {
  static const TitleTexts converted;
  return converted;
}

}  // namespace

void showTitlePages(Devices& devices) {
  const TitleTexts& t = titleTexts();
  TextScreen& screen = devices.screen;

  screen.setTextColour(TITLE_COLOUR);
  screen.clearScreen();
  for (const TitleBlock& block : t.blocks) {
    for (int line = 0; line < 6; ++line) screen.outTextAt(block.row + line, block.column, block.lines[line]);
  }
  screen.setTextColour(CREDIT_COLOUR);
  screen.outTextAt(23, 20, t.author);
  screen.outTextAt(24, 15, t.designer);

  // Keys typed meanwhile stay queued for the first question.
  hideCursor(devices);
  pause(devices, TITLE_MS);

  screen.clearScreen();
  drawBanner(screen, 9, 4);
  screen.setTextColour(RULES_COLOUR);
  for (int line = 0; line < 5; ++line) screen.outTextAt(10 + line, 10, t.rules[line]);
  showCursor(devices);
}

}  // namespace gooibak
