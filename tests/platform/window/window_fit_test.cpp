#include "platform/window/window_fit.h"

#include <gtest/gtest.h>

namespace gooibak {
namespace {

TEST(WindowFit, LargestWholeFactorCentredOnBlack) {
  struct Case {
    int width, height;
    PictureRect picture;
  };
  for (const Case c : {Case{720, 400, {0, 0, 720, 400, 1}},
                       Case{1439, 799, {359, 199, 720, 400, 1}},  // just short of twice
                       Case{1440, 800, {0, 0, 1440, 800, 2}},
                       Case{1920, 1080, {240, 140, 1440, 800, 2}},  // the height decides
                       Case{3000, 800, {780, 0, 1440, 800, 2}},     // the width has room to spare
                       Case{2160, 1600, {0, 200, 2160, 1200, 3}},
                       Case{600, 300, {-60, -50, 720, 400, 1}}}) {  // too small: its middle
    EXPECT_EQ(fitPicture(c.width, c.height), c.picture) << c.width << " x " << c.height;
  }
}

TEST(WindowFit, PixelsToCellsAtEveryScaleClampedToTheScreen) {
  const PictureRect twice = fitPicture(1920, 1080);  // at 240, 140, cells of 18 x 32
  struct Case {
    int x, y;
    CellPos cell;
  };
  for (const Case c : {Case{240, 140, {1, 1}}, Case{257, 171, {1, 1}}, Case{258, 172, {2, 2}},
                       Case{240 + 18 * 8, 140 + 32 * 7, {8, 9}},  // the board's first column, row 8
                       Case{1679, 939, {25, 80}}, Case{0, 0, {1, 1}}, Case{1919, 1079, {25, 80}},
                       Case{239, 500, {12, 1}}, Case{1000, 1079, {25, 43}}}) {
    EXPECT_EQ(cellAtPixel(twice, c.x, c.y), c.cell) << c.x << "," << c.y;
  }
  const PictureRect once = fitPicture(720, 400);
  EXPECT_EQ(cellAtPixel(once, 9 * 54, 16 * 21), (CellPos{22, 55}));
}

}  // namespace
}  // namespace gooibak
