#pragma once
// The steps of one drop and the time each takes, from the table of the animation: the
// copy of the corner stone sinks four rows, travels along the path row to its column,
// falls through the empty cells, and the rope is reeled back to the screen's edge.

#include <array>

#include "rules/board.h"
#include "support/board_text.h"

namespace gooibak::testing {

enum DropPhase { DESCENT, TRAVEL, FALL, REEL_BACK, DROP_PHASES };

struct DropPlan {
  std::array<int, DROP_PHASES> steps;
  std::array<int, DROP_PHASES> stepMs;

  int stepCount() const { return steps[DESCENT] + steps[TRAVEL] + steps[FALL] + steps[REEL_BACK]; }
  // Milliseconds from the start to the first picture of a step of a phase; the end of the
  // last phase is total().
  long long startOf(DropPhase phase, int step) const {
    return endOfPhasesBefore(phase) + static_cast<long long>(step) * stepMs[phase];
  }
  long long total() const { return endOfPhasesBefore(DROP_PHASES); }

 private:
  long long endOfPhasesBefore(int phase) const {
    long long t = 0;
    for (int p = 0; p < phase; ++p) t += static_cast<long long>(steps[p]) * stepMs[p];
    return t;
  }
};

// A stone of `piece` into `column`, landing in `row`. Without sound the descent's steps
// take 50 ms, the travel's and the reel-back's 20.
inline DropPlan dropPlanFor(int column, int row, Piece piece, bool soundOff) {
  const int c = boardCellOnScreen(row, column).column;
  const bool human = piece == HUMAN;
  DropPlan plan{};
  plan.steps = {4, human ? c - 2 : 74 - c, 9 - row, human ? c - 9 + row : 66 - c + row};
  plan.stepMs = soundOff ? std::array<int, DROP_PHASES>{50, 20, 50, 20} : std::array<int, DROP_PHASES>{100, 50, 50, 50};
  return plan;
}

}  // namespace gooibak::testing
