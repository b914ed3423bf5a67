#pragma once
// Where each text of the board screen stands (text row, first text column), for the parts
// that draw it, write into it and read it back.

#include "platform/text/cell_grid.h"

namespace gooibak::layout {

inline constexpr int MESSAGE_ROW = 25;  // the bottom line: questions, refusals, results
inline constexpr int PANEL_COLUMN = 59;  // the panel right of the board

// The board's frame, its column numbers and the small title above it.
inline constexpr CellPos BANNER{1, 8};
inline constexpr CellPos BOARD_TOP{7, 8};
inline constexpr int BOARD_FIRST_INNER_ROW = 8;
inline constexpr int BOARD_LAST_INNER_ROW = 22;
inline constexpr CellPos BOARD_BOTTOM{23, 8};
inline constexpr CellPos COLUMN_NUMBERS{24, 8};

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
inline constexpr CellPos ANOTHER_GAME{6, 23};

}  // namespace gooibak::layout
