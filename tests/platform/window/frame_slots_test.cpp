// The buffers the window's picture goes to a compositor in: each written where it missed
// a change, the compositor told what changed since the picture it shows, a third buffer
// only while it holds two; and the pixels in the compositor's format.
#include "platform/window/frame_slots.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/raster/text_raster.h"
#include "platform/window/xrgb_rows.h"

namespace gooibak {
namespace {

std::string text(RowSpan s) {
  std::ostringstream out;
  out << "[" << s.first << ", " << s.end << ")";
  return out.str();
}

TEST(RowSpan, JoinsIntoTheSmallestSpanHoldingBothAndAnEmptyOneAddsNothing) {
  struct Case {
    RowSpan a, b, joined;
  };
  for (const Case c : {Case{{2, 5}, {7, 9}, {2, 9}}, Case{{7, 9}, {2, 5}, {2, 9}}, Case{{2, 9}, {3, 4}, {2, 9}},
                       Case{{}, {3, 4}, {3, 4}}, Case{{3, 4}, {6, 6}, {3, 4}}, Case{{}, {}, {}}}) {
    EXPECT_EQ(c.a.joined(c.b), c.joined) << text(c.a) << " and " << text(c.b);
  }
}

// A compositor's side of it, row by row: each row of a picture is the number of the change
// that last wrote it, and each buffer holds such rows as they were written into it.
class Compositor {
 public:
  // The picture at a new size: every row new.
  void resize(int width, int height) {
    width_ = width;
    picture_.assign(static_cast<std::size_t>(height), ++changes_);
  }
  void change(RowSpan rows) {
    ++changes_;
    for (int y = rows.first; y < rows.end; ++y) picture_[static_cast<std::size_t>(y)] = changes_;
  }
  int height() const { return static_cast<int>(picture_.size()); }

  // Takes the frame as the presenter does, then checks it: the buffer now holds the whole
  // picture, and the damage covers every row that differs from the buffer shown before.
  ::testing::AssertionResult take(const FrameSlots::Frame& frame) {
    if (frame.slot < 0 || frame.slot >= FrameSlots::MOST) return ::testing::AssertionFailure() << "slot " << frame.slot;
    Buffer& buffer = buffers_[static_cast<std::size_t>(frame.slot)];
    if (frame.remake) buffer = Buffer{width_, std::vector<int>(picture_.size(), 0)};
    if (buffer.width != width_ || buffer.rows.size() != picture_.size()) {
      return ::testing::AssertionFailure() << "slot " << frame.slot << " written at another size";
    }
    for (int y = frame.write.first; y < frame.write.end; ++y) {
      buffer.rows[static_cast<std::size_t>(y)] = picture_[static_cast<std::size_t>(y)];
    }
    if (buffer.rows != picture_) return ::testing::AssertionFailure() << "slot " << frame.slot << " misses rows";
    const Buffer* before = shown_ >= 0 ? &shownBefore_ : nullptr;
    for (int y = 0; y < height(); ++y) {
      const bool same = before != nullptr && before->width == width_ && before->rows.size() == picture_.size() &&
                        before->rows[static_cast<std::size_t>(y)] == picture_[static_cast<std::size_t>(y)];
      if (!same && (y < frame.damage.first || y >= frame.damage.end)) {
        return ::testing::AssertionFailure() << "row " << y << " changed outside the damage " << text(frame.damage);
      }
    }
    shown_ = frame.slot;
    shownBefore_ = buffer;
    held_[static_cast<std::size_t>(frame.slot)] = true;
    return ::testing::AssertionSuccess();
  }
  bool holds(int slot) const { return held_[static_cast<std::size_t>(slot)]; }
  // Done with the slot's buffer: tells the slots so.
  void release(FrameSlots& slots, int slot) {
    held_[static_cast<std::size_t>(slot)] = false;
    slots.released(slot);
  }
  int shown() const { return shown_; }

 private:
  struct Buffer {
    int width = 0;
    std::vector<int> rows;
  };
  int width_ = 0;
  int changes_ = 0;
  std::vector<int> picture_;
  Buffer buffers_[FrameSlots::MOST];
  bool held_[FrameSlots::MOST] = {};
  int shown_ = -1;
  Buffer shownBefore_;
};

TEST(FrameSlots, TwoBuffersTakeTurnsEachWrittenWhereItMissedAChangeAndOnlyTheChangeDamaged) {
  FrameSlots slots;
  Compositor compositor;
  compositor.resize(800, 600);
  std::optional<FrameSlots::Frame> frame = slots.next(800, 600, RowSpan{0, 600});
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->remake);
  EXPECT_EQ(frame->damage, (RowSpan{0, 600}));
  ASSERT_TRUE(compositor.take(*frame));

