#pragma once
// The computer's choice of column.

#include <cstdint>

#include "rules/board.h"

namespace gooibak {

// The column for the computer's stone (1..8), or 0 when no column is open.
int chooseComputerColumn(RulesState& rules);

// The only random source: 0..32767, the same sequence in every run.
int nextRandom(RulesState& rules);

}  // namespace gooibak
