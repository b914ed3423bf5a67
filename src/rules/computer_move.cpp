#include "rules/computer_move.h"

namespace gooibak {

namespace {

// Index 8 * phase + 4 * m + k: phase 0 the computer's runs, 1 the human's; m 0 for one
// Direction with run length k, 1 for the base weight when several Directions share it.
constexpr double WEIGHTS[17] = {
    0.0,                       // never read
    1.0, 100.0, 500.0,  1e20,  // computer, one Direction
    1.0, 800.0, 4000.0, 1e20,  // computer, two or more
    1.0, 75.0,  900.0,  1e18,  // human, one Direction
    1.0, 450.0, 3000.0, 1e18,  // human, two or more
};

// Adds the lines of scanPiece through the examined cell to score; true when they end the search.
bool weighLines(RulesState& rules, int phase, double& score) {
  scanLines(rules);
  std::int16_t tally[5] = {0, 0, 0, 0, 0};
  for (int d = 1; d <= 4; ++d) {
    const int run = rules.runLength[d];
    if (run - phase > 3) return true;
    if (run + rules.openCells[d] >= 4) {
      score += 4.0;
      ++tally[run];
    }
  }
  for (int k = 1; k <= 4; ++k) {
    const int t = tally[k];
    if (t == 1) {
      score += WEIGHTS[8 * phase + k];
    } else if (t >= 2) {
      score += WEIGHTS[8 * phase + 4 + k] + (t - 1) * WEIGHTS[8 * phase + k];
    }
  }
  return false;
}

}  // namespace

int nextRandom(RulesState& rules) {
  rules.randomState = rules.randomState * 214013u + 2531011u;
  return static_cast<int>((rules.randomState >> 16) & 32767u);
}

ColumnWeight weighColumn(RulesState& rules, int column) {
  const auto row = static_cast<std::int16_t>(rules.columnHeight[column] + 1);
  ColumnWeight weight{1.0, false};
  rules.moveColumn = static_cast<std::int16_t>(column);
  rules.moveRow = row;

  rules.scanPiece = rules.computerPiece;
  if (weighLines(rules, 0, weight.score)) return {0.0, true};
  rules.scanPiece = rules.humanPiece;
  if (weighLines(rules, 1, weight.score)) return {0.0, true};

  // A stone here would give the human the cell above it.
  if (row + 1 <= BOARD_ROWS) {
    rules.moveRow = static_cast<std::int16_t>(row + 1);
    scanLines(rules);
    for (int d = 1; d <= 4; ++d) {
      if (rules.runLength[d] >= WINNING_RUN) {
        weight.score = 2.0;
        break;
      }
    }
  }
  return weight;
}

int chooseComputerColumn(RulesState& rules) {
  int bestColumn = 0;
  double bestScore = 0.0;
  int tieCount = 1;

  for (int column = 1; column <= BOARD_COLUMNS; ++column) {
    if (!isColumnOpen(rules, column)) continue;
    const ColumnWeight weight = weighColumn(rules, column);
    if (weight.decisive) return column;

    bool take = false;
    if (weight.score > bestScore) {
      tieCount = 1;
      take = true;
    } else if (weight.score == bestScore) {
      ++tieCount;
      const int r = nextRandom(rules);
      take = r / 32767.0 <= 1.0 / tieCount;
    }
    if (take) {
      bestScore = weight.score;
      bestColumn = column;
    }
  }

  if (bestColumn != 0) rules.moveColumn = static_cast<std::int16_t>(bestColumn);
  return bestColumn;
}

}  // namespace gooibak
