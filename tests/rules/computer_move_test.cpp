#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <set>

#include "support/board_text.h"
#include "rules/computer_move.h"

namespace gooibak {
namespace {

using testing::boardFromText;
using testing::BoardText;

using testing::EMPTY_BOARD;

constexpr BoardText FULL_BOARD = {"HHCCHHCC", "CCHHCCHH", "HHCCHHCC", "CCHHCCHH",
                                  "HHCCHHCC", "CCHHCCHH", "HHCCHHCC", "CCHHCCHH"};

// Column 2: three human stones; row 1: computer stones in columns 5..7.
constexpr BoardText COMPUTER_FOUR_BEATS_HUMAN_FOUR = {"........", "........", "........", "........",
                                                      "........", ".H......", ".H......", ".H..CCC."};

constexpr BoardText HUMAN_FIVE_AT_THREE = {"........", "........", "........", "........",
                                           "........", "........", "........", "HH.HH..."};

// Column 4 blocks the bottom row but hands the human the row above it.
constexpr BoardText CELL_ABOVE = {"........", "........", "........", "........",
                                  "........", "........", "HHH.....", "HHH....."};

constexpr BoardText HUMAN_FIVE_BEFORE_COMPUTER_FOUR = {"........", "........", "........", "........",
                                                       "........", ".....C..", ".....C..", "H.HHHC.."};

// Only column 8 open, its landing cell in row 8.
constexpr BoardText ONE_OPEN_COLUMN = {"HHCCHHC.", "CCHHCCHH", "HHCCHHCC", "CCHHCCHH",
                                       "HHCCHHCC", "CCHHCCHH", "HHCCHHCC", "CCHHCCHH"};

// Every column open in the top row, with the rows below blocking everything but the row itself,
// so all eight columns score the same.
constexpr BoardText TOP_ROW_OPEN = {"........", "HHHHHHHH", "CCCCCCCC", "CCHHCCHH",
                                    "HHCCHHCC", "CCHHCCHH", "HHCCHHCC", "CCHHCCHH"};

constexpr BoardText LANDING_IN_TOP_ROW = {"........", ".......C", ".......H", ".......C",
                                          ".......H", ".......C", ".......H", ".......C"};

// Columns 1 and 8 open and mirror images of each other, so they always tie.
constexpr BoardText MIRRORED_EDGES = {".CCHHCC.", ".HHCCHH.", ".CCHHCC.", ".HHCCHH.",
                                      ".CCHHCC.", ".HHCCHH.", ".CCHHCC.", ".HHCCHH."};

// How many values were drawn to get from one random state to another (-1: more than 64).
int drawsBetween(std::uint32_t from, std::uint32_t to) {
  RulesState scratch;
  scratch.randomState = from;
  for (int n = 0; n <= 64; ++n) {
    if (scratch.randomState == to) return n;
    nextRandom(scratch);
  }
  return -1;
}

// The state before `state`: undoes state * A + C modulo 2^32.
std::uint32_t previousState(std::uint32_t state) {
  constexpr std::uint32_t A = 214013u;
  constexpr std::uint32_t C = 2531011u;
  std::uint32_t inverse = A;  // Newton's iteration doubles the correct low bits each round
  for (int i = 0; i < 5; ++i) inverse *= 2u - A * inverse;
  return (state - C) * inverse;
}

// A random state whose next value is `value`.
std::uint32_t stateBefore(int value) { return previousState(static_cast<std::uint32_t>(value) << 16); }

// All eight columns tie; the seventh tie draws exactly 4681 (4681 / 32767 is 1/7 to the last
// bit) and the eighth draws a value that does not replace.
std::uint32_t sevenWayTieState() {
  for (std::uint32_t low = 0;; ++low) {
    const std::uint32_t seventh = (4681u << 16) | low;
    RulesState scratch;
    scratch.randomState = seventh;
    if (nextRandom(scratch) / 32767.0 > 1.0 / 8) {
      std::uint32_t state = seventh;
      for (int i = 0; i < 6; ++i) state = previousState(state);
      return state;
    }
  }
}

TEST(NextRandomTest, SequenceFromTheStartingState) {
  RulesState rules;
  for (const int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(nextRandom(rules), expected);
}

TEST(NextRandomTest, SolvedStatesGiveTheWantedValue) {
  for (const int value : {0, 16383, 16384, 32767}) {
    RulesState rules;
    rules.randomState = stateBefore(value);
    EXPECT_EQ(nextRandom(rules), value);
  }
  RulesState rules;
  rules.randomState = sevenWayTieState();
  for (int i = 0; i < 5; ++i) nextRandom(rules);
  EXPECT_EQ(nextRandom(rules), 4681);
}

struct ChoiceCase {
  const char* name;
  BoardText board;
  std::uint32_t randomState;
  int column;
  int draws;  // random values used by the call
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ChooseColumnTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseColumnTest, ChoosesAndDrawsAsExpected) {
  const ChoiceCase& c = GetParam();
  RulesState rules = boardFromText(c.board);
  rules.randomState = c.randomState;
  const RulesState before = rules;

  EXPECT_EQ(chooseComputerColumn(rules), c.column);
  EXPECT_EQ(rules.moveColumn, c.column);
  EXPECT_EQ(drawsBetween(c.randomState, rules.randomState), c.draws);
  EXPECT_EQ(rules.board, before.board);
  EXPECT_EQ(rules.columnHeight, before.columnHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseColumnTest,
    ::testing::Values(
        // 1 taken, 2 ties and wins on 41, 3 ties and loses on 18467, 4 beats them, 5 ties and wins on 6334.
        ChoiceCase{"EmptyBoardAtStart", EMPTY_BOARD, 1, 5, 3},
        ChoiceCase{"OnlyOneColumnOpen", ONE_OPEN_COLUMN, 1, 8, 0},
        ChoiceCase{"ComputerFourBeatsWeighedHumanFour", COMPUTER_FOUR_BEATS_HUMAN_FOUR, 1, 4, 0},
        ChoiceCase{"HumanFiveEndsTheSearch", HUMAN_FIVE_AT_THREE, 1, 3, 0},
        ChoiceCase{"CellAboveDowngradesBlock", CELL_ABOVE, 1, 3, 0},
        ChoiceCase{"FirstImmediateColumnWins", HUMAN_FIVE_BEFORE_COMPUTER_FOUR, 1, 2, 0},
        // A tie replaces the earlier column when R / 32767 <= 1/2.
        ChoiceCase{"TieLowestDrawReplaces", MIRRORED_EDGES, stateBefore(0), 8, 1},
        ChoiceCase{"TieJustBelowHalfReplaces", MIRRORED_EDGES, stateBefore(16383), 8, 1},
        ChoiceCase{"TieJustAboveHalfKeeps", MIRRORED_EDGES, stateBefore(16384), 1, 1},
        ChoiceCase{"TieHighestDrawKeeps", MIRRORED_EDGES, stateBefore(32767), 1, 1},
        ChoiceCase{"TieDrawEqualToItsShareReplaces", TOP_ROW_OPEN, sevenWayTieState(), 7, 7}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(ComputerChoiceTest, FullBoardGivesNoColumnAndTouchesNothing) {
  RulesState rules = boardFromText(FULL_BOARD);
  rules.moveColumn = 6;
  rules.moveRow = 8;
  rules.scanPiece = HUMAN;
  rules.runLength = {0, 4, 3, 2, 1};
  rules.openCells = {0, 1, 2, 3, 0};
  const RulesState before = rules;

  EXPECT_EQ(chooseComputerColumn(rules), 0);
  EXPECT_EQ(rules.moveColumn, before.moveColumn);
  EXPECT_EQ(rules.moveRow, before.moveRow);
  EXPECT_EQ(rules.scanPiece, before.scanPiece);
  EXPECT_EQ(rules.runLength, before.runLength);
  EXPECT_EQ(rules.openCells, before.openCells);
  EXPECT_EQ(rules.randomState, before.randomState);
}

// An immediate end leaves the scan of the deciding phase behind: no later column was looked at.
TEST(ComputerChoiceTest, ImmediateEndStopsInItsPhase) {
  const struct {
    const char* name;
    BoardText board;
    int column;
    Piece scanPiece;
    int horizontalRun;
  } cases[] = {
      {"computer four", COMPUTER_FOUR_BEATS_HUMAN_FOUR, 4, COMPUTER, 4},
      {"human five", HUMAN_FIVE_AT_THREE, 3, HUMAN, 5},
      {"human five before computer four", HUMAN_FIVE_BEFORE_COMPUTER_FOUR, 2, HUMAN, 5},
  };
  for (const auto& c : cases) {
    RulesState rules = boardFromText(c.board);
    EXPECT_EQ(chooseComputerColumn(rules), c.column) << c.name;
    EXPECT_EQ(rules.moveColumn, c.column) << c.name;
    EXPECT_EQ(rules.moveRow, 1) << c.name;
    EXPECT_EQ(rules.scanPiece, c.scanPiece) << c.name;
    EXPECT_EQ(rules.runLength[3], c.horizontalRun) << c.name;
  }
}

TEST(WeighColumnTest, ScoresOfSingleColumns) {
  const struct {
    const char* name;
    BoardText board;
    int column;
    bool decisive;
    double score;
  } cases[] = {
      {"empty board, edge column", EMPTY_BOARD, 1, false, 31.0},
      {"empty board, middle column", EMPTY_BOARD, 4, false, 41.0},
      {"human vertical four is weighed", COMPUTER_FOUR_BEATS_HUMAN_FOUR, 2, false, 1e18},
      {"computer four", COMPUTER_FOUR_BEATS_HUMAN_FOUR, 4, true, 0.0},
      {"human five", HUMAN_FIVE_AT_THREE, 3, true, 0.0},
      {"human threes in two Directions", CELL_ABOVE, 3, false, 3939.0},
      {"cell above gives the human four", CELL_ABOVE, 4, false, 2.0},
      {"landing in the top row", LANDING_IN_TOP_ROW, 8, false, 21.0},
  };
  for (const auto& c : cases) {
    RulesState rules = boardFromText(c.board);
    const ColumnWeight weight = weighColumn(rules, c.column);
    EXPECT_EQ(weight.decisive, c.decisive) << c.name;
    if (!c.decisive) {
      EXPECT_EQ(weight.score, c.score) << c.name;
    }
  }
}

// Random legal play, both sides, up to the full board: every choice is an open column, the
// call never changes the board, and over all those positions each column gets chosen.
TEST(ComputerChoiceTest, AlwaysAnOpenColumnAndBoardUntouched) {
  std::mt19937 generator(20240611u);
  std::uniform_int_distribution<int> anyColumn(1, 8);
  RulesState rules = boardFromText(EMPTY_BOARD);
  std::set<int> chosenColumns;
  for (int game = 0; game < 200; ++game) {
    clearBoard(rules);
    for (int stones = 0; stones <= 64; ++stones) {
      const RulesState before = rules;
      const int chosen = chooseComputerColumn(rules);
      ASSERT_EQ(rules.board, before.board);
      ASSERT_EQ(rules.columnHeight, before.columnHeight);
      if (stones == 64) {
        ASSERT_EQ(chosen, 0);
        break;
      }
      ASSERT_GE(chosen, 1);
      ASSERT_LE(chosen, 8);
      ASSERT_TRUE(isColumnOpen(rules, chosen)) << "column " << chosen << " after " << stones << " stones";
      chosenColumns.insert(chosen);

      // Half of the moves follow the computer, the rest are random open columns.
      int column = chosen;
      if (generator() % 2 == 0) {
        do column = anyColumn(generator); while (!isColumnOpen(rules, column));
      }
      placeStone(rules, column, stones % 2 == 0 ? HUMAN : COMPUTER);
    }
  }
  EXPECT_EQ(chosenColumns, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace gooibak
