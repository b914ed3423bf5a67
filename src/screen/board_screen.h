#pragma once
// The game screen and the drawing elements the other screens share.

#include <string_view>

#include "devices/settings.h"
#include "platform/text_screen.h"
#include "rules/board.h"

namespace gooibak {

// The five characters of a stone (code page 437); sets the text colour to the stone's.
std::string_view stoneGlyph(TextScreen& screen, const Settings& settings, Piece piece);

// The framed small title with its top-left corner at (row, column). Leaves the title colour.
void drawBanner(TextScreen& screen, int column, int row);

// Clears the screen and draws the empty board with its panel. Leaves the panel label colour.
void drawBoardScreen(TextScreen& screen, const Settings& settings);

}  // namespace gooibak
