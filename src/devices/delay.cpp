/*
 * Pauses run along a shared timeline: pause counts from the previous deadline, not from the moment
 * the program woke, so small delays don't add up. Calibration times one such pause in ticks and
 * derives the delay unit from it; pause itself never reads that unit.
 */
#include "devices/delay.h"

#include <cmath>
#include <cstdio>

namespace gooibak {

std::int32_t ticksIn(Milliseconds elapsed) {
  // Floor also rounds down below zero, so -1 ms becomes -1 tick, which delayUnitFor rejects; 1099
  // ms gives 20.
  return static_cast<std::int32_t>(std::floor(static_cast<double>(elapsed.count()) / BIOS_TICK_MS));
}

std::optional<std::int16_t> delayUnitFor(std::int32_t elapsed) {
  if (elapsed < 0) return std::nullopt;
  // A measurement shorter than one tick counts as one tick: the fastest unit we can tell.
  const std::int32_t ticks = elapsed == 0 ? 1 : elapsed;
  // 20 ticks give 142 again, and a count of 0, taken as 1, gives 2840.
  return static_cast<std::int16_t>(CALIBRATION_UNIT * 20.0 / ticks + 0.5);
}

void calibrateDelay(Devices& devices) {
  std::int32_t elapsed = 0;
  std::optional<std::int16_t> unit;
  do {
    devices.state.delayUnit = CALIBRATION_UNIT;
    devices.state.timeline.reset();  // the measured pause starts now
    const TimePoint start = devices.host.clock().now();
    pause(devices, CALIBRATION_PAUSE);
    const TimePoint end = devices.host.clock().now();
    elapsed = ticksIn(std::chrono::duration_cast<Milliseconds>(end - start));
    unit = delayUnitFor(elapsed);
  } while (!unit);
  devices.state.delayUnit = *unit;
  // The first wait after start-up (the title page) counts from its own start.
  devices.state.timeline.reset();

  char line[80];
  std::snprintf(line, sizeof line, "elapsed count = %ld Time constant = %d\n", static_cast<long>(elapsed),
                static_cast<int>(devices.state.delayUnit));
  devices.host.out() << line << std::flush;
}

TimePoint timelineNow(Devices& devices) {
  const TimePoint now = devices.host.clock().now();
  std::optional<TimePoint>& timeline = devices.state.timeline;
  // Being 3 ms late shortens the next pause by 3 ms; being 51 ms late restarts the timeline.
  if (!timeline || now - *timeline > MAX_LAG) timeline = now;
  return *timeline;
}

void waitOnTimeline(Devices& devices, TimePoint deadline) {
  devices.state.timeline = deadline;
  Clock& clock = devices.host.clock();
  // If waitUntil returns early, the loop waits again for the same deadline.
  do {
    devices.waitUntil(deadline);
  } while (clock.now() < deadline);
}

void pause(Devices& devices, std::int16_t n) {
  if (n <= 0) return;
  waitOnTimeline(devices, timelineNow(devices) + Milliseconds(n));
}

}  // namespace gooibak
