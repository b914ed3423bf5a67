#pragma once

#include <cstdint>

namespace gooibak {

// The four switches of a run; each holds 0 or 1. A run starts without a mouse: noMouse is
// 1 until the mouse driver answers the reset (and the options leave it in use).
struct Settings {
  std::int16_t soundOff = 0;      // all tones silent
  std::int16_t noMouse = 1;       // the mouse is not used
  std::int16_t fastDisplay = 0;   // stones are placed without the drop animation
  std::int16_t colourScreen = 0;  // the text screen shows colours
};

// Whether the mouse picks the columns: noMouse read the right way round.
constexpr bool usesMouse(const Settings& settings) { return settings.noMouse == 0; }

}  // namespace gooibak
