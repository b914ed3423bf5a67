// The sharp scaler: nearest neighbour at whole multiples, one smooth step between, and only
// where two of the picture's pixels meet.
#include "platform/raster/sharp_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text/text_colour.h"

namespace gooibak {
namespace {

using Sample = SharpScaler::Sample;

// One axis on its own: the picture's length along it and the length wanted, in pixels. The 720 and
// 400 in the cases are the raster's width and height.
struct AxisCase {
  int source;
  int size;
};

std::string name(const AxisCase& c) { return std::to_string(c.source) + " to " + std::to_string(c.size); }

TEST(SharpScaler, WholeMultiplesRepeatEachPixelAndBlendNothing) {
  for (const AxisCase c : {AxisCase{720, 720}, AxisCase{720, 1440}, AxisCase{400, 1200}, AxisCase{400, 2800}}) {
    const std::vector<Sample> samples = SharpScaler::samples(c.source, c.size);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(c.size));
    // Exact only because each case here is a whole multiple. From 400 to 1200 it is 3, so result
    // pixels 6, 7 and 8 must all be source pixel 2 with weight 0.
    const int factor = c.size / c.source;
    for (int i = 0; i < c.size; ++i) {
      EXPECT_EQ(samples[static_cast<std::size_t>(i)], (Sample{i / factor, 0})) << name(c) << " at " << i;
    }
  }
}

TEST(SharpScaler, BetweenMultiplesAtMostOneBlendWherePixelsMeetAndAsSmoothAsBilinear) {
  for (const AxisCase c : {AxisCase{720, 1200}, AxisCase{720, 1333}, AxisCase{400, 900}, AxisCase{400, 1000},
                           AxisCase{400, 1079}, AxisCase{720, 721}, AxisCase{720, 2159}}) {
    const std::vector<Sample> samples = SharpScaler::samples(c.source, c.size);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(c.size));
    // The definition in floating point: the smallest whole multiple at least as large,
    // sampled bilinearly at the middle of each pixel of the result.
    const int factor = (c.size + c.source - 1) / c.source;
    // Both tallies are indexed by a sample's first pixel, so blendsAt[p] counts the blends between
    // pixels p and p + 1.
    std::vector<int> blendsAt(static_cast<std::size_t>(c.source), 0);
    std::vector<bool> shown(static_cast<std::size_t>(c.source), false);
    for (int i = 0; i < c.size; ++i) {
      const Sample s = samples[static_cast<std::size_t>(i)];
      // The middle of result pixel i, measured in the enlarged picture. From 400 to 1000 the
      // factor is 3 and the step 1200 / 1000 = 1.2, so i = 1 lands at 1.3, between two copies of
      // pixel 0, and needs no blend. i = 2 lands at 2.5, between the last copy of pixel 0 and the
      // first of pixel 1, and gives first 0, next 1, weight 128. The step is above 1 in these
      // cases, so `at` stays above 0 and next stays inside the picture.
      const double at = (i + 0.5) * factor * c.source / c.size - 0.5;
      const int below = static_cast<int>(std::floor(at));
      const int first = below / factor;
      const int next = (below + 1) / factor;
      const double weight = next == first ? 0 : (at - below) * 256;
      // Weights count in 256ths of the next pixel. One that rounds to the full 256 is that next
      // pixel alone, and the scaler has to write it as such with weight 0, not as a blend with
      // nothing left of the first.
      if (std::lround(weight) == 256) {
        EXPECT_EQ(s, (Sample{next, 0})) << name(c) << " at " << i;
      } else {
        EXPECT_EQ(s.first, first) << name(c) << " at " << i;
        // One 256th either way is allowed, for the rounding of the scaler's whole-number weight.
        EXPECT_NEAR(s.weight, weight, 1) << name(c) << " at " << i;
      }
      if (s.weight > 0) ++blendsAt[static_cast<std::size_t>(s.first)];
      if (s.weight == 0) shown[static_cast<std::size_t>(s.first)] = true;
    }
    // From twice the size on, each pixel also shows unblended somewhere; below that the
    // band of one pixel can take all of a narrow one.
    const bool eachWhole = c.size >= 2 * c.source;
    for (int p = 0; p < c.source; ++p) {
      // A second blend between the same two pixels would show as a soft edge two pixels wide.
      EXPECT_LE(blendsAt[static_cast<std::size_t>(p)], 1) << name(c) << ": blended more than once after pixel " << p;
      if (eachWhole) {
        EXPECT_TRUE(shown[static_cast<std::size_t>(p)]) << name(c) << ": pixel " << p << " never shown whole";
      }
    }
  }
}

