#pragma once
// Draws the 80 x 25 text screen as the PC's VGA colour text mode shows it. Pure: shared by
// every graphical back end.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/blink_pace.h"  // the pace the blinking cells switch at
#include "platform/text_display.h"

namespace gooibak {

inline constexpr int CELL_WIDTH = 9;    // the font's 8 columns and a ninth
inline constexpr int CELL_HEIGHT = 16;
inline constexpr int RASTER_WIDTH = 720;   // 80 cells of 9 pixels
inline constexpr int RASTER_HEIGHT = 400;  // 25 cells of 16 pixels
static_assert(RASTER_WIDTH == SCREEN_COLUMNS * CELL_WIDTH && RASTER_HEIGHT == SCREEN_ROWS * CELL_HEIGHT);

inline constexpr int RASTER_BYTES_PER_PIXEL = 4;
inline constexpr std::size_t RASTER_BYTES = std::size_t{RASTER_WIDTH} * RASTER_HEIGHT * RASTER_BYTES_PER_PIXEL;
// R, G, B, A bytes in memory order, row by row.
using RasterPixels = std::span<std::uint8_t, RASTER_BYTES>;

// Draws the frame as the VGA colour text mode shows it. blinkOn: whether blinking cells show
// their foreground in this phase. The text cursor, when visible, is the VGA's underline
// (scan lines 14 and 15 of its cell in the cell's foreground colour), drawn steadily.
void rasterise(const Frame& frame, bool blinkOn, RasterPixels out);

// A block of cells, from its top left cell (1-based).
struct CellRect {
  int row = 1;
  int column = 1;
  int rows = 0;
  int columns = 0;
  friend bool operator==(const CellRect&, const CellRect&) = default;
};
// Draws only the cells of the block; the rest of the picture stays as it was.
void rasteriseCells(const Frame& frame, const CellRect& cells, bool blinkOn, RasterPixels out);

// Where two frames' pictures differ, in either blink phase, as blocks: on each row the
// stretch from its first changed cell to its last, the same stretch on rows one below
// the other taken together. Drawing these cells of `after` over the picture of `before`
// gives the picture of `after`.
std::vector<CellRect> changedCells(const Frame& before, const Frame& after);
// Where the frame's picture differs between the blink phases, the same way.
std::vector<CellRect> blinkingCells(const Frame& frame);

// Whether any cell of the frame blinks, so that the picture changes with the phase.
bool frameBlinks(const Frame& frame);

}  // namespace gooibak
