/*
 * Shows two pages in turn: the large title with its credits, held for a fixed pause, and then the
 * rules under the small framed banner. The cursor is hidden from the pause until the rules are
 * complete. Nothing waits after the second page, so it stays up until the caller draws something
 * else.
 */
#include "screen/title.h"

#include <array>
#include <string_view>

#include "devices/delay.h"
#include "devices/keyboard.h"
#include "platform/text/cp437.h"
#include "screen/board_screen.h"
#include "screen/screen_colours.h"

namespace gooibak {

namespace {

constexpr std::int16_t TITLE_MS = 5000;

// One group of large letters: row and column place its first string, and the other five follow
// directly below. The groups start on rows 4, 10 and 16, so each begins on the row after the
// previous one ends.
struct TitleBlock {
  int row;
  int column;
  std::array<std::string_view, 6> lines;
};

// The large title as a staircase "GO" / "OI" / "BAK": strokes of full blocks, each with its
// shadow one column right and one line below.
constexpr std::array<TitleBlock, 3> TITLE_BLOCKS = {{
    {4, 13,
     {"██████  ██████"_cp437,
      "██┌───┘ ██┌─██│"_cp437,
      "██│███  ██│ ██│"_cp437,
      "██│ ██│ ██│ ██│"_cp437,
      "██████│ ██████│"_cp437,
      " ─────┘  ─────┘"_cp437}},
    {10, 22,
     {"██████  ██"_cp437,
      "██┌─██│ ██│"_cp437,
      "██│ ██│ ██│"_cp437,
      "██│ ██│ ██│"_cp437,
      "██████│ ██│"_cp437,
      " ─────┘  ─┘"_cp437}},
    {16, 30,
     {"█████   ██████  ██  ██ V2.1"_cp437,
      "██──██  ██──██│ ██│██┌┘"_cp437,
      "█████─┘ ██████│ ████─┘"_cp437,
      "██──██  ██┌─██│ ██│██"_cp437,
      "█████┌┘ ██│ ██│ ██│ ██"_cp437,
      " ────┘   ─┘  ─┘  ─┘  ─┘"_cp437}},
}};
constexpr std::string_view AUTHOR = "Geschreven door het GOOIBAK-team, 1991";
constexpr std::string_view DESIGNER = "Schermontwerp: de tekenaars van het GOOIBAK-team";
// The drawing loop has its own count of five, so a change in the number of lines must be made
// there too.
constexpr std::array<std::string_view, 5> RULES = {
    "Dit spel wordt gespeeld tussen een speler en de computer.",
    "Ieder moet op zijn beurt een steen in een kolom werpen.",
    "Heeft één van de spelers vier van zijn stenen op een rij"_cp437,
    "(hetzij horizontaal, vertikaal of diagonaal) dan heeft deze",
    "gewonnen....",
};

}  // namespace

void showTitlePages(Devices& devices) {
  TextScreen& screen = devices.screen;

  screen.setTextColour(colour_role::TITLE);
  screen.clearScreen();
  for (const TitleBlock& block : TITLE_BLOCKS) {
    for (int line = 0; line < 6; ++line) screen.outTextAt(block.row + line, block.column, block.lines[line]);
  }
  screen.setTextColour(colour_role::CREDITS);
  screen.outTextAt(23, 20, AUTHOR);
  screen.outTextAt(24, 15, DESIGNER);

  // Keys typed meanwhile stay queued for the first question.
  hideCursor(devices);
  pause(devices, TITLE_MS);

  screen.clearScreen();
  // Column 9, row 4: the frame takes rows 4 to 8 and the rules begin on row 10. The call leaves
  // the title colour set, so the colour of the rules has to be chosen after it.
  drawBanner(screen, 9, 4);
  screen.setTextColour(colour_role::RULES_TEXT);
  for (int line = 0; line < 5; ++line) screen.outTextAt(10 + line, 10, RULES[line]);
  showCursor(devices);
}

}  // namespace gooibak
