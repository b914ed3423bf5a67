/*
 * Turns a frame of text cells into R, G, B, A pixels and finds which cells need drawing again.
 * Drawing and comparing both read a cell through one lookup that puts the pointer in, so a moved
 * pointer shows up as changed cells where its look differs. The comparisons yield blocks of cells,
 * which the block drawing takes as they are, leaving the other pixels alone. Nothing is kept
 * between calls: the caller holds the frames and the pixel buffer.
 */
#include "platform/raster/text_raster.h"

#include "platform/raster/vga_font.h"
#include "platform/text/text_colour.h"

namespace gooibak {
namespace {

// The line-drawing codes, whose ninth column repeats the eighth so that lines join.
constexpr int LINE_DRAWING_FIRST = 0xC0;
constexpr int LINE_DRAWING_LAST = 0xDF;
// The scan lines of the VGA's default underline cursor.
constexpr int CURSOR_FIRST_LINE = 14;
constexpr int CURSOR_LAST_LINE = 15;
constexpr std::uint8_t OPAQUE = 0xFF;

// The cell as the screen shows it: the pointer replaces the cell under it.
Cell shownCell(const Frame& frame, int row, int column) {
  const Cell cell = frame.grid.at(row, column);
  if (frame.pointer && frame.pointer->row == row && frame.pointer->column == column) {
    return frame.pointerShape.over(cell);
  }
  return cell;
}

// The nine pixels of one scan line of a cell, as bits: bit 8 the leftmost.
unsigned scanLineBits(std::uint8_t ch, int line) {
  const unsigned bits = VGA_FONT[ch][static_cast<std::size_t>(line)];
  const bool repeatEighth = ch >= LINE_DRAWING_FIRST && ch <= LINE_DRAWING_LAST;
  // The shift frees bit 0 for the ninth column. A full row 0xFF becomes 0x1FF for a line-drawing
  // code and 0x1FE, with a blank ninth column, for the others.
  return (bits << 1) | (repeatEighth ? (bits & 1U) : 0U);
}

void putPixel(RasterPixels out, int x, int y, Rgb colour) {
  // Nothing is checked here: x must lie in 0 to 719 and y in 0 to 399.
  const std::size_t at = (static_cast<std::size_t>(y) * RASTER_WIDTH + static_cast<std::size_t>(x)) * RASTER_BYTES_PER_PIXEL;
  out[at] = colour.r;
  out[at + 1] = colour.g;
  out[at + 2] = colour.b;
  out[at + 3] = OPAQUE;
}

void drawCell(const Frame& frame, int row, int column, bool blinkOn, RasterPixels out) {
  const Cell cell = shownCell(frame, row, column);
  const Rgb background = PC_PALETTE[static_cast<std::size_t>(cell.background())];
  const Rgb foreground = PC_PALETTE[static_cast<std::size_t>(cell.foreground())];
  const bool glyphShown = !cell.blink() || blinkOn;
  const bool cursorHere = frame.cursorVisible && frame.cursor == CellPos{row, column};
  // Cells count from 1 and pixels from 0: column 80 starts at x 711, row 25 at y 384.
  const int left = (column - 1) * CELL_WIDTH;
  const int top = (row - 1) * CELL_HEIGHT;
  for (int line = 0; line < CELL_HEIGHT; ++line) {
    const bool cursorLine = cursorHere && line >= CURSOR_FIRST_LINE && line <= CURSOR_LAST_LINE;
    // Only the glyph goes dark in the off phase; the cursor's lines are lit apart from these bits
    // and stay.
    const unsigned bits = glyphShown ? scanLineBits(cell.ch, line) : 0U;
    for (int dot = 0; dot < CELL_WIDTH; ++dot) {
      const bool lit = cursorLine || (bits & (1U << (CELL_WIDTH - 1 - dot))) != 0;
      putPixel(out, left + dot, top + line, lit ? foreground : background);
    }
  }
}

// What decides a cell's picture: its character and colours as shown, and the cursor.
struct CellLook {
  Cell cell;
  bool cursor = false;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

CellLook lookOf(const Frame& frame, int row, int column) {
  return {shownCell(frame, row, column), frame.cursorVisible && frame.cursor == CellPos{row, column}};
}

// Rows' stretches of the cells that `differs` picks, as blocks.
template <typename Differs>
std::vector<CellRect> stretches(Differs differs) {
  std::vector<CellRect> blocks;
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    // Columns start at 1, so 0 can stand for nothing picked yet.
    int first = 0;
    int last = 0;
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      if (!differs(row, column)) continue;
      if (first == 0) first = column;
      // Cells between two picked ones are taken along: picks at columns 3 and 7 give one stretch
      // of five.
      last = column;
    }
    if (first == 0) continue;
    const CellRect stretch{row, first, 1, last - first + 1};
    CellRect* above = blocks.empty() ? nullptr : &blocks.back();
    // Looking at the last block is enough, as a row adds at most one and rows come in order.
    // Columns 3 to 7 on rows 4 and 5 become a single block two rows high.
    if (above != nullptr && above->row + above->rows == row && above->column == first &&
        above->columns == stretch.columns) {
      ++above->rows;
    } else {
      blocks.push_back(stretch);
    }
  }
  return blocks;
}

}  // namespace

void rasteriseCells(const Frame& frame, const CellRect& cells, bool blinkOn, RasterPixels out) {
  // The block must lie within the screen; one with no rows or columns draws nothing.
  for (int row = cells.row; row < cells.row + cells.rows; ++row) {
    for (int column = cells.column; column < cells.column + cells.columns; ++column) {
      drawCell(frame, row, column, blinkOn, out);
    }
  }
}

std::vector<CellRect> changedCells(const Frame& before, const Frame& after) {
  return stretches([&](int row, int column) { return lookOf(before, row, column) != lookOf(after, row, column); });
}

std::vector<CellRect> blinkingCells(const Frame& frame) {
  return stretches([&](int row, int column) { return shownCell(frame, row, column).blink(); });
}

void rasterise(const Frame& frame, bool blinkOn, RasterPixels out) {
  rasteriseCells(frame, {1, 1, SCREEN_ROWS, SCREEN_COLUMNS}, blinkOn, out);
}

bool frameBlinks(const Frame& frame) {
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      if (shownCell(frame, row, column).blink()) return true;
    }
  }
  return false;
}

}  // namespace gooibak
