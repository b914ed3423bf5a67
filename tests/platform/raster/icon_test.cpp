// The icon: the game's board of 8 x 8 cells in its colours, the same picture at every size,
// as written to the PNG files, and as the SVG shows it through a real SVG renderer.
#include "platform/raster/icon.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace gooibak {
namespace {

constexpr int LARGEST = 512;
constexpr std::array<int, 9> SIZES = {16, 22, 24, 32, 48, 64, 128, 256, 512};
constexpr int CELLS = 8;
constexpr int OPAQUE = 255;

const Rgb BLUE = PC_PALETTE[colour::BLUE];
const Rgb GREEN = PC_PALETTE[colour::LIGHT_GREEN];
const Rgb RED = PC_PALETTE[colour::LIGHT_RED];
const Rgb CYAN = PC_PALETTE[colour::LIGHT_CYAN];

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  std::size_t at(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
  Rgb rgb(int x, int y) const { return Rgb{rgba[at(x, y)], rgba[at(x, y) + 1], rgba[at(x, y) + 2]}; }
  int alpha(int x, int y) const { return rgba[at(x, y) + 3]; }
  // A channel as it shows over black, the way two renderers can be compared at an edge.
  int shown(int x, int y, int channel) const { return rgba[at(x, y) + static_cast<std::size_t>(channel)] * alpha(x, y) / OPAQUE; }
};

Picture icon(int size) { return Picture{size, size, drawIcon(size)}; }

std::optional<Picture> decodePng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) return std::nullopt;
  return picture;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The SVG drawn at size x size by librsvg's converter.
std::optional<Picture> renderSvg(const std::string& svg, int size) {
  char path[] = "/tmp/gooibak-icon-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return std::nullopt;
  close(fd);
  std::ofstream(path) << svg;
  const std::string out = std::string(path) + ".png";
  const std::string command = "rsvg-convert -w " + std::to_string(size) + " -h " + std::to_string(size) + " -o " +
                              out + " " + path;
  const int status = std::system(command.c_str());
  std::optional<Picture> picture;
  if (status == 0) picture = decodePng(fileBytes(out));
  unlink(path);
  unlink(out.c_str());
  return picture;
}

bool isBoard(Rgb c) { return c == BLUE || c == RED || c == CYAN; }

// The middles of the stretches between the board's lines along a scan: the cells it crosses.
std::vector<int> cellMiddles(const Picture& p, bool across, int at) {
  std::vector<int> middles;
  int start = -1;
  for (int i = 0; i < (across ? p.width : p.height); ++i) {
    const Rgb c = across ? p.rgb(i, at) : p.rgb(at, i);
    if (c == GREEN) {
      if (start >= 0 && i > start) middles.push_back((start + i - 1) / 2);
      start = i + 1;
    } else if (!isBoard(c)) {
      start = -1;
    }
  }
  return middles;
}

// The board the largest icon shows, top row first: '.', 'h' (light red) or 'c' (light cyan),
// with the pixel in the middle of each cell.
struct ShownBoard {
  std::vector<std::string> rows;
  std::vector<int> xs, ys;
};

ShownBoard readBoard(const Picture& p) {
  ShownBoard board;
  // The first scan across that passes between the lines finds the columns; down through the
  // first column, the rows.
  for (int y = 0; y < p.height && board.xs.empty(); ++y) {
    std::vector<int> xs = cellMiddles(p, true, y);
    if (xs.size() > 1) board.xs = xs;
  }
  if (board.xs.empty()) return board;
  board.ys = cellMiddles(p, false, board.xs.front());
  for (const int y : board.ys) {
    std::string row;
    for (const int x : board.xs) {
      const Rgb c = p.rgb(x, y);
      row += c == RED ? 'h' : c == CYAN ? 'c' : c == BLUE ? '.' : '?';
    }
    board.rows.push_back(row);
  }
  return board;
}

TEST(Icon, ShowsAGameOnTheEightByEightBoardInThePcColours) {
  const ShownBoard board = readBoard(icon(LARGEST));
  ASSERT_EQ(board.xs.size(), CELLS) << "columns between the board's lines";
  ASSERT_EQ(board.ys.size(), CELLS) << "rows between the board's lines";
  int human = 0;
  int computer = 0;
  for (std::size_t row = 0; row < board.rows.size(); ++row) {
    for (std::size_t column = 0; column < CELLS; ++column) {
      const char cell = board.rows[row][column];
      ASSERT_NE(cell, '?') << "row " << row << " column " << column;
      human += cell == 'h' ? 1 : 0;
      computer += cell == 'c' ? 1 : 0;
      // As in a game: a stone rests on the bottom or on another stone.
      if (cell != '.' && row + 1 < board.rows.size()) {
        EXPECT_NE(board.rows[row + 1][column], '.') << "a stone in the air, row " << row << " column " << column;
      }
    }
  }
  EXPECT_GT(human, 0);
  EXPECT_GT(computer, 0);
  EXPECT_LE(std::abs(human - computer), 1) << "the sides take turns";
}

