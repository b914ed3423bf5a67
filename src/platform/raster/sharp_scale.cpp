#include "platform/raster/sharp_scale.h"

#include <algorithm>
#include <cstring>

namespace gooibak {
namespace {

constexpr int FULL_WEIGHT = 256;
constexpr int WEIGHT_BITS = 8;
constexpr auto PIXEL = static_cast<std::size_t>(RASTER_BYTES_PER_PIXEL);

std::uint8_t mix(std::uint8_t a, std::uint8_t b, int weight) {
  return static_cast<std::uint8_t>((a * (FULL_WEIGHT - weight) + b * weight + FULL_WEIGHT / 2) >> WEIGHT_BITS);
}

// One pixel between two, by the weight of the second. Most neighbours in a text screen
// are alike, and then there is nothing to mix.
void mixPixel(const std::uint8_t* a, const std::uint8_t* b, int weight, std::uint8_t* out) {
  if (weight == 0 || std::memcmp(a, b, PIXEL) == 0) {
    std::memcpy(out, a, PIXEL);
    return;
  }
  for (std::size_t c = 0; c < PIXEL; ++c) out[c] = mix(a[c], b[c], weight);
}

}  // namespace

std::vector<SharpScaler::Sample> SharpScaler::samples(int source, int size) {
  std::vector<Sample> result(static_cast<std::size_t>(std::max(size, 0)));
  if (source <= 0 || size <= 0) return result;
  // The whole factor that first reaches the size; the picture repeated by it is `wide`.
  const long long factor = std::max(1, (size + source - 1) / source);
  const long long wide = factor * source;
  for (int i = 0; i < size; ++i) {
    // The middle of the result's pixel i on the repeated picture, less half a pixel: between
    // which two of its pixels it falls, and how far. Exact, as twice the size's fraction.
    const long long twice = (2LL * i + 1) * wide - size;
    const long long at = twice / (2LL * size);
    const long long rest = twice % (2LL * size);
    Sample sample{static_cast<int>(at / factor), 0};
    const long long next = (at + 1) / factor;
    if (next != sample.first && next < source) {
      sample.weight = static_cast<int>((rest * FULL_WEIGHT + size) / (2LL * size));
      if (sample.weight == FULL_WEIGHT) sample = Sample{static_cast<int>(next), 0};
    }
    result[static_cast<std::size_t>(i)] = sample;
  }
  return result;
}

void SharpScaler::resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == this->width() && height == this->height()) return;
  columns_ = samples(RASTER_WIDTH, width);
  rows_ = samples(RASTER_HEIGHT, height);
  scaledRows_.assign(static_cast<std::size_t>(width) * RASTER_HEIGHT * PIXEL, 0);
  result_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * PIXEL, 0);
  last_.clear();
}

SharpScaler::Rows SharpScaler::scale(std::span<const std::uint8_t, RASTER_BYTES> picture) {
  if (columns_.empty()) return {};
  constexpr std::size_t PICTURE_ROW = RASTER_WIDTH * PIXEL;
  // The picture's rows that changed, from `top` up to `bottom`.
  int top = 0;
  int bottom = RASTER_HEIGHT;
  if (!last_.empty()) {
    const auto same = [&](int y) {
      const std::size_t at = static_cast<std::size_t>(y) * PICTURE_ROW;
      return std::memcmp(picture.data() + at, last_.data() + at, PICTURE_ROW) == 0;
    };
    while (top < bottom && same(top)) ++top;
    while (bottom > top && same(bottom - 1)) --bottom;
    if (top == bottom) return {};
  }
  last_.assign(picture.begin(), picture.end());

  // Across first: those rows of the picture at the result's width.
  const std::size_t rowBytes = columns_.size() * PIXEL;
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* from = picture.data() + static_cast<std::size_t>(y) * PICTURE_ROW;
    std::uint8_t* to = scaledRows_.data() + static_cast<std::size_t>(y) * rowBytes;
    for (const Sample& s : columns_) {
      const std::uint8_t* a = from + static_cast<std::size_t>(s.first) * PIXEL;
      mixPixel(a, a + PIXEL, s.weight, to);
      to += PIXEL;
    }
  }
  // Then down: each row of the result that takes from them, from one of them or two mixed.
  Rows changed{height(), 0};
  for (int y = 0; y < height(); ++y) {
    const Sample& s = rows_[static_cast<std::size_t>(y)];
    const int lastUsed = s.weight == 0 ? s.first : s.first + 1;
    if (lastUsed < top || s.first >= bottom) continue;
    changed.first = std::min(changed.first, y);
    changed.end = y + 1;
    const std::uint8_t* a = scaledRows_.data() + static_cast<std::size_t>(s.first) * rowBytes;
    std::uint8_t* to = result_.data() + static_cast<std::size_t>(y) * rowBytes;
    if (s.weight == 0) {
      std::memcpy(to, a, rowBytes);
    } else {
      const std::uint8_t* b = a + rowBytes;
      for (std::size_t i = 0; i < rowBytes; i += PIXEL) mixPixel(a + i, b + i, s.weight, to + i);
    }
  }
  return changed;
}

}  // namespace gooibak
