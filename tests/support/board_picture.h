#pragma once
// The board as the game screen must show it for a RulesState: the frame and every stone in
// its side's colour (a colour screen), as a picture of BOARD_REGION. Blinking is left out:
// the background map is empty.

#include <string>

#include "platform/text/text_colour.h"
#include "rules/board.h"
#include "support/screen_picture.h"

namespace gooibak::testing {

inline constexpr Region BOARD_REGION{7, 8, 17, 49};

inline ScreenPicture boardPicture(const RulesState& rules) {
  const char frame = picture_detail::hexDigit(colour::LIGHT_GREEN);
  ScreenPicture picture;
  const auto line = [&](const std::string& text) {
    picture.text.push_back(text);
    picture.fg.emplace_back(1, frame);
  };
  line("╔═════╤═════╤═════╤═════╤═════╤═════╤═════╤═════╗");
  for (int row = 8; row >= 1; --row) {
    std::string text = "║", fg(1, frame);
    for (int column = 1; column <= 8; ++column) {
      const Piece piece = rules.cell(row, column);
      text += piece == EMPTY ? "     " : "█████";
      const int stone = piece == HUMAN ? colour::LIGHT_RED : colour::LIGHT_CYAN;
      fg += std::string(5, piece == EMPTY ? frame : picture_detail::hexDigit(stone));
      text += column == 8 ? "║" : "│";
      fg += frame;
    }
    picture.text.push_back(text);
    picture.fg.push_back(fg);
    if (row > 1) line("╟─────┼─────┼─────┼─────┼─────┼─────┼─────┼─────╢");
  }
  line("╚═════╧═════╧═════╧═════╧═════╧═════╧═════╧═════╝");
  return picture;
}

}  // namespace gooibak::testing
