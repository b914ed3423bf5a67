#include "platform/window/window_fit.h"

#include <algorithm>
#include <string_view>

#include "platform/raster/text_raster.h"

namespace gooibak {
namespace {

// The monitor's shape, width to height.
constexpr int MONITOR_WIDE = 4;
constexpr int MONITOR_HIGH = 3;
// Room left on the desktop around the first window, for its frame and the panels.
constexpr int DESKTOP_SHARE_PERCENT = 90;
constexpr int SMALLEST_DIVISOR = 2;

// The largest width x height of the shape wide : high inside the area, centred in it.
PictureRect largestInside(int width, int height, int wide, int high) {
  PictureRect picture;
  if (static_cast<long long>(width) * high <= static_cast<long long>(height) * wide) {
    picture.width = width;
    picture.height = static_cast<int>((static_cast<long long>(width) * high + wide / 2) / wide);
  } else {
    picture.height = height;
    picture.width = static_cast<int>((static_cast<long long>(height) * wide + high / 2) / high);
  }
  picture.width = std::max(picture.width, 1);
  picture.height = std::max(picture.height, 1);
  picture.x = (width - picture.width) / 2;
  picture.y = (height - picture.height) / 2;
  return picture;
}

// The first of `size` pixels whose middle lies at or after `at` of `source` pixels.
int firstPixelFrom(long long at, int source, int size) {
  const long long twice = 2LL * size * at - source;  // (2 px + 1) source >= 2 size at
  return twice <= 0 ? 0 : static_cast<int>((twice + 2LL * source - 1) / (2LL * source));
}

}  // namespace

PictureShape pictureShapeFor(const char* setting) {
  return setting != nullptr && std::string_view(setting) == "whole" ? PictureShape::Whole : PictureShape::Monitor;
}

PictureRect fitPicture(int windowWidth, int windowHeight, PictureShape shape) {
  if (shape == PictureShape::Monitor) return largestInside(windowWidth, windowHeight, MONITOR_WIDE, MONITOR_HIGH);
  const int scale = std::min(windowWidth / RASTER_WIDTH, windowHeight / RASTER_HEIGHT);
  if (scale < 1) return largestInside(windowWidth, windowHeight, RASTER_WIDTH, RASTER_HEIGHT);
  PictureRect picture{0, 0, RASTER_WIDTH * scale, RASTER_HEIGHT * scale};
  picture.x = (windowWidth - picture.width) / 2;
  picture.y = (windowHeight - picture.height) / 2;
  return picture;
}

WindowSize naturalSize(PictureShape shape) {
  if (shape == PictureShape::Whole) return {RASTER_WIDTH, RASTER_HEIGHT};
  return {RASTER_WIDTH, RASTER_WIDTH * MONITOR_HIGH / MONITOR_WIDE};
}

WindowSize smallestWindow(PictureShape shape) {
  const WindowSize natural = naturalSize(shape);
  return {natural.width / SMALLEST_DIVISOR, natural.height / SMALLEST_DIVISOR};
}

WindowSize firstWindowSize(int desktopWidth, int desktopHeight, PictureShape shape) {
  const WindowSize smallest = smallestWindow(shape);
  if (desktopWidth < smallest.width || desktopHeight < smallest.height) return {};
  const int width = std::max(smallest.width, desktopWidth * DESKTOP_SHARE_PERCENT / 100);
  const int height = std::max(smallest.height, desktopHeight * DESKTOP_SHARE_PERCENT / 100);
  const PictureRect picture = fitPicture(width, height, shape);
  return {std::max(picture.width, smallest.width), std::max(picture.height, smallest.height)};
}

CellPos cellAtPixel(const PictureRect& picture, int x, int y) {
  // Clamped first, so that points left of or above the picture do not round towards it;
  // then the picture's pixel whose middle is nearest.
  const long long px = std::clamp(x - picture.x, 0, picture.width - 1);
  const long long py = std::clamp(y - picture.y, 0, picture.height - 1);
  const long long sx = (2 * px + 1) * RASTER_WIDTH / (2LL * picture.width);
  const long long sy = (2 * py + 1) * RASTER_HEIGHT / (2LL * picture.height);
  return CellPos{static_cast<int>(sy / CELL_HEIGHT) + 1, static_cast<int>(sx / CELL_WIDTH) + 1};
}

PictureRect cellInWindow(const PictureRect& picture, CellPos cell) {
  const int left = firstPixelFrom(static_cast<long long>(cell.column - 1) * CELL_WIDTH, RASTER_WIDTH, picture.width);
  const int right = firstPixelFrom(static_cast<long long>(cell.column) * CELL_WIDTH, RASTER_WIDTH, picture.width);
  const int top = firstPixelFrom(static_cast<long long>(cell.row - 1) * CELL_HEIGHT, RASTER_HEIGHT, picture.height);
  const int bottom = firstPixelFrom(static_cast<long long>(cell.row) * CELL_HEIGHT, RASTER_HEIGHT, picture.height);
  return PictureRect{picture.x + left, picture.y + top, right - left, bottom - top};
}

}  // namespace gooibak
