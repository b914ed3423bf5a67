/*
 * Redraws a range of window rows from an RGBA picture, converting the byte order and blackening
 * what the picture does not cover. A row is written over its full width, so nothing of an earlier
 * frame stays in it.
 */
#include "platform/window/xrgb_rows.h"

#include <algorithm>
#include <cstring>

#include "platform/raster/text_raster.h"

namespace gooibak {

void writeXrgbRows(std::span<std::uint8_t> window, int width, const PictureRect& place,
                   std::span<const std::uint8_t> picture, RowSpan rows) {
  if (width <= 0) return;
  const auto stride = static_cast<std::size_t>(width) * XRGB_BYTES_PER_PIXEL;
  // The height follows from the buffer's size; an incomplete last row is not counted.
  const int height = static_cast<int>(window.size() / stride);
  const auto pictureStride = static_cast<std::size_t>(place.width) * RASTER_BYTES_PER_PIXEL;
  // The picture's columns inside the window.
  const int left = std::clamp(place.x, 0, width);
  // With left as the lower bound the span cannot turn negative. A 720 wide picture at x = -50 in
  // an 800 wide window covers columns 0 to 669, and reading starts 50 pixels into its row.
  const int right = std::clamp(place.x + place.width, left, width);
  for (int y = std::max(rows.first, 0); y < std::min(rows.end, height); ++y) {
    std::uint8_t* out = window.data() + static_cast<std::size_t>(y) * stride;
    const int py = y - place.y;
    // A row the picture's data does not fully hold turns black instead of being read past the end.
    if (py < 0 || py >= place.height || picture.size() < static_cast<std::size_t>(py + 1) * pictureStride) {
      std::memset(out, 0, stride);
      continue;
    }
    std::memset(out, 0, static_cast<std::size_t>(left) * XRGB_BYTES_PER_PIXEL);
    const std::uint8_t* in = picture.data() + static_cast<std::size_t>(py) * pictureStride +
                             static_cast<std::size_t>(left - place.x) * RASTER_BYTES_PER_PIXEL;
    for (int x = left; x < right; ++x, in += RASTER_BYTES_PER_PIXEL) {
      std::uint8_t* pixel = out + static_cast<std::size_t>(x) * XRGB_BYTES_PER_PIXEL;
      pixel[0] = in[2];
      pixel[1] = in[1];
      pixel[2] = in[0];
      pixel[3] = 0;
    }
    std::memset(out + static_cast<std::size_t>(right) * XRGB_BYTES_PER_PIXEL, 0,
                static_cast<std::size_t>(width - right) * XRGB_BYTES_PER_PIXEL);
  }
}

}  // namespace gooibak
