#pragma once
// The computer's choice of column.

#include <cstdint>

#include "rules/board.h"

namespace gooibak {

// The column for the computer's stone (1..8), or 0 when no column is open.
int chooseComputerColumn(RulesState& rules);

// The only random source: 0..32767, the same sequence in every run.
int nextRandom(RulesState& rules);

// What one open column is worth to the computer. `decisive` means the search stops there:
// the computer completes four, or the human would complete five; `score` is then unset.
struct ColumnWeight {
  double score = 0.0;
  bool decisive = false;
};

// Weighs one open column at its landing cell; chooseComputerColumn is built on it.
// Leaves moveColumn on the column and moveRow, scanPiece, runLength, openCells changed.
ColumnWeight weighColumn(RulesState& rules, int column);

}  // namespace gooibak
