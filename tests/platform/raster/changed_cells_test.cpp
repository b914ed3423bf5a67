// Drawing only the changed cells: the blocks of a change, and pictures kept up to date
// that way through a whole game, against the whole picture drawn anew.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/options.h"
#include "game/startup.h"
#include "platform/frame_copy.h"
#include "platform/raster/text_raster.h"
#include "platform/text/text_colour.h"
#include "support/fake_host.h"
#include "support/game_search.h"
#include "support/parts_host.h"

namespace gooibak {
namespace {

// Compares drawing only what changed with drawing everything. One test gives changedCells pairs of
// frames written out by hand and states the exact blocks; the other plays a scripted game on a
// fake clock, keeps the frames shown and carries two pictures, one per blink phase, from frame to
// frame. Both rely on changedCells, so the first helps to find the wrong block when the long game
// fails. Without further arguments the frame built here has its cursor hidden at row 25, column
// 80, and no pointer.
Frame frameOf(const CellGrid& grid, CellPos cursor = {25, 80}, bool cursorVisible = false,
              std::optional<CellPos> pointer = std::nullopt) {
  return Frame{grid, cursor, cursorVisible, pointer, {}};
}

TEST(ChangedCells, EachRowsStretchAndTheSameStretchesBelowEachOtherAsOne) {
  const Cell stone{0xDB, makeAttribute(colour::LIGHT_RED, colour::BLUE)};
  const Cell blinking{'D', makeAttribute(colour::LIGHT_RED + colour::BLINK, colour::BLUE)};
  struct Case {
    const char* what;
    std::vector<std::pair<CellPos, Cell>> changes;  // cells of `after` that differ from `before`
    CellPos cursorAfter;
    bool cursorVisibleAfter;
    std::optional<CellPos> pointerAfter;
    // A block is row, column, rows, columns. Changes at columns 2 and 7 of row 6 give {6, 2, 1,
    // 6}: the stretch runs from the first change to the last, 7 - 2 + 1 = 6 cells, with the
    // unchanged ones between. Rows 1 and 2 share columns 1 to 80 and become one block of two rows;
    // rows 8 and 10 share a stretch too, but row 9 lies between them, so they stay apart.
    std::vector<CellRect> blocks;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, {25, 80}, false, std::nullopt, {}},
      {"one cell", {{{6, 10}, stone}}, {25, 80}, false, std::nullopt, {{6, 10, 1, 1}}},
      {"two cells apart on a row", {{{6, 2}, stone}, {{6, 7}, stone}}, {25, 80}, false, std::nullopt, {{6, 2, 1, 6}}},
      {"a stone on two rows", {{{8, 9}, stone}, {{8, 13}, stone}, {{10, 9}, stone}, {{10, 13}, stone}},
       {25, 80}, false, std::nullopt, {{8, 9, 1, 5}, {10, 9, 1, 5}}},
      {"the same stretch on rows below each other",
       {{{1, 1}, stone}, {{1, 80}, stone}, {{2, 1}, stone}, {{2, 80}, stone}, {{3, 5}, stone}},
       {25, 80}, false, std::nullopt, {{1, 1, 2, 80}, {3, 5, 1, 1}}},
      {"the cursor shown", {}, {21, 75}, true, std::nullopt, {{21, 75, 1, 1}}},
      {"the cursor moved while hidden", {}, {21, 76}, false, std::nullopt, {}},
      {"the pointer, as shown over its cell", {}, {25, 80}, false, CellPos{13, 41}, {{13, 41, 1, 1}}},
      {"a cell starts to blink", {{{25, 20}, blinking}}, {25, 80}, false, std::nullopt, {{25, 20, 1, 1}}},
  };
  CellGrid before;
  before.fill(Cell{' ', makeAttribute(colour::LIGHT_GREY, colour::BLUE)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same grid, so changes do not add up across cases.
    CellGrid after = before;
    for (const auto& [at, cell] : c.changes) after.at(at.row, at.column) = cell;
    EXPECT_EQ(changedCells(frameOf(before), frameOf(after, c.cursorAfter, c.cursorVisibleAfter, c.pointerAfter)),
              c.blocks);
  }
}

// Keeps every frame the program shows, whole.
class KeepingTerminal final : public TextDisplay {
 public:
  int videoMode() const override { return 3; }
  void present(const Frame& frame) override { frames.push_back(FrameCopy::of(frame)); }
  void setMouseReporting(MouseReporting) override {}
  void restore() override {}
  std::vector<FrameCopy> frames;
};

// A game with every kind of change: drops, the pointer moving and clicking, the cursor
// at the questions, a refusal and the blinking four at the end.
std::vector<FrameCopy> framesOfAGame() {
  testing::FakeClock clock;
  testing::FakePump pump(clock);
  testing::RecordingAudio audio;
  std::ostringstream out;
  KeepingTerminal terminal;
  testing::PartsHost host({.clock = clock, .input = pump, .audio = audio, .out = out, .terminal = terminal,
                           .reportsMouse = true});
  const auto moves = testing::findMoves(testing::startGame('j'),
                                        [](const testing::RulesGame& g) { return g.outcome == testing::Outcome::HumanWins; }, 8);
  // ASSERT_TRUE cannot be used in a function that returns a value; the exception fails the test
  // instead.
  if (!moves) throw std::runtime_error("no winning game");
  TimePoint at = TimePoint{} + std::chrono::seconds(10);
  const auto next = [&] { return at += std::chrono::seconds(100); };
  pump.typeAt(at, 'j');
  pump.pointerAt(next(), {{10, 20}, false, false});
  for (const int column : *moves) {
    // Moves lie six screen columns apart: move 3 points at column 23, move 4 at column 29, all on
    // row 15.
    const CellPos cell{15, 6 * column + 5};
    pump.pointerAt(next(), {cell, false, false});
    pump.pointerAt(at, {cell, true, false});
    pump.pointerAt(at, {cell, false, true});
  }
  const std::vector<const char*> argv{"gooibak"};
  runGooibak(readCommandLine(static_cast<int>(argv.size()), argv.data()), host);
  return terminal.frames;
}

using Picture = std::vector<std::uint8_t>;
Picture pictureOf(const Frame& frame, bool blinkOn) {
  Picture picture(RASTER_BYTES);
  rasterise(frame, blinkOn, RasterPixels{picture.data(), picture.size()});
  return picture;
}

TEST(ChangedCells, PicturesKeptUpToDateCellByCellThroughAWholeGameAreTheWholePictures) {
  const std::vector<FrameCopy> frames = framesOfAGame();
  ASSERT_GT(frames.size(), 500U);
  // Only the first frame is drawn whole. After it each picture changes by blocks alone, so a
  // changed cell left out stays stale and shows in the comparison.
  Picture on = pictureOf(frames.front().frame(), true);
  Picture off = pictureOf(frames.front().frame(), false);
  int blinking = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    const Frame before = frames[i - 1].frame();
    const Frame after = frames[i].frame();
    for (const CellRect& block : changedCells(before, after)) {
      rasteriseCells(after, block, true, RasterPixels{on.data(), on.size()});
      rasteriseCells(after, block, false, RasterPixels{off.data(), off.size()});
    }
    ASSERT_EQ(on, pictureOf(after, true)) << "frame " << i;
    ASSERT_EQ(off, pictureOf(after, false)) << "frame " << i;

    // The phases differ only inside the blinking blocks.
    Picture phase = on;
    // A blinking cell missing from this list would keep its pixels of the on phase and differ from
    // the off picture.
    const std::vector<CellRect> blinks = blinkingCells(after);
    for (const CellRect& block : blinks) rasteriseCells(after, block, false, RasterPixels{phase.data(), phase.size()});
    ASSERT_EQ(phase, off) << "frame " << i;
    // Counts frames, not blocks. With no blinking frame the two phases would be equal throughout
    // and the check above would prove little.
    blinking += blinks.empty() ? 0 : 1;
  }
  EXPECT_GT(blinking, 0) << "the game ends with the four blinking";
}

}  // namespace
}  // namespace gooibak
