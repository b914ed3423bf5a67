// The cost of drawing the whole 720 x 400 picture of the text screen once, and of scaling
// it sharply to the window's size: a first window, a full HD screen, the test display's
// whole screen, a 4K screen.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/raster/sharp_scale.h"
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

void BM_SharpScale(benchmark::State& state) {
  std::vector<std::uint8_t> picture(RASTER_BYTES);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>((i / 36) % 3 * 0x55);
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const bool oneCell = state.range(2) != 0;
  for (auto _ : state) {
    // The whole picture once (a new size), or the rows of one cell that changed (a key's echo).
    state.PauseTiming();
    SharpScaler scaler;
    scaler.resize(width, height);
    if (oneCell) {
      scaler.scale(std::span<const std::uint8_t, RASTER_BYTES>(picture.data(), RASTER_BYTES));
      picture[20 * CELL_HEIGHT * RASTER_WIDTH * RASTER_BYTES_PER_PIXEL] ^= 1;
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(scaler.scale(std::span<const std::uint8_t, RASTER_BYTES>(picture.data(), RASTER_BYTES)));
  }
}
BENCHMARK(BM_SharpScale)
    ->ArgNames({"width", "height", "oneCell"})
    ->ArgsProduct({{1200}, {900}, {0, 1}})
    ->ArgsProduct({{1333}, {1000}, {0, 1}})
    ->ArgsProduct({{1440}, {1080}, {0, 1}})
    ->ArgsProduct({{2880}, {2160}, {0, 1}});

}  // namespace
}  // namespace gooibak