  // As a compositor that lets go of a buffer once the next is attached: two in turns.
  struct Step {
    RowSpan changed;
    bool remake;
    RowSpan write;  // what this buffer missed: its last change and this one
  };
  for (const Step step : {Step{{100, 120}, true, {0, 600}}, Step{{300, 310}, false, {100, 310}},
                          Step{{300, 310}, false, {300, 310}}, Step{{0, 16}, false, {0, 310}}, Step{{}, false, {0, 16}}}) {
    const int before = compositor.shown();
    compositor.change(step.changed);
    frame = slots.next(800, 600, step.changed);
    ASSERT_TRUE(frame) << text(step.changed);
    EXPECT_NE(frame->slot, before);
    EXPECT_EQ(frame->remake, step.remake) << text(step.changed);
    EXPECT_EQ(frame->write, step.write) << text(step.changed);
    EXPECT_EQ(frame->damage, step.changed);
    ASSERT_TRUE(compositor.take(*frame)) << text(step.changed);
    compositor.release(slots, before);
  }
  EXPECT_EQ(slots.slots(), 2);
}

TEST(FrameSlots, AThirdBufferOnlyWhileTwoAreHeldThenTheChangesWaitUntilOneComesBack) {
  FrameSlots slots;
  Compositor compositor;
  compositor.resize(640, 480);
  for (int i = 0; i < FrameSlots::MOST; ++i) {
    const RowSpan changed = i == 0 ? RowSpan{0, 480} : RowSpan{10 * i, 10 * i + 5};
    if (i > 0) compositor.change(changed);
    const std::optional<FrameSlots::Frame> frame = slots.next(640, 480, changed);
    ASSERT_TRUE(frame) << i;
    EXPECT_EQ(frame->slot, i);
    ASSERT_TRUE(compositor.take(*frame)) << i;
  }
  // All three held: nothing to draw into, and not shown.
  compositor.change(RowSpan{200, 210});
  EXPECT_FALSE(slots.next(640, 480, RowSpan{200, 210}));
  EXPECT_FALSE(slots.showing(640, 480));
  compositor.change(RowSpan{400, 420});
  EXPECT_FALSE(slots.next(640, 480, RowSpan{400, 420}));
  EXPECT_EQ(slots.slots(), FrameSlots::MOST);
  // One back: both changes at once, in that buffer.
  compositor.release(slots, 1);
  const std::optional<FrameSlots::Frame> frame = slots.next(640, 480, RowSpan{});
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->slot, 1);
  EXPECT_EQ(frame->damage, (RowSpan{200, 420}));
  EXPECT_TRUE(compositor.take(*frame));
  EXPECT_TRUE(slots.showing(640, 480));
}

TEST(FrameSlots, ANewSizeWritesEachBufferWholeAsItComesBackAndDamagesEveryRow) {
  FrameSlots slots;
  Compositor compositor;
  compositor.resize(800, 600);
  ASSERT_TRUE(compositor.take(*slots.next(800, 600, RowSpan{0, 600})));
  compositor.change(RowSpan{5, 6});
  ASSERT_TRUE(compositor.take(*slots.next(800, 600, RowSpan{5, 6})));
  compositor.release(slots, 0);
  EXPECT_TRUE(slots.showing(800, 600));
  EXPECT_FALSE(slots.showing(1024, 768));

  // Back at the first size, the buffer left at it is written whole all the same.
  struct Size {
    int width, height;
    bool remake;
  };
  for (const Size size : {Size{1024, 768, true}, Size{800, 600, false}, Size{1024, 700, true}, Size{900, 700, true}}) {
    compositor.resize(size.width, size.height);
    const int before = compositor.shown();
    const std::optional<FrameSlots::Frame> frame = slots.next(size.width, size.height, RowSpan{});
    ASSERT_TRUE(frame) << size.width << " x " << size.height;
    EXPECT_EQ(frame->remake, size.remake) << size.width << " x " << size.height;
    EXPECT_EQ(frame->write, (RowSpan{0, size.height}));
    EXPECT_EQ(frame->damage, (RowSpan{0, size.height}));
    ASSERT_TRUE(compositor.take(*frame)) << size.width << " x " << size.height;
    compositor.release(slots, before);
  }
  EXPECT_EQ(slots.slots(), 2);
}

