#pragma once
// What the end-to-end tests of whole games wait for and read off the terminal.

#include <chrono>

namespace gooibak::testing {

using namespace std::chrono_literals;

inline constexpr auto FIRST_QUESTION = 20s;  // calibration and the five seconds of the title page
inline constexpr auto STEP = 5s;             // from one key or click to the picture it brings

// Terminal palette indices of the PC colours the game uses (ANSI order, bright + 8).
inline constexpr int LIGHT_GREY = 7;
inline constexpr int LIGHT_RED = 9;
inline constexpr int LIGHT_CYAN = 14;
inline constexpr int WHITE = 15;

inline constexpr char32_t FULL_BLOCK = U'█';

}  // namespace gooibak::testing