TEST(SharpScaler, BothEdgesAreTreatedAlike) {
  // Mirrored, each sample falls as far from its pixels' meeting as its mirror image.
  for (const AxisCase c : {AxisCase{720, 1333}, AxisCase{400, 1000}, AxisCase{720, 480}, AxisCase{400, 333}}) {
    const std::vector<Sample> samples = SharpScaler::samples(c.source, c.size);
    for (int i = 0; i < c.size; ++i) {
      const Sample s = samples[static_cast<std::size_t>(i)];
      const Sample m = samples[static_cast<std::size_t>(c.size - 1 - i)];
      // The sample as one coordinate along the source. From 400 to 1000, i = 2 is at 0 + 128 / 256
      // = 0.5; its mirror image, i = 997, blends pixels 398 and 399 evenly, so it is at 398.5, and
      // 399 - 398.5 is 0.5 again. The last two cases shrink the picture, where the same symmetry
      // has to hold.
      const double position = s.first + s.weight / 256.0;
      const double mirrored = (c.source - 1) - (m.first + m.weight / 256.0);
      EXPECT_NEAR(position, mirrored, 1.5 / 256) << name(c) << " at " << i;
    }
  }
}

// A picture of two colours side by side (or one above the other), split at `at`.
std::vector<std::uint8_t> halves(bool across, int at, Rgb first, Rgb second) {
  std::vector<std::uint8_t> picture(RASTER_BYTES);
  for (int y = 0; y < RASTER_HEIGHT; ++y) {
    for (int x = 0; x < RASTER_WIDTH; ++x) {
      const Rgb c = (across ? x : y) < at ? first : second;
      const auto i = static_cast<std::size_t>((y * RASTER_WIDTH + x) * RASTER_BYTES_PER_PIXEL);
      picture[i] = c.r;
      picture[i + 1] = c.g;
      picture[i + 2] = c.b;
      picture[i + 3] = 0xFF;
    }
  }
  return picture;
}

// A view, not a copy: the vector must outlive it and hold at least RASTER_BYTES bytes, since the
// fixed length is taken on trust from the pointer.
std::span<const std::uint8_t, RASTER_BYTES> whole(const std::vector<std::uint8_t>& picture) {
  return std::span<const std::uint8_t, RASTER_BYTES>(picture.data(), RASTER_BYTES);
}

// A new scaler has no earlier picture to compare with, so its first scale must report all rows, 0
// up to but not including height. The pixels are copied out because the scaler ends with this
// function.
std::vector<std::uint8_t> scaled(const std::vector<std::uint8_t>& picture, int width, int height) {
  SharpScaler scaler;
  scaler.resize(width, height);
  const SharpScaler::Rows rows = scaler.scale(whole(picture));
  EXPECT_EQ(rows.first, 0);
  EXPECT_EQ(rows.end, height);
  return {scaler.result().begin(), scaler.result().end()};
}

// The width is that of the picture passed in, scaled or not; rows follow one another without
// padding.
Rgb pixelAt(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
  const auto i = static_cast<std::size_t>((y * width + x) * RASTER_BYTES_PER_PIXEL);
  return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
}

TEST(SharpScaler, AnEdgeStaysSharpAndOneColourStaysOneColour) {
  const Rgb blue = PC_PALETTE[colour::BLUE];
  const Rgb red = PC_PALETTE[colour::LIGHT_RED];
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{1200, 900}, Case{1333, 1000}, Case{1440, 800}, Case{480, 360}, Case{2133, 1600}}) {
    for (const bool across : {true, false}) {
      // One pixel past the middle, which makes a blend possible at width 1200: the step there is
      // 1.2, and column 601 lands at 721.3, between the copies of pixels 360 and 361. A split at
      // 360 would fall between column 599 at 718.9 and column 600 at 720.1, and nothing would be
      // blended.
      const int split = across ? 361 : 201;
      const std::vector<std::uint8_t> out = scaled(halves(across, split, red, blue), c.width, c.height);
      const int length = across ? c.width : c.height;
      int blended = 0;
      for (int i = 0; i < length; ++i) {
        // Every row (or column) the same; only at the split anything but the two colours.
        const Rgb here = across ? pixelAt(out, c.width, i, c.height / 2) : pixelAt(out, c.width, c.width / 2, i);
        const Rgb edge = across ? pixelAt(out, c.width, i, 0) : pixelAt(out, c.width, 0, i);
        ASSERT_EQ(here, edge) << c.width << " x " << c.height << " at " << i;
        if (here == red || here == blue) continue;
        ++blended;
        // A blend must lie between its two colours in each channel checked; a value outside would
        // be an overshoot, seen as a fringe along the edge.
        EXPECT_GE(here.r, blue.r);
        EXPECT_LE(here.r, red.r);
        EXPECT_GE(here.b, red.b);
        EXPECT_LE(here.b, blue.b);
      }
      // Of these cases only 480 x 360 is smaller than the raster, so it alone is allowed a second
      // blended pixel.
      const int most = length >= (across ? RASTER_WIDTH : RASTER_HEIGHT) ? 1 : 2;
      EXPECT_LE(blended, most) << c.width << " x " << c.height << (across ? " across" : " down");
    }
    // With the split at the full width the second colour is not used. Blending red with red has to
    // give exactly red: weights that fell short of 256, or a rounding loss, would turn FFh into
    // FEh here or in the alpha.
    const std::vector<std::uint8_t> plain = scaled(halves(true, RASTER_WIDTH, red, red), c.width, c.height);
    for (std::size_t i = 0; i < plain.size(); i += RASTER_BYTES_PER_PIXEL) {
      ASSERT_EQ((Rgb{plain[i], plain[i + 1], plain[i + 2]}), red) << c.width << " x " << c.height;
      ASSERT_EQ(plain[i + 3], 0xFF);
    }
  }
}

