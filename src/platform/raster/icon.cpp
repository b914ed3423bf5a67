#include "platform/raster/icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace gooibak {
namespace {

// The board of the icon, top row first, as a game in its middle shows it: 'h' the
// player's stones, 'c' the computer's, every stone resting on the one below.
constexpr int BOARD_CELLS = 8;
constexpr std::array<std::string_view, BOARD_CELLS> POSITION = {{
    "........",
    "........",
    "........",
    "........",
    "...c....",
    "..hc....",
    "..chh...",
    ".chhchc.",
}};
constexpr char HUMAN = 'h';
constexpr char COMPUTER = 'c';

// The colours the board screen gives each part.
constexpr Rgb GROUND = PC_PALETTE[colour::BLUE];
constexpr Rgb BOARD_LINES = PC_PALETTE[colour::LIGHT_GREEN];
constexpr Rgb HUMAN_STONE = PC_PALETTE[colour::LIGHT_RED];
constexpr Rgb COMPUTER_STONE = PC_PALETTE[colour::LIGHT_CYAN];

// In units of the icon's grid: cells of 6 between lines of 1, in a frame of 2, the board in
// the middle of a ground with rounded corners. The lines are the board showing between the
// cells.
constexpr double GROUND_RADIUS = 6;
constexpr double CELL = 6;
constexpr double LINE = 1;
constexpr double FRAME = 2;
constexpr double BOARD_SIDE = 2 * FRAME + BOARD_CELLS * CELL + (BOARD_CELLS - 1) * LINE;
constexpr double BOARD_EDGE = (ICON_UNITS - BOARD_SIDE) / 2;

// The symbolic variant on its own grid of 16: the frame round the edge, the stones smaller
// than their cells so that they stay apart.
constexpr double SYMBOLIC_UNITS = 16;
constexpr double SYMBOLIC_FRAME = 1;
constexpr double SYMBOLIC_PITCH = (SYMBOLIC_UNITS - 2 * SYMBOLIC_FRAME) / BOARD_CELLS;
constexpr double SYMBOLIC_GAP = 0.5;
constexpr const char* SYMBOLIC_INK = "#2e3436";
constexpr const char* COMPUTER_OPACITY = "0.5";

// Points sampled across a pixel, each way, where a rounded corner crosses it.
constexpr int CORNER_SAMPLES = 16;
constexpr double OPAQUE = 255;

// How far [a0, a1) and [b0, b1) overlap.
double overlap(double a0, double a1, double b0, double b1) { return std::max(0.0, std::min(a1, b1) - std::max(a0, b0)); }

bool insideRounded(const IconBox& box, double x, double y) {
  if (x < box.x || y < box.y || x > box.x + box.width || y > box.y + box.height) return false;
  const double cx = std::clamp(x, box.x + box.radius, box.x + box.width - box.radius);
  const double cy = std::clamp(y, box.y + box.radius, box.y + box.height - box.radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= box.radius * box.radius;
}

// How much of the pixel (px, py) the box covers, the box in pixels.
double coverage(const IconBox& box, int px, int py) {
  const double area = overlap(px, px + 1, box.x, box.x + box.width) * overlap(py, py + 1, box.y, box.y + box.height);
  if (area == 0 || box.radius == 0) return area;
  const bool nearSide = px < box.x + box.radius || px + 1 > box.x + box.width - box.radius;
  const bool nearTop = py < box.y + box.radius || py + 1 > box.y + box.height - box.radius;
  if (!nearSide || !nearTop) return area;
  int inside = 0;
  for (int sy = 0; sy < CORNER_SAMPLES; ++sy) {
    for (int sx = 0; sx < CORNER_SAMPLES; ++sx) {
      inside += insideRounded(box, px + (sx + 0.5) / CORNER_SAMPLES, py + (sy + 0.5) / CORNER_SAMPLES) ? 1 : 0;
    }
  }
  return static_cast<double>(inside) / (CORNER_SAMPLES * CORNER_SAMPLES);
}

std::string number(double value) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%g", value);
  return text.data();
}

std::string hex(Rgb colour) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%02x%02x%02x", colour.r, colour.g, colour.b);
  return text.data();
}

std::string rect(double x, double y, double width, double height, const std::string& attributes) {
  return "  <rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(width) + "\" height=\"" +
         number(height) + "\"" + attributes + "/>\n";
}

std::string svgHead(double units) {
  const std::string side = number(units);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" + side + "\" viewBox=\"0 0 " +
         side + " " + side + "\">\n  <title>GOOIBAK</title>\n";
}

// The stone in a cell of the position, row 0 at the top: its piece letter, or '.'.
char stoneAt(int row, int column) { return POSITION[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]; }

}  // namespace

