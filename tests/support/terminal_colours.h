#pragma once
// PC text colours as a terminal numbers them: the PC keeps blue in bit 0 and red in bit 2,
// ANSI the other way round; the bright colours keep their + 8 in both.

#include <array>

namespace gooibak::testing {

// The terminal's palette index of a PC colour 0..15.
constexpr int ansiIndex(int pc) {
  constexpr std::array<int, 8> ANSI_ORDER = {0, 4, 2, 6, 1, 5, 3, 7};
  return ANSI_ORDER[pc & 7] + (pc & 8);
}

// The PC colour of a palette index 0..15: swapping red and blue back is the same swap.
constexpr int pcColourOf(int ansi) { return ansiIndex(ansi); }

}  // namespace gooibak::testing
