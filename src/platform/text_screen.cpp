/*
 * Keeps the text position, colours, cursor shape and pointer, and draws text with them into an
 * in-memory grid. Drawing calls change only that state; present() hands it to the display as one
 * Frame.
 */
#include "platform/text_screen.h"

#include <algorithm>

namespace gooibak {

void TextScreen::setTextPosition(int row, int column) {
  position_.row = std::clamp(row, 1, SCREEN_ROWS);
  position_.column = std::clamp(column, 1, SCREEN_COLUMNS);
}

// Five bits remain: colours 0..15 plus BLINK, so 14 + 16 = 30 passes unchanged.
void TextScreen::setTextColour(int colour) { textColour_ = colour & 0x1F; }

void TextScreen::outText(std::string_view text) {
  for (const char c : text) {
    const auto ch = static_cast<std::uint8_t>(c);
    if (ch == 0) break;
    if (ch == 10) {
      position_ = {std::min(position_.row + 1, SCREEN_ROWS), 1};
      continue;
    }
    if (ch == 13) {
      position_.column = 1;
      continue;
    }
    // Past the last column the text goes on at the start of the next row; the screen
    // never scrolls, so the bottom right cell takes whatever runs past it.
    if (position_.column > SCREEN_COLUMNS) {
      if (position_.row < SCREEN_ROWS) {
        position_ = {position_.row + 1, 1};
      } else {
        position_.column = SCREEN_COLUMNS;
      }
    }
    grid_.at(position_.row, position_.column) = Cell{ch, makeAttribute(textColour_, background_)};
    // May leave the column at SCREEN_COLUMNS + 1: the wrap waits for the next glyph, so a 13 after
    // a full row still returns to that row.
    ++position_.column;
  }
}

void TextScreen::clearScreen() {
  grid_.fill(Cell{' ', makeAttribute(textColour_, background_)});
  position_ = {1, 1};
}

void TextScreen::setBackgroundColour(std::int32_t colour) { background_ = colour & 0x07; }

void TextScreen::queryVideoMode(VideoConfig& config) const { config.mode = display_.videoMode(); }

void TextScreen::restoreVideoMode() {
  // Must precede restore(), after which WebDisplay::present() shows nothing.
  present();
  display_.restore();
}

bool TextScreen::cursorVisible() const { return ((cursorType_ >> 8) & 0x1F) < 16; }

void TextScreen::present() {
  CellPos cursor{position_.row, std::min(position_.column, SCREEN_COLUMNS)};
  display_.present(Frame{grid_, cursor, cursorVisible(), pointer_, pointerShape_});
}

}  // namespace gooibak