std::vector<IconBox> iconBoxes() {
  std::vector<IconBox> boxes;
  boxes.push_back({0, 0, ICON_UNITS, ICON_UNITS, GROUND_RADIUS, GROUND});
  boxes.push_back({BOARD_EDGE, BOARD_EDGE, BOARD_SIDE, BOARD_SIDE, 0, BOARD_LINES});
  for (int row = 0; row < BOARD_CELLS; ++row) {
    for (int column = 0; column < BOARD_CELLS; ++column) {
      const char stone = stoneAt(row, column);
      const Rgb fill = stone == HUMAN ? HUMAN_STONE : stone == COMPUTER ? COMPUTER_STONE : GROUND;
      boxes.push_back({BOARD_EDGE + FRAME + column * (CELL + LINE), BOARD_EDGE + FRAME + row * (CELL + LINE), CELL,
                       CELL, 0, fill});
    }
  }
  return boxes;
}

std::vector<std::uint8_t> drawIcon(int size) {
  const auto pixels = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  // Premultiplied: red, green, blue and cover of each pixel, painted box by box.
  std::vector<std::array<double, 4>> paint(pixels, {0, 0, 0, 0});
  const double scale = static_cast<double>(size) / ICON_UNITS;
  for (IconBox box : iconBoxes()) {
    box.x *= scale;
    box.y *= scale;
    box.width *= scale;
    box.height *= scale;
    box.radius *= scale;
    const int left = std::max(0, static_cast<int>(std::floor(box.x)));
    const int top = std::max(0, static_cast<int>(std::floor(box.y)));
    const int right = std::min(size, static_cast<int>(std::ceil(box.x + box.width)));
    const int bottom = std::min(size, static_cast<int>(std::ceil(box.y + box.height)));
    const std::array<double, 4> colour = {box.colour.r / OPAQUE, box.colour.g / OPAQUE, box.colour.b / OPAQUE, 1.0};
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const double cover = coverage(box, x, y);
        std::array<double, 4>& p = paint[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
        for (std::size_t i = 0; i < p.size(); ++i) p[i] = colour[i] * cover + p[i] * (1 - cover);
      }
    }
  }
  constexpr auto BYTES = static_cast<std::size_t>(ICON_BYTES_PER_PIXEL);
  constexpr std::size_t ALPHA = 3;
  std::vector<std::uint8_t> out(pixels * BYTES, 0);
  for (std::size_t i = 0; i < pixels; ++i) {
    const double cover = paint[i][ALPHA];
    if (cover <= 0) continue;
    for (std::size_t c = 0; c < ALPHA; ++c) {
      out[i * BYTES + c] = static_cast<std::uint8_t>(std::lround(paint[i][c] / cover * OPAQUE));
    }
    out[i * BYTES + ALPHA] = static_cast<std::uint8_t>(std::lround(cover * OPAQUE));
  }
  return out;
}

std::string iconSvg() {
  std::string svg = svgHead(ICON_UNITS);
  for (const IconBox& box : iconBoxes()) {
    const std::string round = box.radius > 0 ? " rx=\"" + number(box.radius) + "\"" : "";
    svg += rect(box.x, box.y, box.width, box.height, round + " fill=\"" + hex(box.colour) + "\"");
  }
  return svg + "</svg>\n";
}

std::string symbolicIconSvg() {
  std::string svg = svgHead(SYMBOLIC_UNITS);
  const double inner = SYMBOLIC_UNITS - 2 * SYMBOLIC_FRAME;
  svg += "  <path fill=\"" + std::string(SYMBOLIC_INK) + "\" fill-rule=\"evenodd\" d=\"M0 0H" + number(SYMBOLIC_UNITS) +
         "V" + number(SYMBOLIC_UNITS) + "H0Z" + "M" + number(SYMBOLIC_FRAME) + " " + number(SYMBOLIC_FRAME) + "h" +
         number(inner) + "v" + number(inner) + "h-" + number(inner) + "Z\"/>\n";
  for (int row = 0; row < BOARD_CELLS; ++row) {
    for (int column = 0; column < BOARD_CELLS; ++column) {
      const char stone = stoneAt(row, column);
      if (stone != HUMAN && stone != COMPUTER) continue;
      const std::string opacity = stone == COMPUTER ? std::string(" fill-opacity=\"") + COMPUTER_OPACITY + "\"" : "";
      svg += rect(SYMBOLIC_FRAME + column * SYMBOLIC_PITCH + SYMBOLIC_GAP / 2,
                  SYMBOLIC_FRAME + row * SYMBOLIC_PITCH + SYMBOLIC_GAP / 2, SYMBOLIC_PITCH - SYMBOLIC_GAP,
                  SYMBOLIC_PITCH - SYMBOLIC_GAP, " fill=\"" + std::string(SYMBOLIC_INK) + "\"" + opacity);
    }
  }
  return svg + "</svg>\n";
}

}  // namespace gooibak
