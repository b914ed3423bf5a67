#pragma once
// The text screen services: every picture and message of the game is drawn through them
// into the in-memory grid; the display is brought up to date by present().

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/text_display.h"
#include "platform/text/cell_grid.h"

namespace gooibak {

struct VideoConfig {
  int mode = 0;  // PC numbering: 0..3 colour text modes, 7 monochrome
};

// The BIOS-style cursor-type word: high byte first scan line, low byte last scan line.
inline constexpr std::uint16_t DEFAULT_CURSOR_SHAPE = 0x0607;

class TextScreen {
 public:
  explicit TextScreen(TextDisplay& display) : display_(display) {}

  void setTextPosition(int row, int column);
  void setTextColour(int colour);
  int getTextColour() const { return textColour_; }
  // Writes code page 437 text at the text position; 10 and 13 move the position.
  void outText(std::string_view text);
  // The pattern of every write: the position, then the text.
  void outTextAt(int row, int column, std::string_view text) {
    setTextPosition(row, column);
    outText(text);
  }
  void clearScreen();
  void setBackgroundColour(std::int32_t colour);
  void queryVideoMode(VideoConfig& config) const;
  void restoreVideoMode();

  // The cursor as the BIOS keeps it: a shape whose first scan line lies below the cell
  // (such as 1F1Fh) hides it.
  std::uint16_t cursorType() const { return cursorType_; }
  void setCursorType(std::uint16_t shape) { cursorType_ = shape; }
  bool cursorVisible() const;

  // The mouse pointer drawn over the grid, or none.
  void setPointer(std::optional<CellPos> pointer) { pointer_ = pointer; }
  std::optional<CellPos> pointer() const { return pointer_; }
  void setPointerShape(PointerShape shape) { pointerShape_ = shape; }

  // Brings the display up to date. Called before every wait and at the end.
  void present();

  TextDisplay& display() { return display_; }
  const CellGrid& grid() const { return grid_; }
  CellPos textPosition() const { return position_; }
  int backgroundColour() const { return background_; }

 private:
  TextDisplay& display_;
  CellGrid grid_;
  CellPos position_;
  int textColour_ = 7;
  int background_ = 0;
  std::uint16_t cursorType_ = DEFAULT_CURSOR_SHAPE;
  std::optional<CellPos> pointer_;
  PointerShape pointerShape_;
};

}  // namespace gooibak
