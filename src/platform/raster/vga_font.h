#pragma once
// The PC's 8 x 16 text-mode font for the 256 code page 437 characters, made at build time
// from Debian's VGA console fonts.

#include <array>
#include <cstdint>

namespace gooibak {

inline constexpr int GLYPH_WIDTH = 8;
inline constexpr int GLYPH_HEIGHT = 16;

// One row a byte, top row first; bit 7 is the leftmost pixel.
using Glyph = std::array<std::uint8_t, GLYPH_HEIGHT>;

extern const std::array<Glyph, 256> VGA_FONT;
// The Unicode code point each glyph was taken for.
extern const std::array<char32_t, 256> VGA_FONT_SOURCE;

}  // namespace gooibak
