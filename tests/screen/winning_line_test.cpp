/*
 * Checks that showWinningLine makes the four stones of a winning line blink and leaves the rest of
 * the screen alone. For each case the test draws the board and its stones on a TextScreen, copies
 * the grid, calls showWinningLine and reads the stones back as text through boardShown and
 * stoneShown. That text covers the board cells alone, so cellsChanged compares the entire grid
 * with the copy as well.
 */
#include "screen/winning_line.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp437.h"
#include "platform/text/text_colour.h"
#include "screen/board_screen.h"
#include "support/board_text.h"
#include "support/fake_host.h"

namespace gooibak {
namespace {

using testing::boardCellOnScreen;
using testing::BoardText;

// Reads the board back off the screen in the notation of BoardText, a blinking stone in
// lower case. A cell whose five characters are not one stone of the screen kind is '?'.
char stoneShown(const CellGrid& grid, const Settings& settings, int background, int column, int row) {
  const CellPos at = boardCellOnScreen(row, column);
  const Cell first = grid.at(at.row, at.column);
  // Whole cells are compared, so a stone with one character in another colour, or blinking only in
  // part, is reported as '?'.
  for (int i = 1; i < 5; ++i) {
    if (!(grid.at(at.row, at.column + i) == first)) return '?';
  }
  if (first.background() != background) return '?';
  if (first.ch == ' ') return first.blink() ? '?' : '.';
  // In CP437 the block is a single byte above 0x7F. Without the cast it could be negative as a
  // plain char and never equal the unsigned ch.
  const std::uint8_t full = static_cast<std::uint8_t>(cp437("█")[0]);
  const std::uint8_t shade = static_cast<std::uint8_t>(cp437("░")[0]);
  char piece = '?';
  // On a colour screen both sides use the full block and the colour tells them apart. In
  // monochrome both are white and the glyph decides, so a coloured stone there reads as '?'.
  if (settings.colourScreen != 0) {
    if (first.ch == full && first.foreground() == 12) piece = 'H';
    if (first.ch == full && first.foreground() == 11) piece = 'C';
  } else if (first.foreground() == 15) {
    if (first.ch == shade) piece = 'H';
    if (first.ch == full) piece = 'C';
  }
  // Shifts the letter to lower case, 'H' to 'h', while '?' stays as it is even when the cell
  // blinks.
  return piece != '?' && first.blink() ? static_cast<char>(piece - 'A' + 'a') : piece;
}

// The result holds string_views into lines, so the caller owns that storage and must keep it alive
// as long as the result is used. A view is taken after its line is complete, because appending
// could move the characters.
BoardText boardShown(const CellGrid& grid, const Settings& settings, int background, std::string (&lines)[8]) {
  BoardText shown;
  for (int line = 0; line < 8; ++line) {
    lines[line].clear();
    for (int column = 1; column <= 8; ++column) lines[line] += stoneShown(grid, settings, background, column, 8 - line);
    shown[line] = lines[line];
  }
  return shown;
}

int cellsChanged(const CellGrid& before, const CellGrid& after) {
  int changed = 0;
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) changed += !(before.at(row, column) == after.at(row, column));
  }
  return changed;
}

// The winner and the move go into the RulesState and the direction is passed separately.
// colourAfter is the text colour left on the screen, which stays light grey when nothing is drawn.
struct WinningLineCase {
  const char* name;
  std::int16_t colourScreen;
  BoardText board;
  Piece winner;
  int moveColumn, moveRow;
  Direction direction;
  BoardText expected;  // lower case: blinking
  int colourAfter;
};

