#pragma once
// Calibrated pauses, counted in milliseconds on the steady clock.

#include <cstdint>
#include <optional>

#include "devices/devices.h"

namespace gooibak {

inline constexpr double BIOS_TICK_MS = 54.9254;  // one tick of the PC's timer count
inline constexpr std::int16_t CALIBRATION_UNIT = 142;
inline constexpr std::int16_t CALIBRATION_PAUSE = 1099;

// Whole timer ticks in a measured time.
std::int32_t ticksIn(Milliseconds elapsed);

// The calibrated unit for a measurement of `elapsed` ticks; none when the measurement
// must be repeated (a negative count).
std::optional<std::int16_t> delayUnitFor(std::int32_t elapsed);

// Measures pause(1099), sets delayUnit and prints the calibration line.
void calibrateDelay(Devices& devices);

// Waits n milliseconds, sleeping; keys typed meanwhile stay queued.
void pause(Devices& devices, std::int16_t n);

}  // namespace gooibak
