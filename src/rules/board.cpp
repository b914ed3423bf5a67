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
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) rules.cell(row, column) = EMPTY;
  }
  for (int column = 1; column <= 8; ++column) rules.columnHeight[column] = 0;
}

bool isColumnOpen(const RulesState& rules, int column) { return rules.columnHeight[column] < 8; }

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
  const Piece* origin = &rules.board[row * 9 + column];

  // Cells on the board in each sense, no more than three.
  const int up = std::min(3, 8 - row);
  const int down = std::min(3, row - 1);
  const int right = std::min(3, 8 - column);
  const int left = std::min(3, column - 1);

  // offset: one step along Direction d in the board array; forward, backward: cells to walk.
  const auto line = [&](int d, int offset, int forward, int backward) {
    int run = 1;
    int open = 0;
    walk(origin, offset, forward, own, opponent, run, open);
    walk(origin, -offset, backward, own, opponent, run, open);
    rules.runLength[d] = static_cast<std::int16_t>(run);
    rules.openCells[d] = static_cast<std::int16_t>(open);
  };
  line(1, 9, up, down);
  line(2, 10, std::min(up, right), std::min(down, left));
  line(3, 1, right, left);
  line(4, -8, std::min(down, right), std::min(up, left));
}

Direction findWinningDirection(RulesState& rules, Piece piece) {
  rules.scanPiece = piece;
  scanLines(rules);
  for (int d = 1; d <= 4; ++d) {
    if (rules.runLength[d] >= 4) return d;
  }
  return 0;
}

}  // namespace gooibak
