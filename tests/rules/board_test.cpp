/*
 * Checks the board rules on positions written as text, top row first, with rows and columns
 * counted from 1. placeStone drops a stone and records where it landed in moveColumn and moveRow;
 * findWinningDirection then looks through that cell, so it must come after the drop. scanLines
 * measures the four lines through the same fields, with scanPiece naming the side, and leaves its
 * results in runLength and openCells.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "support/board_text.h"
#include "rules/board.h"

namespace gooibak {
namespace {

using testing::boardFromText;
using testing::BoardText;

using testing::EMPTY_BOARD;

// Row 1: computer stones in columns 1, 3, 5 and a human stone in column 6.
constexpr BoardText GAP_ROW = {"........", "........", "........", "........",
                               "........", "........", "........", "C.C.CH.."};

// Direction 1 is vertical, 2 rising to the right, 3 horizontal, 4 falling to the right. A run
// counts the examined cell and the own stones touching it on both sides; openCells counts the
// further cells, empty or own, within three steps each way and before an opponent's stone or the
// edge.
struct ScanCase {
  const char* name;
  BoardText board;
  int column;
  int row;
  Piece piece;
  std::array<int, 4> runLength;  // Directions 1..4
  std::array<int, 4> openCells;
};

// gtest finds this by the type's namespace and prints the name in failures, instead of the raw
// bytes of the case.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class ScanLinesTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanLinesTest, MeasuresRunsAndRoom) {
  const ScanCase& c = GetParam();
  RulesState rules = boardFromText(c.board);
  // scanLines takes no position as argument, so the cell and the side are set by hand here; no
  // stone is placed, as the cell may be empty.
  rules.moveColumn = static_cast<std::int16_t>(c.column);
  rules.moveRow = static_cast<std::int16_t>(c.row);
  rules.scanPiece = c.piece;
  const RulesState before = rules;

  scanLines(rules);

  // The rules index by Direction from 1, the case's arrays from 0.
  for (int d = 1; d <= 4; ++d) {
    EXPECT_EQ(rules.runLength[d], c.runLength[d - 1]) << "runLength, Direction " << d;
    EXPECT_EQ(rules.openCells[d], c.openCells[d - 1]) << "openCells, Direction " << d;
  }
  EXPECT_EQ(rules.board, before.board);
  EXPECT_EQ(rules.columnHeight, before.columnHeight);
}

// In GAP_ROW the computer at column 4 joins columns 3 and 5 for a run of 3; columns 2 and 1 are
// the room, 2, and the human stone in column 6 adds nothing. For the human, both neighbours block
// at once: run 1, room 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScanLinesTest,
    ::testing::Values(
        ScanCase{"EmptyMiddleOfBottomComputer", EMPTY_BOARD, 4, 1, COMPUTER, {1, 1, 1, 1}, {3, 3, 6, 3}},
        ScanCase{"EmptyMiddleOfBottomHuman", EMPTY_BOARD, 4, 1, HUMAN, {1, 1, 1, 1}, {3, 3, 6, 3}},
        ScanCase{"EmptyBottomLeftCorner", EMPTY_BOARD, 1, 1, HUMAN, {1, 1, 1, 1}, {3, 3, 3, 0}},
        ScanCase{"EmptyTopRightCorner", EMPTY_BOARD, 8, 8, COMPUTER, {1, 1, 1, 1}, {3, 3, 3, 0}},
        // Rightwards the human stone ends the run; leftwards the gap and the stone beyond it are room.
        ScanCase{"GapSeenByComputer", GAP_ROW, 4, 1, COMPUTER, {1, 1, 3, 1}, {3, 3, 2, 3}},
        ScanCase{"GapSeenByHuman", GAP_ROW, 4, 1, HUMAN, {1, 1, 1, 1}, {3, 3, 0, 3}},
        // The examined cell itself is never read: an opponent stone there still counts as own.
        ScanCase{"ExaminedCellNotRead",
                 {"........", "........", "........", "........", "........", "........", "........", "HHCH...."},
                 3, 1, HUMAN, {1, 1, 4, 1}, {3, 3, 2, 2}}),
    [](const auto& testCase) { return testCase.param.name; });

// A direction of 0 means no win, and then the last two numbers are not compared.
struct DropCase {
  const char* name;
  BoardText board;
  int column;
  Piece piece;
  int landingRow;
  Direction direction;
  int runLength;  // in that Direction, when it is a win
  int openCells;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class DropAndWinTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropAndWinTest, LandsAndFindsTheWin) {
  const DropCase& c = GetParam();
  RulesState rules = boardFromText(c.board);
  const int heightBefore = rules.columnHeight[c.column];

  placeStone(rules, c.column, c.piece);
  EXPECT_EQ(rules.moveColumn, c.column);
  EXPECT_EQ(rules.moveRow, c.landingRow);
  EXPECT_EQ(rules.columnHeight[c.column], heightBefore + 1);
  EXPECT_EQ(rules.cell(c.landingRow, c.column), c.piece);

  // The search must leave the move's cell as placeStone set it, and the measures of the winning
  // line in place.
  EXPECT_EQ(findWinningDirection(rules, c.piece), c.direction);
  EXPECT_EQ(rules.scanPiece, c.piece);
  EXPECT_EQ(rules.moveColumn, c.column);
  EXPECT_EQ(rules.moveRow, c.landingRow);
  if (c.direction != 0) {
    EXPECT_EQ(rules.runLength[c.direction], c.runLength);
    EXPECT_EQ(rules.openCells[c.direction], c.openCells);
  }
}

// Three steps each way make 7 the longest run, so the horizontal seven reports no room although
// column 8 is empty. When one stone completes two lines, the lower Direction is returned:
// vertical, 1, before horizontal, 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropAndWinTest,
    ::testing::Values(
        DropCase{"NoWinOnEmptyBoard", EMPTY_BOARD, 4, HUMAN, 1, 0, 0, 0},
        DropCase{"VerticalFour",
                 {"........", "........", "........", "........", "........", ".H......", ".H......", ".H......"},
                 2, HUMAN, 4, 1, 4, 3},
        DropCase{"RisingFour",
                 {"........", "........", "........", "........", "........", "..CH....", ".CHC....", "CHHH...."},
                 4, COMPUTER, 4, 2, 4, 3},
        DropCase{"HorizontalSevenLooksNoFurther",
                 {"........", "........", "........", "........", "........", "........", "........", "CCC.CCC."},
                 4, COMPUTER, 1, 3, 7, 0},
        DropCase{"FallingFour",
                 {"........", "........", "........", "........", "........", "....HC..", "....CHC.", "....HHHC"},
                 5, COMPUTER, 4, 4, 4, 3},
        DropCase{"VerticalBeforeHorizontal",
                 {"........", "........", "........", "........", ".CCC....", "CHHH....", "CHHH....", "CHHH...."},
                 1, COMPUTER, 4, 1, 4, 3},
        DropCase{"OtherSidesFourDoesNotCount",
                 {"........", "........", "........", "........", "........", "........", "........", "HHH....."},
                 4, COMPUTER, 1, 0, 0, 0},
        DropCase{"TopRowOfAlmostFullColumn",
                 {"........", "C.......", "H.......", "C.......", "H.......", "C.......", "H.......", "C......."},
                 1, HUMAN, 8, 0, 0, 0}),
    [](const auto& testCase) { return testCase.param.name; });

// Column 1 holds seven stones and still takes one, column 4 holds eight and is full.
TEST(ColumnOpenTest, OpenUntilTheEighthStone) {
  const RulesState rules = boardFromText({"...C....", "H..H....", "C..C....", "H..H....", "C..C....", "H..H....",
                                          "C..C....", "H.CH...."});
  const struct {
    int column;
    bool open;
  } cases[] = {{1, true}, {2, true}, {3, true}, {4, false}};
  for (const auto& c : cases) EXPECT_EQ(isColumnOpen(rules, c.column), c.open) << "column " << c.column;
}

// Column 1 starts full and the others unevenly filled, so a height left over would show. The two
// sides' pieces must not be emptied along with the cells.
TEST(ClearBoardTest, EmptiesEveryCellAndHeight) {
  RulesState rules = boardFromText({"C.......", "H.......", "C.......", "H.......", "C.......", "H.......",
                                    "C......H", "HCHCHCHC"});
  clearBoard(rules);
  for (const Piece piece : rules.board) EXPECT_EQ(piece, EMPTY);
  for (const auto height : rules.columnHeight) EXPECT_EQ(height, 0);
  EXPECT_EQ(rules.humanPiece, HUMAN);
  EXPECT_EQ(rules.computerPiece, COMPUTER);
}

}  // namespace
}  // namespace gooibak
