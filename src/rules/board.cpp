#include "rules/board.h"

namespace gooibak {

namespace {

struct Step {
  int column;
  int row;
};

// Indexed by Direction; element 0 is unused.
constexpr Step STEPS[5] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {1, -1}};

constexpr bool onBoard(int column, int row) { return column >= 1 && column <= 8 && row >= 1 && row <= 8; }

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

  for (int d = 1; d <= 4; ++d) {
    int run = 1;
    int open = 0;
    for (const int sense : {1, -1}) {
      const int dc = sense * STEPS[d].column;
      const int dr = sense * STEPS[d].row;
      bool inRun = true;
      for (int s = 1; s <= 3; ++s) {
        const int c = column + s * dc;
        const int r = row + s * dr;
        if (!onBoard(c, r)) break;
        const Piece piece = rules.cell(r, c);
        if (piece == opponent) break;
        if (inRun && piece == own) {
          ++run;
        } else {
          // An empty cell ends the run; anything but an opponent stone beyond it is room to grow.
          inRun = false;
          ++open;
        }
      }
    }
    rules.runLength[d] = static_cast<std::int16_t>(run);
    rules.openCells[d] = static_cast<std::int16_t>(open);
  }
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
