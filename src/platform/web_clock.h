#pragma once
// The page's high-resolution clock (performance.now), as the game's steady clock.

#include <emscripten/emscripten.h>

#include <chrono>

#include "platform/clock.h"

namespace gooibak {

inline TimePoint pageClockNow() {
  const std::chrono::duration<double, std::milli> sinceNavigation(emscripten_get_now());
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(sinceNavigation));
}

inline double pageMilliseconds(TimePoint at) {
  return std::chrono::duration<double, std::milli>(at.time_since_epoch()).count();
}

class WebClock final : public Clock {
 public:
  TimePoint now() const override { return pageClockNow(); }
};

}  // namespace gooibak