TEST(Icon, EverySizeShowsTheSameBoardOnTheRoundedGround) {
  const ShownBoard board = readBoard(icon(LARGEST));
  ASSERT_EQ(board.rows.size(), CELLS);
  for (const int size : SIZES) {
    const Picture p = icon(size);
    ASSERT_EQ(p.rgba.size(), static_cast<std::size_t>(size * size * ICON_BYTES_PER_PIXEL));
    // The ground reaches the edges, its corners rounded: from 48 pixels the corner pixel
    // lies wholly outside the curve, below that partly.
    EXPECT_EQ(p.alpha(size / 2, 0), OPAQUE) << size;
    EXPECT_EQ(p.alpha(0, size / 2), OPAQUE) << size;
    for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
      EXPECT_LT(p.alpha(x, y), size >= 48 ? 1 : OPAQUE) << size << ": corner " << x << "," << y;
    }
    if (size >= 32) {
      EXPECT_EQ(p.rgb(size / 2, 0), BLUE) << size << ": the ground round the board";
    }
    // Where a cell is a few pixels wide its middle has the cell's own colour; below that the
    // colour nearest to it.
    for (std::size_t row = 0; row < CELLS; ++row) {
      for (std::size_t column = 0; column < CELLS; ++column) {
        const int x = board.xs[column] * size / LARGEST;
        const int y = board.ys[row] * size / LARGEST;
        const char cell = board.rows[row][column];
        const Rgb want = cell == 'h' ? RED : cell == 'c' ? CYAN : BLUE;
        const Rgb got = p.rgb(x, y);
        if (size >= 32) {
          EXPECT_EQ(got, want) << size << ": row " << row << " column " << column;
          continue;
        }
        const auto distance = [&](Rgb c) {
          return std::abs(c.r - got.r) + std::abs(c.g - got.g) + std::abs(c.b - got.b);
        };
        for (const Rgb other : {BLUE, RED, CYAN, GREEN}) {
          if (other != want) {
            EXPECT_LT(distance(want), distance(other)) << size << ": row " << row << " column " << column;
          }
        }
      }
    }
  }
}

TEST(Icon, EdgesOnThePixelGridAreSharp) {
  // From 128 pixels every edge of the board falls on a pixel's edge: no pixel there is a
  // blend. Only the ground's rounded corners are smoothed.
  for (const int size : {128, 256, 512}) {
    const Picture p = icon(size);
    const int corner = size / 8;
    int blended = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const bool inCorner = (x < corner || x >= size - corner) && (y < corner || y >= size - corner);
        if (inCorner) continue;
        const Rgb c = p.rgb(x, y);
        if (p.alpha(x, y) != OPAQUE || !(isBoard(c) || c == GREEN)) ++blended;
      }
    }
    EXPECT_EQ(blended, 0) << size;
  }
}

TEST(Icon, TheBuildsPngFilesHoldTheSamePixels) {
  for (const int size : SIZES) {
    const std::string path = std::string(GOOIBAK_ICON_DIR) + "/gooibak-" + std::to_string(size) + ".png";
    const std::optional<Picture> file = decodePng(fileBytes(path));
    ASSERT_TRUE(file) << path;
    EXPECT_EQ(file->width, size) << path;
    EXPECT_EQ(file->height, size) << path;
    EXPECT_TRUE(file->rgba == drawIcon(size)) << path;
  }
}

TEST(Icon, TheSvgIsTheSamePictureDrawnByAnotherRenderer) {
  // The renderers may smooth an edge a little differently, nothing more.
  constexpr int EDGE_TOLERANCE = 24;
  constexpr double MEAN_TOLERANCE = 1.0;
  for (const int size : {22, 64, 256}) {
    const std::optional<Picture> svg = renderSvg(iconSvg(), size);
    ASSERT_TRUE(svg) << "rsvg-convert (Debian's librsvg2-bin) could not draw the SVG at " << size;
    ASSERT_EQ(svg->width, size);
    const Picture ours = icon(size);
    int worst = 0;
    double sum = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        for (int channel = 0; channel < 4; ++channel) {
          const int a = channel == 3 ? ours.alpha(x, y) : ours.shown(x, y, channel);
          const int b = channel == 3 ? svg->alpha(x, y) : svg->shown(x, y, channel);
          worst = std::max(worst, std::abs(a - b));
          sum += std::abs(a - b);
        }
      }
    }
    EXPECT_LE(worst, EDGE_TOLERANCE) << size;
    EXPECT_LE(sum / (size * size * 4), MEAN_TOLERANCE) << size;
  }
}

TEST(Icon, TheSymbolicVariantIsOneInkWithTheSameStones) {
  const ShownBoard board = readBoard(icon(LARGEST));
  ASSERT_EQ(board.rows.size(), CELLS);
  constexpr int SIZE = 64;
  const std::optional<Picture> p = renderSvg(symbolicIconSvg(), SIZE);
  ASSERT_TRUE(p) << "rsvg-convert (Debian's librsvg2-bin) could not draw the symbolic SVG";
  const Rgb ink = p->rgb(0, 0);
  EXPECT_EQ(p->alpha(0, 0), OPAQUE) << "the frame runs round the edge";
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) {
      if (p->alpha(x, y) > 0) {
        ASSERT_EQ(p->rgb(x, y), ink) << x << "," << y << ": one ink only";
      }
    }
  }
  // The same position: the player's stones full, the computer's half seen, the rest empty.
  for (std::size_t row = 0; row < CELLS; ++row) {
    for (std::size_t column = 0; column < CELLS; ++column) {
      const int a = p->alpha(board.xs[column] * SIZE / LARGEST, board.ys[row] * SIZE / LARGEST);
      switch (board.rows[row][column]) {
        case 'h': EXPECT_EQ(a, OPAQUE) << row << "," << column; break;
        case 'c': EXPECT_NEAR(a, OPAQUE / 2, 2) << row << "," << column; break;
        default: EXPECT_EQ(a, 0) << row << "," << column; break;
      }
    }
  }
}

}  // namespace
}  // namespace gooibak
