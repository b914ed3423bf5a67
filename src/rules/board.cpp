#include "rules/board.h"

#include <algorithm>

namespace gooibak {

namespace {

// Walks one sense of a line from the examined cell over at most `steps` cells, each `offset`
// elements further in the board array. The run grows while own stones follow; after the
// first empty cell everything up to an opponent stone is room to grow.
inline void walk(const Piece* origin, int offset, int steps, Piece own, Piece opponent, int& run, int& open) {
  int s = 1;
  for (; s <= steps && origin[s * offset] == own; ++s) ++run;
  for (; s <= steps && origin[s * offset] != opponent; ++s) ++open;
}

}  // namespace

void clearBoard(RulesState& rules) {
  for (int row = 1; row <= BOARD_ROWS; ++row) {
    for (int column = 1; column <= BOARD_COLUMNS; ++column) rules.cell(row, column) = EMPTY;
  }
  for (int column = 1; column <= BOARD_COLUMNS; ++column) rules.columnHeight[column] = 0;
}

bool isColumnOpen(const RulesState& rules, int column) { return rules.columnHeight[column] < BOARD_ROWS; }

void placeStone(RulesState& rules, int column, Piece piece) {
  const auto row = static_cast<std::int16_t>(rules.columnHeight[column] + 1);
  rules.columnHeight[column] = row;
  rules.moveColumn = static_cast<std::int16_t>(column);
  rules.moveRow = row;
  rules.cell(row, column) = piece;
}

void scanLines(RulesState& rules) {
  const Piece own = rules.scanPiece;
  const Piece opponent = own == rules.humanPiece ? rules.computerPiece : rules.humanPiece;
  const int column = rules.moveColumn;
  const int row = rules.moveRow;
  const Piece* origin = &rules.cell(row, column);

  // Cells on the board in each sense, no more than three.
  constexpr int REACH = WINNING_RUN - 1;
  const int up = std::min(REACH, BOARD_ROWS - row);
  const int down = std::min(REACH, row - 1);
  const int right = std::min(REACH, BOARD_COLUMNS - column);
  const int left = std::min(REACH, column - 1);

  // offset: one step along Direction d in the board array; forward, backward: cells to walk.
  const auto line = [&](int d, int offset, int forward, int backward) {
    int run = 1;
    int open = 0;
    walk(origin, offset, forward, own, opponent, run, open);
    walk(origin, -offset, backward, own, opponent, run, open);
    rules.runLength[d] = static_cast<std::int16_t>(run);
    rules.openCells[d] = static_cast<std::int16_t>(open);
  };
  line(1, ROW_STRIDE, up, down);
  line(2, ROW_STRIDE + 1, std::min(up, right), std::min(down, left));
  line(3, 1, right, left);
  line(4, -ROW_STRIDE + 1, std::min(down, right), std::min(up, left));
}

Direction findWinningDirection(RulesState& rules, Piece piece) {
  rules.scanPiece = piece;
  scanLines(rules);
  for (int d = 1; d <= 4; ++d) {
    if (rules.runLength[d] >= WINNING_RUN) return d;
  }
  return 0;
}

}  // namespace gooibak
