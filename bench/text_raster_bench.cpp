// The cost of drawing the whole 720 x 400 picture of the text screen once.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/raster/text_raster.h"

namespace gooibak {
namespace {

void BM_RasteriseWholeScreen(benchmark::State& state) {
  CellGrid grid;
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      grid.at(row, column) = Cell{static_cast<std::uint8_t>(row * 7 + column), static_cast<std::uint8_t>(row + column)};
    }
  }
  const Frame frame{grid, {25, 44}, true, CellPos{12, 40}, PointerShape{0xFFFF, 0x7F00}};
  std::vector<std::uint8_t> pixels(RASTER_BYTES);
  bool blinkOn = true;
  for (auto _ : state) {
    rasterise(frame, blinkOn, RasterPixels(pixels.data(), pixels.size()));
    benchmark::DoNotOptimize(pixels.data());
    blinkOn = !blinkOn;
  }
}
BENCHMARK(BM_RasteriseWholeScreen);

}  // namespace
}  // namespace gooibak
