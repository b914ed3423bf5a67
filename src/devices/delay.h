#pragma once
// Calibrated pauses, counted in milliseconds on the steady clock.

#include <cstdint>
#include <optional>

#include "devices/devices.h"

namespace gooibak {

inline constexpr double BIOS_TICK_MS = 54.9254;  // one tick of the PC's timer count
inline constexpr std::int16_t CALIBRATION_UNIT = 142;
inline constexpr std::int16_t CALIBRATION_PAUSE = 1099;
// How far the program may fall behind its timeline (one step of the drop) before the
// timeline starts afresh from now instead of racing to catch up.
inline constexpr Milliseconds MAX_LAG{50};

// Whole timer ticks in a measured time.
std::int32_t ticksIn(Milliseconds elapsed);

// The calibrated unit for a measurement of `elapsed` ticks; none when the measurement
// must be repeated (a negative count).
std::optional<std::int16_t> delayUnitFor(std::int32_t elapsed);

// Measures pause(1099), sets delayUnit and prints the calibration line.
void calibrateDelay(Devices& devices);

// Where the next wait starts: where the last one ended, so that a run of waits lasts
// exactly their sum, or now when there was none or the program is more than MAX_LAG
// behind it.
TimePoint timelineNow(Devices& devices);

// Waits until `deadline`, which then becomes the point the next wait counts from.
void waitOnTimeline(Devices& devices, TimePoint deadline);

// Waits n milliseconds on the timeline, sleeping; keys typed meanwhile stay queued.
void pause(Devices& devices, std::int16_t n);

}  // namespace gooibak
