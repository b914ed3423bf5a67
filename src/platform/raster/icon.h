#pragma once
// The game's icon, drawn from the game itself: its board of 8 x 8 cells in the board's light
// green on the blue screen, with the player's light red stones and the computer's light cyan
// ones. One description, drawn as pixels (the PNG sizes, the window's icon) and written as
// SVG (the scalable icon and its one-colour symbolic variant).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/text_colour.h"

namespace gooibak {

// The icon's own grid: every box lies on it, in units of 1/64 of the icon's side.
inline constexpr int ICON_UNITS = 64;

// A filled rectangle, its corners rounded by `radius`, in units of the icon's grid.
struct IconBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  double radius = 0;
  Rgb colour;
};

inline constexpr int ICON_BYTES_PER_PIXEL = 4;  // R, G, B, A

// The picture, back to front: the blue ground, the board's frame and lines, the stones.
std::vector<IconBox> iconBoxes();

// The picture at size x size pixels: R, G, B, A bytes (alpha not premultiplied), row by row.
// Each pixel is covered by each box as far as the box overlaps it, so edges off the pixel
// grid come out smooth and edges on it sharp.
std::vector<std::uint8_t> drawIcon(int size);

// The same boxes as a scalable picture.
std::string iconSvg();

// The variant a desktop tints itself (hicolor/symbolic): 16 units square, one colour, the
// board's frame with the player's stones full and the computer's half seen.
std::string symbolicIconSvg();

}  // namespace gooibak
