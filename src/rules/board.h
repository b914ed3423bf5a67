#pragma once
// The board of eight columns by eight cells and the line scan around one cell.

#include <array>
#include <cstdint>

namespace gooibak {

using Piece = std::int8_t;
using Direction = int;  // 1 vertical, 2 rising diagonal, 3 horizontal, 4 falling diagonal

// The board's size: columns 1..8 from the left, rows 1..8 from the bottom.
inline constexpr int BOARD_COLUMNS = 8;
inline constexpr int BOARD_ROWS = 8;
// Stored row by row with an unused column 0 and row 0, so that every step along a line is
// one fixed offset in the array: a row further is ROW_STRIDE elements on.
inline constexpr int ROW_STRIDE = BOARD_COLUMNS + 1;
inline constexpr int BOARD_ELEMENTS = (BOARD_ROWS + 1) * ROW_STRIDE;
// The run that wins.
inline constexpr int WINNING_RUN = 4;

// What a cell holds; humanPiece and computerPiece of a game are HUMAN and COMPUTER.
inline constexpr Piece EMPTY = 0;
inline constexpr Piece HUMAN = 1;
inline constexpr Piece COMPUTER = 2;

// The state of the game. Arrays are indexed from 1; element 0 is never used.
struct RulesState {
  std::array<Piece, BOARD_ELEMENTS> board{};  // [row][column], row 1 at the bottom
  std::array<std::int16_t, BOARD_COLUMNS + 1> columnHeight{};
  std::int16_t moveColumn = 0;
  std::int16_t moveRow = 0;
  Piece scanPiece = 0;
  Piece humanPiece = 0;
  Piece computerPiece = 0;
  std::array<std::int16_t, 5> runLength{};
  std::array<std::int16_t, 5> openCells{};
  std::uint32_t randomState = 1;  // lives for the whole run

  Piece& cell(int row, int column) { return board[row * ROW_STRIDE + column]; }
  Piece cell(int row, int column) const { return board[row * ROW_STRIDE + column]; }
};

void clearBoard(RulesState& rules);
bool isColumnOpen(const RulesState& rules, int column);
// Only for an open column: the stone lands in the lowest free row; sets moveColumn, moveRow.
void placeStone(RulesState& rules, int column, Piece piece);
// Measures the runs of scanPiece through (moveColumn, moveRow) in the four Directions.
void scanLines(RulesState& rules);
// The first Direction in which the stone at (moveColumn, moveRow) makes four or more; 0 if none.
Direction findWinningDirection(RulesState& rules, Piece piece);

}  // namespace gooibak
