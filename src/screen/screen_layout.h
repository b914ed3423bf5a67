#pragma once
// Where each text of the board screen stands (text row, first text column), for the parts
// that draw it, write into it and read it back.

#include "devices/column_pick_area.h"
#include "platform/text/cell_grid.h"
#include "rules/board.h"

namespace gooibak::layout {

inline constexpr int MESSAGE_ROW = 25;  // the bottom line: questions, refusals, results
inline constexpr int PATH_ROW = 6;      // the free row between the banner and the board
inline constexpr int PANEL_COLUMN = 59;  // the panel right of the board

// The board's frame, its column numbers and the small title above it.
inline constexpr CellPos BANNER{1, 8};
inline constexpr CellPos BOARD_TOP{7, 8};
inline constexpr int BOARD_FIRST_INNER_ROW = 8;
inline constexpr int BOARD_LAST_INNER_ROW = 22;
inline constexpr CellPos BOARD_BOTTOM{23, 8};
inline constexpr CellPos COLUMN_NUMBERS{24, 8};

// The board's cells: five text columns wide, each column's a line further right than the
// one before it, each row's two text rows above the one below it.
inline constexpr int CELL_WIDTH = 5;
inline constexpr int CELL_PITCH = CELL_WIDTH + 1;
inline constexpr int CELL_ROW_PITCH = 2;
inline constexpr CellPos BOTTOM_LEFT_CELL{22, 9};  // row 1, column 1
// The text row and first text column of the cell in `row` (1 at the bottom) and `column`.
constexpr CellPos boardCell(int row, int column) {
  return CellPos{BOTTOM_LEFT_CELL.row - CELL_ROW_PITCH * (row - 1),
                 BOTTOM_LEFT_CELL.column + CELL_PITCH * (column - 1)};
}
static_assert(boardCell(BOARD_ROWS, 1).row == BOARD_FIRST_INNER_ROW);
// Where a click picks a column: anywhere inside the frame, a cell and the line right of it.
inline constexpr ColumnPickArea BOARD_COLUMNS_PICKED{{BOARD_FIRST_INNER_ROW, BOARD_TOP.column + 1},
                                                     {BOARD_LAST_INNER_ROW, BOARD_BOTTOM.column + BOARD_COLUMNS * CELL_PITCH - 1},
                                                     BOTTOM_LEFT_CELL.column, CELL_PITCH};

// Each side's stone where it starts, and in the panel's legend.
inline constexpr CellPos HUMAN_CORNER{1, 2};
inline constexpr CellPos COMPUTER_CORNER{1, 74};
inline constexpr CellPos HUMAN_LEGEND{8, PANEL_COLUMN};
inline constexpr CellPos COMPUTER_LEGEND{10, PANEL_COLUMN};

// The panel's labels and the values written after them.
inline constexpr CellPos TURN_LABEL{12, PANEL_COLUMN};
inline constexpr CellPos TURN_NUMBER{12, 66};
inline constexpr CellPos COMPUTER_MOVE{18, PANEL_COLUMN};  // "Ik neem kolom "
inline constexpr CellPos COMPUTER_MOVE_DIGIT{18, 73};
inline constexpr CellPos WHICH_COLUMN{20, PANEL_COLUMN};
inline constexpr CellPos THROW_QUESTION{21, PANEL_COLUMN};
inline constexpr CellPos HUMAN_ANSWER{21, 75};  // where the chosen column is echoed
inline constexpr CellPos MOUSE_ACTIVE{23, PANEL_COLUMN};

// The questions and messages of the game loop.
inline constexpr CellPos WHO_BEGINS{MESSAGE_ROW, 25};
inline constexpr CellPos RESULT{MESSAGE_ROW, 25};
inline constexpr CellPos REFUSAL{MESSAGE_ROW, 20};
// What an answer blanks on the message row: the refusal, whatever the choice left.
inline constexpr CellPos MESSAGE_BLANK{MESSAGE_ROW, 16};
inline constexpr int MESSAGE_BLANK_WIDTH = 18;
inline constexpr CellPos ANOTHER_GAME{PATH_ROW, 23};

}  // namespace gooibak::layout
