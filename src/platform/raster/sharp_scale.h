#pragma once
// Scales the rasteriser's picture to any size and keeps it sharp ("sharp bilinear"): each
// way, first by the smallest whole factor that reaches the size, every pixel repeated
// (nearest neighbour), then down to the size in one smooth (bilinear) step. Only the
// pixels where two of the picture's pixels meet are blended, over at most one pixel of the
// result; at a whole multiple of the picture nothing is blended at all. Pure: for every
// graphical back end.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/raster/text_raster.h"

namespace gooibak {

class SharpScaler {
 public:
  // Sets the size of the result, at least 1 x 1; a new size starts afresh.
  void resize(int width, int height);
  int width() const { return static_cast<int>(columns_.size()); }
  int height() const { return static_cast<int>(rows_.size()); }

  // Rows of the result, from `first` up to `end`.
  struct Rows {
    int first = 0;
    int end = 0;
    bool empty() const { return first >= end; }
  };

  // Brings the result up to date with the picture, redoing only what depends on the rows
  // of the picture that changed since the last call. The rows of the result that changed.
  Rows scale(std::span<const std::uint8_t, RASTER_BYTES> picture);

  // The picture at the set size: R, G, B, A bytes, row by row.
  std::span<const std::uint8_t> result() const { return result_; }

  // Where one coordinate of the result takes its colour from: the picture's pixel `first`
  // and, with weight `weight` of 256, the next one.
  struct Sample {
    int first = 0;
    int weight = 0;
    friend bool operator==(const Sample&, const Sample&) = default;
  };
  // The samples along one axis: `size` coordinates of the result from `source` of the picture.
  static std::vector<Sample> samples(int source, int size);

 private:
  std::vector<Sample> columns_;
  std::vector<Sample> rows_;
  std::vector<std::uint8_t> last_;        // the picture last scaled; empty before the first
  std::vector<std::uint8_t> scaledRows_;  // each row of the picture at the result's width
  std::vector<std::uint8_t> result_;
};

}  // namespace gooibak