TEST(SharpScaler, AtTwiceThePictureIsEachPixelFourTimes) {
  std::vector<std::uint8_t> picture(RASTER_BYTES);
  // Makes neighbours differ, so a pixel taken from the wrong place shows up. One pixel to the
  // right adds 4 * 7 = 28 to a byte; one row down, 2880 bytes on, adds 20160, which is 192 modulo
  // 256, plus at most 1 from the second term.
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i * 7 + i / 2881);
  const std::vector<std::uint8_t> out = scaled(picture, 2 * RASTER_WIDTH, 2 * RASTER_HEIGHT);
  int wrong = 0;
  for (int y = 0; y < 2 * RASTER_HEIGHT; ++y) {
    for (int x = 0; x < 2 * RASTER_WIDTH; ++x) {
      for (int c = 0; c < RASTER_BYTES_PER_PIXEL; ++c) {
        // The halves round down, so result pixels 4 and 5 of rows 2 and 3 all come from pixel 2 of
        // row 1.
        const auto from = static_cast<std::size_t>(((y / 2) * RASTER_WIDTH + x / 2) * RASTER_BYTES_PER_PIXEL + c);
        const auto to = static_cast<std::size_t>((y * 2 * RASTER_WIDTH + x) * RASTER_BYTES_PER_PIXEL + c);
        wrong += out[to] == picture[from] ? 0 : 1;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(SharpScaler, AChangedPictureRedoesTheRowsItChangesAndGivesWhatAFreshScaleGives) {
  // A first picture of varied pixels, then changes: a cell's worth of rows, one row at the
  // top, the last row, and one row that only blended rows of the result take from.
  std::vector<std::uint8_t> picture(RASTER_BYTES);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i * 13 + i / 977);
  struct Change {
    int first, end;  // the picture's rows changed
  };
  for (const auto& [width, height] : {std::pair{1200, 900}, {1333, 1000}, {1440, 800}, {480, 360}}) {
    SharpScaler scaler;
    scaler.resize(width, height);
    // The changes below add up in this one picture while the scaler keeps its state, so each step
    // starts from the result of the step before.
    std::vector<std::uint8_t> current = picture;
    scaler.scale(whole(current));
    EXPECT_TRUE(scaler.scale(whole(current)).empty()) << "nothing changed, nothing redone";
    for (const Change c : {Change{320, 336}, Change{0, 1}, Change{399, 400}, Change{7, 8}, Change{100, 300}}) {
      // Copied, because the next scale writes into the same result.
      const std::vector<std::uint8_t> before(scaler.result().begin(), scaler.result().end());
      for (int y = c.first; y < c.end; ++y) {
        for (int x = 0; x < RASTER_WIDTH * RASTER_BYTES_PER_PIXEL; ++x) {
          std::uint8_t& byte = current[static_cast<std::size_t>(y * RASTER_WIDTH * RASTER_BYTES_PER_PIXEL + x)];
          // Exclusive or with a value other than 0 alters every byte, alpha included, so no row of
          // the change can happen to stay as it was.
          byte = static_cast<std::uint8_t>(byte ^ 0x5A);
        }
      }
      // For rows 320 to 336 at height 900 the limit at the end of the loop is (16 + 2) * 900 / 400
      // + 2 = 42 rows, the extra ones leaving room for blends with the rows above and below.
      const SharpScaler::Rows rows = scaler.scale(whole(current));
      const std::vector<std::uint8_t> fresh = scaled(current, width, height);
      ASSERT_TRUE(std::equal(fresh.begin(), fresh.end(), scaler.result().begin()))
          << width << " x " << height << ", rows " << c.first << " to " << c.end;
      // Every row of the result that differs lies in the rows reported.
      const std::size_t rowBytes = static_cast<std::size_t>(width) * RASTER_BYTES_PER_PIXEL;
      for (int y = 0; y < height; ++y) {
        // The fresh picture can stand in for the scaler's result, as the two have just been found
        // equal.
        const bool differs = !std::equal(before.begin() + static_cast<long>(y * rowBytes),
                                         before.begin() + static_cast<long>((y + 1) * rowBytes),
                                         fresh.begin() + static_cast<long>(y * rowBytes));
        if (differs) {
          EXPECT_TRUE(y >= rows.first && y < rows.end) << width << " x " << height << ": row " << y << " not reported";
        }
      }
      // And only about as many as the change covers: not the whole picture again.
      EXPECT_LE(rows.end - rows.first, (c.end - c.first + 2) * height / RASTER_HEIGHT + 2) << width << " x " << height;
    }
  }
}

}  // namespace
}  // namespace gooibak