TEST(FrameSlots, ABufferThatCouldNotBeMadeIsMadeAgainAndTheNextFrameDamagesEveryRow) {
  FrameSlots slots;
  Compositor compositor;
  compositor.resize(800, 600);
  ASSERT_TRUE(compositor.take(*slots.next(800, 600, RowSpan{0, 600})));
  compositor.change(RowSpan{50, 60});
  const std::optional<FrameSlots::Frame> lost = slots.next(800, 600, RowSpan{50, 60});
  ASSERT_TRUE(lost);
  slots.failed(lost->slot);
  EXPECT_FALSE(slots.showing(800, 600));
  const std::optional<FrameSlots::Frame> frame = slots.next(800, 600, RowSpan{});
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->slot, lost->slot);
  EXPECT_TRUE(frame->remake);
  EXPECT_EQ(frame->damage, (RowSpan{0, 600}));
  EXPECT_TRUE(compositor.take(*frame));
}

// Any order of changes, sizes and buffers given back: every buffer handed over holds the
// whole picture, the damage covers what changed on screen, and never more than three.
TEST(FrameSlots, InAnyOrderOfChangesSizesAndReleasesEveryFrameIsWholeAndItsChangesDamaged) {
  std::mt19937 random(20270104);
  const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int run = 0; run < 50; ++run) {
    FrameSlots slots;
    Compositor compositor;
    int width = 720;
    int height = 540;
    compositor.resize(width, height);
    RowSpan changed{0, height};
    for (int step = 0; step < 200; ++step) {
      SCOPED_TRACE("run " + std::to_string(run) + ", step " + std::to_string(step));
      const std::optional<FrameSlots::Frame> frame = slots.next(width, height, changed);
      if (frame) {
        ASSERT_FALSE(compositor.holds(frame->slot)) << "a buffer the compositor holds";
        ASSERT_TRUE(compositor.take(*frame));
        ASSERT_TRUE(slots.showing(width, height));
      } else {
        for (int s = 0; s < FrameSlots::MOST; ++s) ASSERT_TRUE(compositor.holds(s)) << "none free, slot " << s;
      }
      ASSERT_LE(slots.slots(), FrameSlots::MOST);
      // The compositor lets go of buffers it no longer shows, now and then.
      for (int s = 0; s < FrameSlots::MOST; ++s) {
        if (s != compositor.shown() && compositor.holds(s) && below(3) == 0) {
          compositor.release(slots, s);
        }
      }
      if (below(10) == 0) {
        width = 360 + below(1000);
        height = 270 + below(700);
        compositor.resize(width, height);
        changed = RowSpan{};
      } else {
        const int first = below(height);
        changed = below(5) == 0 ? RowSpan{} : RowSpan{first, first + 1 + below(height - first)};
        compositor.change(changed);
      }
    }
  }
}

TEST(XrgbRows, ThePictureInBlueGreenRedAtItsPlaceBlackAroundOnlyInTheRowsAsked) {
  // A window of 6 x 5, the picture 3 x 2 at (2, 1): pixel (x, y) of the picture is red x,
  // green y, blue 9, alpha 255.
  constexpr int WIDTH = 6;
  constexpr int HEIGHT = 5;
  const PictureRect place{2, 1, 3, 2};
  std::vector<std::uint8_t> picture;
  for (int y = 0; y < place.height; ++y) {
    for (int x = 0; x < place.width; ++x) picture.insert(picture.end(), {static_cast<std::uint8_t>(10 + x),
                                                                         static_cast<std::uint8_t>(20 + y), 9, 255});
  }
  constexpr std::uint8_t UNTOUCHED = 0xAA;
  std::vector<std::uint8_t> window(std::size_t{WIDTH} * HEIGHT * XRGB_BYTES_PER_PIXEL, UNTOUCHED);
  writeXrgbRows(window, WIDTH, place, picture, RowSpan{0, 2});
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * WIDTH + static_cast<std::size_t>(x)) * XRGB_BYTES_PER_PIXEL;
      std::vector<std::uint8_t> want(XRGB_BYTES_PER_PIXEL, UNTOUCHED);
      if (y < 2) {
        const bool inside = x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
        want = inside ? std::vector<std::uint8_t>{9, static_cast<std::uint8_t>(20 + y - place.y),
                                                  static_cast<std::uint8_t>(10 + x - place.x), 0}
                      : std::vector<std::uint8_t>{0, 0, 0, 0};
      }
      EXPECT_EQ(std::vector<std::uint8_t>(window.begin() + static_cast<std::ptrdiff_t>(at),
                                          window.begin() + static_cast<std::ptrdiff_t>(at) + XRGB_BYTES_PER_PIXEL),
                want)
          << x << ", " << y;
    }
  }
  // Rows past the window's end are left out.
  writeXrgbRows(window, WIDTH, place, picture, RowSpan{4, 9});
  EXPECT_EQ(window[std::size_t{4} * WIDTH * XRGB_BYTES_PER_PIXEL], 0);
  EXPECT_EQ(window[std::size_t{3} * WIDTH * XRGB_BYTES_PER_PIXEL], UNTOUCHED);
}

}  // namespace
}  // namespace gooibak
