#pragma once
// Boards for tests, written as eight text lines, top row (row 8) first:
// '.' empty, 'H' the human's stone, 'C' the computer's. Column 1 is the leftmost character.
// And where each board cell stands on the text screen.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/text/cell_grid.h"
#include "rules/board.h"
#include "screen/screen_layout.h"

namespace gooibak::testing {

// The text screen's row and the first of the five columns of the board cell in `row`
// (1 at the bottom) and `column` (1 at the left).
constexpr CellPos boardCellOnScreen(int row, int column) { return layout::boardCell(row, column); }

using BoardText = std::array<std::string_view, 8>;

inline constexpr BoardText EMPTY_BOARD = {"........", "........", "........", "........",
                                          "........", "........", "........", "........"};

// A RulesState holding the drawn stones, with matching column heights and the usual piece
// codes. A stone above an empty cell or a stray character is a mistake in the test.
inline RulesState boardFromText(const BoardText& lines) {
  RulesState rules;
  rules.humanPiece = HUMAN;
  rules.computerPiece = COMPUTER;
  for (int line = 0; line < 8; ++line) {
    if (lines[line].size() != 8) throw std::invalid_argument("board line is not 8 wide: " + std::string(lines[line]));
    const int row = 8 - line;
    for (int column = 1; column <= 8; ++column) {
      const char ch = lines[line][column - 1];
      Piece piece = EMPTY;
      if (ch == 'H') {
        piece = HUMAN;
      } else if (ch == 'C') {
        piece = COMPUTER;
      } else if (ch != '.') {
        throw std::invalid_argument(std::string("unknown board character: ") + ch);
      }
      rules.cell(row, column) = piece;
    }
  }
  for (int column = 1; column <= 8; ++column) {
    int height = 0;
    while (height < 8 && rules.cell(height + 1, column) != EMPTY) ++height;
    for (int row = height + 1; row <= 8; ++row) {
      if (rules.cell(row, column) != EMPTY) throw std::invalid_argument("floating stone in column " + std::to_string(column));
    }
    rules.columnHeight[column] = static_cast<std::int16_t>(height);
  }
  return rules;
}

}  // namespace gooibak::testing
