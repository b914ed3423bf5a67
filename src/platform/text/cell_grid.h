#pragma once
// The 80 x 25 text screen as cells of a code page 437 character and a PC attribute.

#include <array>
#include <cstdint>

namespace gooibak {

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLUMNS = 80;

// PC attribute byte: bits 0..3 foreground, bits 4..6 background, bit 7 blink.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;

  int foreground() const { return attr & 0x0F; }
  int background() const { return (attr >> 4) & 0x07; }
  bool blink() const { return (attr & 0x80) != 0; }
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Builds the attribute byte from a text colour 0..31 (16 = blink) and a background 0..7.
constexpr std::uint8_t makeAttribute(int colour, int background) {
  return static_cast<std::uint8_t>((colour & 0x0F) | ((background & 0x07) << 4) |
                                   ((colour & 0x10) ? 0x80 : 0));
}

class CellGrid {
 public:
  // Rows and columns are 1-based, as everywhere on the text screen.
  Cell& at(int row, int column) { return cells_[index(row, column)]; }
  const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
  void fill(Cell cell) { cells_.fill(cell); }
  friend bool operator==(const CellGrid&, const CellGrid&) = default;

 private:
  static int index(int row, int column) { return (row - 1) * SCREEN_COLUMNS + (column - 1); }
  std::array<Cell, SCREEN_ROWS * SCREEN_COLUMNS> cells_{};
};

// A place on the text screen, 1-based.
struct CellPos {
  int row = 1;
  int column = 1;
  friend bool operator==(const CellPos&, const CellPos&) = default;
};

}  // namespace gooibak
