#pragma once
// What the text screen needs of the display it is shown on: a terminal, a window, a page.

#include <cstdint>
#include <optional>

#include "platform/text/cell_grid.h"

namespace gooibak {

// How the mouse pointer shows the cell under it: the cell as a word (character low byte,
// attribute high byte) is ANDed with the screen mask, then XORed with the cursor mask.
// The shape a mouse driver starts with: the colours inverted, without blink or intensity.
struct PointerShape {
  std::uint16_t screenMask = 0x77FF;
  std::uint16_t cursorMask = 0x7700;

  Cell over(Cell cell) const {
    const auto word = static_cast<std::uint16_t>(((cell.ch | (cell.attr << 8)) & screenMask) ^ cursorMask);
    return Cell{static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
  }
  friend bool operator==(const PointerShape&, const PointerShape&) = default;
};

// One picture to show: the cells, the text cursor and the mouse pointer over them.
struct Frame {
  const CellGrid& grid;
  CellPos cursor;
  bool cursorVisible = false;
  // Shown as the cell under it with its colours inverted; never part of the grid.
  std::optional<CellPos> pointer;
  PointerShape pointerShape;
};

// The PC's video mode numbers for the text screens the displays show.
inline constexpr int COLOUR_TEXT_MODE = 3;
inline constexpr int MONOCHROME_TEXT_MODE = 7;

enum class MouseReporting {
  Off,      // no mouse reports at all
  Presses,  // button presses and releases
  Motion,   // presses and every movement
};

// The text display the game is shown on. The text screen hands it whole frames and it
// sends what changed; nothing else writes to it while the game runs. Back ends: the
// curses terminal, the SDL window (-w), the web page's canvas; in tests a fake that keeps
// the last frame (or every frame).
// Contract: present() may be called at any time and as often as wanted; it never blocks
// (a terminal that is slow to read gets the newest picture once it reads again) and
// shows nothing until the host has opened the display. The mouse reporting asked for
// holds until changed, also across a suspend. restore() gives the display back with
// every mode the game switched on switched off, waits a bounded moment at most, and may
// be called any number of times.
class TextDisplay {
 public:
  virtual ~TextDisplay() = default;
  // PC numbering: 3 on a colour text screen, 7 on a monochrome one.
  virtual int videoMode() const = 0;
  // Brings the display up to date with the frame, sending only what changed.
  virtual void present(const Frame& frame) = 0;
  virtual void setMouseReporting(MouseReporting reporting) = 0;
  // Gives the display back as it was found. Idempotent.
  virtual void restore() = 0;
};

}  // namespace gooibak
