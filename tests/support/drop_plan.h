#pragma once
// How long a human's animated drop lasts, as the game times it: the tests and benchmarks
// that measure the real program's pace compare with this.

namespace gooibak::testing {

struct DropPlan {
  int descent, travel, fall, reelBack;
  int steps() const { return descent + travel + fall + reelBack; }
  // Milliseconds: a step of the descent lasts 100 (50 without sound), of the travel and the
  // reel-back 50 (20), of the fall 50.
  double total(bool soundOff) const {
    return descent * (soundOff ? 50.0 : 100.0) + (travel + reelBack) * (soundOff ? 20.0 : 50.0) + fall * 50.0;
  }
};

// The steps of a human's drop into a cell.
inline DropPlan humanDropPlan(int column, int row) {
  const int c = 6 * column + 3;
  return {4, c - 2, 9 - row, c - 9 + row};
}

}  // namespace gooibak::testing
