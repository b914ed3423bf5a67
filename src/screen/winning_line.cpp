/*
 * Marks a win on screen by drawing the four stones of the run again with the blink bit added to
 * the text colour. It starts at the stone just played and walks outwards along the direction,
 * first one way and then the other, until four stones are marked.
 */
#include "screen/winning_line.h"

#include <string_view>

#include "platform/text/text_colour.h"

#include "screen/board_screen.h"
#include "screen/screen_layout.h"

namespace gooibak {

namespace {

struct Step {
  int column;
  int row;
};

// The first side's step of each Direction; the second side walks it reversed.
constexpr Step STEPS[5] = {{0, 0}, {0, +1}, {+1, +1}, {+1, 0}, {+1, -1}};

bool onBoard(int column, int row) { return column >= 1 && column <= BOARD_COLUMNS && row >= 1 && row <= BOARD_ROWS; }

void drawStone(TextScreen& screen, std::string_view stone, int column, int row) {
  const CellPos at = layout::boardCell(row, column);
  screen.outTextAt(at.row, at.column, stone);
}

}  // namespace

void showWinningLine(TextScreen& screen, const Settings& settings, const RulesState& rules, Direction direction) {
  if (direction < 1 || direction > 4) return;
  const Step step = STEPS[direction];

  std::string_view stone = stoneGlyph(screen, settings, rules.scanPiece);
  // BLINK is not taken off again here, so the caller's next text blinks until it sets a colour.
  screen.setTextColour(screen.getTextColour() + colour::BLINK);
  drawStone(screen, stone, rules.moveColumn, rules.moveRow);
  int marked = 1;

  for (const int sign : {+1, -1}) {
    for (int k = 1; k <= 3; ++k) {
      const int column = rules.moveColumn + sign * k * step.column;
      const int row = rules.moveRow + sign * k * step.row;
      // The bounds test comes first so that cell() is not asked for a square off the board. With
      // stones in columns 2 to 5 and the move in 4, one side marks 5 and stops, the other marks 3
      // and 2.
      if (!onBoard(column, row) || rules.cell(row, column) != rules.scanPiece) break;
      drawStone(screen, stone, column, row);
      if (++marked == WINNING_RUN) return;
    }
  }
}

}  // namespace gooibak
