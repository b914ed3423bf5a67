#include "platform/window/window_fit.h"

#include <algorithm>

#include "platform/raster/text_raster.h"

namespace gooibak {

int wholeScaleWithin(int width, int height) {
  return std::max(1, std::min(width / RASTER_WIDTH, height / RASTER_HEIGHT));
}

PictureRect fitPicture(int windowWidth, int windowHeight) {
  PictureRect picture;
  picture.scale = wholeScaleWithin(windowWidth, windowHeight);
  picture.width = RASTER_WIDTH * picture.scale;
  picture.height = RASTER_HEIGHT * picture.scale;
  picture.x = (windowWidth - picture.width) / 2;
  picture.y = (windowHeight - picture.height) / 2;
  return picture;
}

CellPos cellAtPixel(const PictureRect& picture, int x, int y) {
  // Clamped before dividing, so that points left of or above the picture do not round
  // towards it.
  const int px = std::clamp(x - picture.x, 0, picture.width - 1);
  const int py = std::clamp(y - picture.y, 0, picture.height - 1);
  return CellPos{py / (CELL_HEIGHT * picture.scale) + 1, px / (CELL_WIDTH * picture.scale) + 1};
}

}  // namespace gooibak
