#pragma once
// What the end-to-end tests of whole games wait for and read off the terminal.

#include <chrono>

#include "platform/text/text_colour.h"
#include "support/terminal_colours.h"

namespace gooibak::testing {

using namespace std::chrono_literals;

inline constexpr auto FIRST_QUESTION = 20s;  // calibration and the five seconds of the title page
inline constexpr auto STEP = 5s;             // from one key or click to the picture it brings

// Terminal palette indices of the PC colours the game uses.
inline constexpr int LIGHT_GREY = ansiIndex(colour::LIGHT_GREY);
inline constexpr int LIGHT_RED = ansiIndex(colour::LIGHT_RED);
inline constexpr int LIGHT_CYAN = ansiIndex(colour::LIGHT_CYAN);
inline constexpr int WHITE = ansiIndex(colour::WHITE);

inline constexpr char32_t FULL_BLOCK = U'█';

}  // namespace gooibak::testing
