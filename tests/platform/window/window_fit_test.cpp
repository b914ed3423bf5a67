/*
 * Checks the arithmetic that places the 720 x 400 text picture in a window of any size and finds
 * the cell under a pixel. fitPicture gives the rectangle the picture covers, for one of two
 * shapes; cellAtPixel and cellInWindow both work from that rectangle, so a wrong fit would also
 * shift clicks. The expected values are fixed numbers, except in the last test, which holds the
 * two cell functions against each other.
 */
#include "platform/window/window_fit.h"

#include <gtest/gtest.h>

namespace gooibak {
namespace {

// The picture is given as left, top, width, height in window pixels.
struct FitCase {
  int width, height;
  PictureRect picture;
};

// The tighter side decides and the other follows at 4 : 3, to the nearest pixel: a height of 800
// gives 1066.67, so 1067. The space left over is halved downwards: 1440 - 1067 = 373 puts the
// picture at 186, and the odd pixel falls on the right.
TEST(WindowFit, TheMonitorsShapeAsLargeAsTheWindowHoldsCentredOnBlack) {
  for (const FitCase c : {FitCase{1200, 900, {0, 0, 1200, 900}},        // exactly 4 : 3
                          FitCase{1600, 1000, {133, 0, 1333, 1000}},    // the height decides, rounded
                          FitCase{1920, 1080, {240, 0, 1440, 1080}},
                          FitCase{1440, 800, {186, 0, 1067, 800}},
                          FitCase{1000, 1200, {0, 225, 1000, 750}},     // the width decides
                          FitCase{640, 360, {80, 0, 480, 360}}}) {      // smaller than the picture
    EXPECT_EQ(fitPicture(c.width, c.height, PictureShape::Monitor), c.picture) << c.width << " x " << c.height;
  }
}

// The factor is the smaller of the two whole quotients: 2160 x 1600 holds three widths and four
// heights, so three, which leaves 400 rows, 200 of them above.
TEST(WindowFit, WholeFactorsOfSquarePixelsAndBelowOnceAsLargeAsFits) {
  for (const FitCase c : {FitCase{720, 400, {0, 0, 720, 400}},
                          FitCase{1439, 799, {359, 199, 720, 400}},  // just short of twice
                          FitCase{1440, 800, {0, 0, 1440, 800}},
                          FitCase{1920, 1080, {240, 140, 1440, 800}},  // the height decides
                          FitCase{3000, 800, {780, 0, 1440, 800}},     // the width has room to spare
                          FitCase{2160, 1600, {0, 200, 2160, 1200}},
                          FitCase{600, 300, {30, 0, 540, 300}}}) {  // not even once: 9 : 5 inside
    EXPECT_EQ(fitPicture(c.width, c.height, PictureShape::Whole), c.picture) << c.width << " x " << c.height;
  }
}

TEST(WindowFit, TheSettingChoosesWholeFactorsOnlyWhenItSaysSo) {
  EXPECT_EQ(pictureShapeFor("whole"), PictureShape::Whole);
  // The match is exact, case included. The cast gives the list one element type; a bare nullptr
  // beside the strings would not compile.
  for (const char* other : {static_cast<const char*>(nullptr), "", "Whole", "monitor", "wholes"}) {
    EXPECT_EQ(pictureShapeFor(other), PictureShape::Monitor) << (other != nullptr ? other : "(unset)");
  }
}

// The sizes come to nine tenths of the desktop, then the shape: 1080 gives 972 high and 1296 wide.
// For 400 x 280 that would be 336 x 252, below the smallest window, so 360 x 270 is taken as it
// still fits. An empty size means that even the smallest does not.
TEST(WindowFit, TheFirstWindowTakesMostOfTheDesktopInThePicturesShape) {
  struct Case {
    int width, height;
    PictureShape shape;
    WindowSize window;
  };
  for (const Case c : {Case{1600, 1000, PictureShape::Monitor, {1200, 900}},
                       Case{1920, 1080, PictureShape::Monitor, {1296, 972}},
                       Case{1600, 1000, PictureShape::Whole, {1440, 800}},
                       Case{1920, 1080, PictureShape::Whole, {1440, 800}},
                       // A screen smaller than the picture: a window that fits on it.
                       Case{640, 360, PictureShape::Monitor, {432, 324}},
                       Case{640, 360, PictureShape::Whole, {576, 320}},
                       // Just room for the smallest window: that one, not less.
                       Case{400, 280, PictureShape::Monitor, {360, 270}},
                       Case{360, 200, PictureShape::Whole, {360, 200}},
                       // Not even that: none.
                       Case{320, 200, PictureShape::Monitor, {}},
                       Case{359, 400, PictureShape::Whole, {}}}) {
    EXPECT_EQ(firstWindowSize(c.width, c.height, c.shape), c.window) << c.width << " x " << c.height;
  }
}

TEST(WindowFit, PixelsToCellsAtEveryScaleClampedToTheScreen) {
  struct Case {
    int x, y;
    CellPos cell;
  };
  const PictureRect twice = fitPicture(1920, 1080, PictureShape::Whole);  // at 240, 140, cells of 18 x 32
  // 257 is 17 pixels into an 18-pixel cell, 258 starts the next. Pixels in the black border go to
  // the nearest cell.
  for (const Case c : {Case{240, 140, {1, 1}}, Case{257, 171, {1, 1}}, Case{258, 172, {2, 2}},
                       Case{240 + 18 * 8, 140 + 32 * 7, {8, 9}},  // the board's first column, row 8
                       Case{1679, 939, {25, 80}}, Case{0, 0, {1, 1}}, Case{1919, 1079, {25, 80}},
                       Case{239, 500, {12, 1}}, Case{1000, 1079, {25, 43}}}) {
    EXPECT_EQ(cellAtPixel(twice, c.x, c.y), c.cell) << c.x << "," << c.y;
  }
  const PictureRect once = fitPicture(720, 400, PictureShape::Whole);
  EXPECT_EQ(cellAtPixel(once, 9 * 54, 16 * 21), (CellPos{22, 55}));

  // Cells of 16.66 x 40 pixels: a pixel belongs to the cell its middle lies in.
  const PictureRect monitor = fitPicture(1600, 1000, PictureShape::Monitor);  // at 133, 0
  // Pixel 149 has its middle at 16.5 from the left edge, still under 16.66; that of 150 is at
  // 17.5, in column 2.
  for (const Case c : {Case{133, 0, {1, 1}}, Case{149, 39, {1, 1}}, Case{150, 40, {2, 2}},
                       Case{274, 298, {8, 9}}, Case{1465, 999, {25, 80}}, Case{0, 500, {13, 1}},
                       Case{1599, 0, {1, 80}}}) {
    EXPECT_EQ(cellAtPixel(monitor, c.x, c.y), c.cell) << c.x << "," << c.y;
  }
}

TEST(WindowFit, EachCellsPixelsAreThoseThatPickIt) {
  for (const PictureRect picture :
       {fitPicture(1600, 1000, PictureShape::Monitor), fitPicture(1920, 1080, PictureShape::Whole),
        fitPicture(640, 360, PictureShape::Monitor), fitPicture(1201, 901, PictureShape::Monitor)}) {
    for (const CellPos cell : {CellPos{1, 1}, CellPos{13, 40}, CellPos{25, 80}, CellPos{8, 9}, CellPos{24, 2}}) {
      const PictureRect in = cellInWindow(picture, cell);
      // An empty rectangle would let the loops below pass without checking a pixel.
      ASSERT_GT(in.width, 0);
      ASSERT_GT(in.height, 0);
      // Inside, each pixel picks the cell; one step outside, a neighbour.
      for (int y = in.y; y < in.y + in.height; ++y) {
        for (int x = in.x; x < in.x + in.width; ++x) EXPECT_EQ(cellAtPixel(picture, x, y), cell) << x << "," << y;
      }
      const std::pair<CellPos, CellPos> outside[] = {
          {cellAtPixel(picture, in.x - 1, in.y), CellPos{cell.row, cell.column - 1}},
          {cellAtPixel(picture, in.x + in.width, in.y), CellPos{cell.row, cell.column + 1}},
          {cellAtPixel(picture, in.x, in.y - 1), CellPos{cell.row - 1, cell.column}},
          {cellAtPixel(picture, in.x, in.y + in.height), CellPos{cell.row + 1, cell.column}}};
      for (const auto& [got, neighbour] : outside) {
        // Beyond the screen's edge there is no neighbour, and clamping gives the cell itself back.
        // For row 1 of a picture at the window's top, the pixel asked for is at y = -1.
        const bool offScreen = neighbour.row < 1 || neighbour.row > 25 || neighbour.column < 1 || neighbour.column > 80;
        EXPECT_EQ(got, offScreen ? cell : neighbour) << neighbour.row << "," << neighbour.column;
      }
    }
  }
}

}  // namespace
}  // namespace gooibak
