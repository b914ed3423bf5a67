// The cost of drawing the whole 720 x 400 picture of the text screen once, and of scaling
// it sharply to the window's size: a first window, a full HD screen, the test display's
// whole screen, a 4K screen.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/raster/sharp_scale.h"
#include "platform/raster/text_raster.h"

namespace gooibak {
namespace {

// A screen full of every glyph in many colours, the pointer and the cursor on it.
Frame busyFrame(CellGrid& grid) {
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      grid.at(row, column) = Cell{static_cast<std::uint8_t>(row * 7 + column), static_cast<std::uint8_t>(row + column)};
    }
  }
  return Frame{grid, {25, 44}, true, CellPos{12, 40}, PointerShape{0xFFFF, 0x7F00}};
}

void BM_RasteriseWholeScreen(benchmark::State& state) {
  CellGrid grid;
  const Frame frame = busyFrame(grid);
  std::vector<std::uint8_t> pixels(RASTER_BYTES);
  bool blinkOn = true;
  for (auto _ : state) {
    rasterise(frame, blinkOn, RasterPixels(pixels.data(), pixels.size()));
    benchmark::DoNotOptimize(pixels.data());
    blinkOn = !blinkOn;
  }
}
BENCHMARK(BM_RasteriseWholeScreen);

// The busy screen scaled to a size: all of it (a new size), or after one cell changed (a
// key's echo).
void BM_SharpScale(benchmark::State& state) {
  CellGrid grid;
  const Frame frame = busyFrame(grid);
  std::vector<std::uint8_t> before(RASTER_BYTES);
  rasterise(frame, true, RasterPixels(before.data(), before.size()));
  grid.at(21, 75) = Cell{'4', 0x1B};
  std::vector<std::uint8_t> after(RASTER_BYTES);
  rasterise(frame, true, RasterPixels(after.data(), after.size()));
  const auto whole = [](const std::vector<std::uint8_t>& p) { return std::span<const std::uint8_t, RASTER_BYTES>(p.data(), RASTER_BYTES); };
  const bool oneCell = state.range(2) != 0;
  SharpScaler scaler;
  for (auto _ : state) {
    state.PauseTiming();
    scaler = SharpScaler();
    scaler.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (oneCell) scaler.scale(whole(before));
    state.ResumeTiming();
    benchmark::DoNotOptimize(scaler.scale(whole(after)));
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