// Direction 1 is vertical, 2 the diagonal rising to the right, 3 horizontal and 4 the diagonal
// falling to the right. Counting starts at the move, takes up to three stones on the first side
// and fills up to four from the other. With seven in a row and the move in column 4, columns 5 to
// 7 complete the line and 1 to 3 stay steady.
const WinningLineCase CASES[] = {
    {"vertical: the winning stone tops its column, the three below blink", 1,
     {"........", "........", "........", "..H.....", "..H.....", "..H.....", "..H.....", "C.C.C..."}, HUMAN, 3, 5, 1,
     {"........", "........", "........", "..h.....", "..h.....", "..h.....", "..h.....", "C.C.C..."}, colour::LIGHT_RED + colour::BLINK},
    {"in the middle of its run: two on one side, one on the other", 1,
     {"........", "........", "........", "........", "........", "........", "........", "CHHHHC.."}, HUMAN, 4, 1, 3,
     {"........", "........", "........", "........", "........", "........", "........", "ChhhhC.."}, colour::LIGHT_RED + colour::BLINK},
    {"a run of seven: the first side takes the three", 1,
     {"........", "........", "........", "........", "........", "........", "........", "HHHHHHH."}, HUMAN, 4, 1, 3,
     {"........", "........", "........", "........", "........", "........", "........", "HHHhhhh."}, colour::LIGHT_RED + colour::BLINK},
    {"a run of five: one on the first side, two on the second, the fifth left", 1,
     {"........", "........", "........", "....H...", "...HC...", "..HHC...", ".HCCH...", "HCCHC..."}, HUMAN, 4, 4, 2,
     {"........", "........", "........", "....h...", "...hC...", "..hHC...", ".hCCH...", "HCCHC..."}, colour::LIGHT_RED + colour::BLINK},
    {"a stone of the winner beyond an empty cell stays", 1,
     {"........", "........", "........", "........", "........", "........", "........", "..HHHH.H"}, HUMAN, 5, 1, 3,
     {"........", "........", "........", "........", "........", "........", "........", "..hhhh.H"}, colour::LIGHT_RED + colour::BLINK},
    {"a stone of the winner beyond the opponent's stays", 1,
     {"........", "........", "H.......", "HH......", "CCH.....", "CHCH....", "HCHCC...", "CHCHCH.."}, HUMAN, 3, 4, 4,
     {"........", "........", "h.......", "Hh......", "CCh.....", "CHCh....", "HCHCC...", "CHCHCH.."}, colour::LIGHT_RED + colour::BLINK},
    {"the computer's line at the right edge", 1,
     {"........", "........", "........", "........", ".......C", "......CH", ".....CHH", "....CHHC"}, COMPUTER, 8, 4, 2,
     {"........", "........", "........", "........", ".......c", "......cH", ".....cHH", "....cHHC"}, 27},
    {"monochrome: the human's light-shade stones blink white", 0,
     {"........", "........", "........", "........", "........", "........", "CCC.....", "HHHHC..."}, HUMAN, 1, 1, 3,
     {"........", "........", "........", "........", "........", "........", "CCC.....", "hhhhC..."}, colour::WHITE + colour::BLINK},
    {"monochrome: the computer's full blocks blink white", 0,
     {"........", "........", "........", "C.......", "C.......", "C.......", "CH......", "HH......"}, COMPUTER, 1, 5, 1,
     {"........", "........", "........", "c.......", "c.......", "c.......", "cH......", "HH......"}, colour::WHITE + colour::BLINK},
    {"direction 0 draws nothing", 1,
     {"........", "........", "........", "........", "........", "........", "........", "HHHH...."}, HUMAN, 4, 1, 0,
     {"........", "........", "........", "........", "........", "........", "........", "HHHH...."}, colour::LIGHT_GREY},
    {"direction 5 draws nothing", 1,
     {"........", "........", "........", "........", "........", "........", "........", "HHHH...."}, HUMAN, 4, 1, 5,
     {"........", "........", "........", "........", "........", "........", "........", "HHHH...."}, colour::LIGHT_GREY},
};

TEST(WinningLine, MarksTheFourStonesOfTheLine) {
  for (const WinningLineCase& c : CASES) {
    SCOPED_TRACE(c.name);
    testing::FakeDisplay terminal;
    TextScreen screen{terminal};
    Settings settings;
    settings.colourScreen = c.colourScreen;
    const int background = c.colourScreen != 0 ? colour::BLUE : colour::BLACK;
    // Set before the board is drawn, since stoneShown rejects a cell whose background differs from
    // this one.
    screen.setBackgroundColour(background);
    drawBoardScreen(screen, settings);

    RulesState rules = testing::boardFromText(c.board);
    // boardFromText fills in the stones and heights but not the winner or the last move, which
    // showWinningLine receives through rules.
    rules.scanPiece = c.winner;
    rules.moveColumn = static_cast<std::int16_t>(c.moveColumn);
    rules.moveRow = static_cast<std::int16_t>(c.moveRow);
    // The stones as the drops left them.
    for (int row = 1; row <= 8; ++row) {
      for (int column = 1; column <= 8; ++column) {
        if (rules.cell(row, column) == EMPTY) continue;
        // Nothing else in this loop sets a colour, so this call has to come before outText for the
        // stone to appear in its side's colour.
        const std::string_view stone = stoneGlyph(screen, settings, rules.cell(row, column));
        const CellPos at = boardCellOnScreen(row, column);
        screen.setTextPosition(at.row, at.column);
        screen.outText(stone);
      }
    }
    // Differs from the blinking colours, so the cases with direction 0 and 5 can show that the
    // text colour was not touched.
    screen.setTextColour(colour::LIGHT_GREY);
    const CellGrid before = screen.grid();

    showWinningLine(screen, settings, rules, c.direction);

    // Declared here so that the text outlives the comparison that reads it through views.
    std::string lines[8];
    EXPECT_EQ(boardShown(screen.grid(), settings, background, lines), c.expected);
    int marked = 0;
    for (const std::string_view line : c.expected) {
      for (const char ch : line) marked += ch == 'h' || ch == 'c';
    }
    // A stone is five cells wide, so a marked line changes 4 * 5 = 20 cells and an unknown
    // direction none. A higher count means that something beside the line, such as the frame, was
    // altered.
    EXPECT_EQ(cellsChanged(before, screen.grid()), 5 * marked);
    EXPECT_EQ(screen.getTextColour(), c.colourAfter);
  }
}

}  // namespace
}  // namespace gooibak
