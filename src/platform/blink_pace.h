#pragma once
// The pace of the PC's text blink, for every display that blinks by drawing: the window,
// the page, and a terminal that cannot blink itself.

#include <chrono>

namespace gooibak {

// The VGA switches the blink phase every 16 frames of its 70 Hz refresh.
inline constexpr int VGA_REFRESH_HZ = 70;
inline constexpr int BLINK_SWITCH_FRAMES = 16;
inline constexpr std::chrono::nanoseconds BLINK_SWITCH_PERIOD{
    std::chrono::nanoseconds(std::chrono::seconds(1)).count() * BLINK_SWITCH_FRAMES / VGA_REFRESH_HZ};

// The blink phase at a moment since the screen started: on first, then off, and so on.
bool blinkPhaseAt(std::chrono::steady_clock::duration sinceStart);
// How long after the start the phase next switches, counted from the start.
std::chrono::steady_clock::duration nextBlinkSwitchAfter(std::chrono::steady_clock::duration sinceStart);

}  // namespace gooibak
