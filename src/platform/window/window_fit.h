#pragma once
// Where the 720 x 400 picture of the text screen stands in a window of any size, and how
// large the window is at first. Pure, for every graphical back end.

#include "platform/text/cell_grid.h"

namespace gooibak {

enum class PictureShape {
  // The PC monitor's 4 : 3, as large as the window holds, kept sharp (SharpScaler).
  Monitor,
  // Square pixels (9 : 5) by the largest whole factor; where not even once fits, as large
  // as the window holds.
  Whole,
};

// The shape chosen by the environment variable GOOIBAK_WINDOW_SCALE: "whole", or Monitor
// for anything else or none.
PictureShape pictureShapeFor(const char* setting);

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The picture in a window of width x height pixels: inside it, centred, black around.
PictureRect fitPicture(int windowWidth, int windowHeight, PictureShape shape);

// The picture at its own scale of 1 in the shape: 720 x 540 or 720 x 400.
WindowSize naturalSize(PictureShape shape);

// The smallest window that still shows the picture legibly: half its natural size.
WindowSize smallestWindow(PictureShape shape);

// The window at start on a desktop area of width x height: the share of it the desktop
// leaves to one window, the picture's shape, no larger than that, and whole factors in the
// Whole shape where one fits. None (0 x 0) where even the smallest window does not fit.
WindowSize firstWindowSize(int desktopWidth, int desktopHeight, PictureShape shape);

// The screen cell under a window pixel; outside the picture, the nearest cell at its edge.
CellPos cellAtPixel(const PictureRect& picture, int x, int y);

// The window pixels that belong to a cell, as cellAtPixel counts them.
PictureRect cellInWindow(const PictureRect& picture, CellPos cell);

}  // namespace gooibak
