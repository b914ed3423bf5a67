#pragma once
// The window's pixels as a compositor reads them from shared memory in the format every
// one offers (XRGB8888): for each pixel its blue, green and red byte and one unused, row
// after row without gaps. Pure.

#include <cstdint>
#include <span>

#include "platform/window/frame_slots.h"
#include "platform/window/window_fit.h"

namespace gooibak {

inline constexpr int XRGB_BYTES_PER_PIXEL = 4;

// Writes the rows of a window `width` pixels wide (`window` holds all its rows) that show
// the picture at `place`, black around it; the picture is R, G, B, A bytes row by row,
// place.width x place.height.
void writeXrgbRows(std::span<std::uint8_t> window, int width, const PictureRect& place,
                   std::span<const std::uint8_t> picture, RowSpan rows);

}  // namespace gooibak
