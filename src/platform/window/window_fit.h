#pragma once
// Where the 720 x 400 picture of the text screen stands in a window of any size: scaled by
// the largest whole factor that fits, centred on black. Pure, for every graphical back end.

#include "platform/text/cell_grid.h"

namespace gooibak {

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int scale = 1;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// The picture in a window of width x height pixels. A window smaller than the picture
// shows its middle at scale 1.
PictureRect fitPicture(int windowWidth, int windowHeight);

// The largest whole factor at which the picture fits into width x height, at least 1.
int wholeScaleWithin(int width, int height);

// The screen cell under a window pixel; outside the picture, the nearest cell at its edge.
CellPos cellAtPixel(const PictureRect& picture, int x, int y);

}  // namespace gooibak
