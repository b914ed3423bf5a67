#pragma once
// The page's high-resolution clock (performance.now), as the game's steady clock.

#include <emscripten/emscripten.h>

#include <chrono>
#include <optional>

#include "platform/clock.h"

namespace gooibak {

inline TimePoint pageClockNow() {
  const std::chrono::duration<double, std::milli> sinceNavigation(emscripten_get_now());
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(sinceNavigation));
}

inline double pageMilliseconds(TimePoint at) {
  return std::chrono::duration<double, std::milli>(at.time_since_epoch()).count();
}

// A page's timer wakes a millisecond or so late, and a run of pauses would add every
// lateness up: a drop's tones would drift from their steps. So the clock moves on only
// when a wait ends: to the deadline when it ended there, to the moment of the input when
// input ended it, and holds there until the program waits again, as long as the page is no
// more than a little behind. The next pause then counts from the deadline, and every stamp
// lies exactly where the steps put it.
class WebClock final : public Clock {
 public:
  static constexpr std::chrono::milliseconds MOST_LATE{40};

  TimePoint now() const override {
    const TimePoint real = pageClockNow();
    if (held_ && real - *held_ < MOST_LATE) return *held_;
    return real;
  }
  // A wait ended at its deadline, or by input at this moment.
  void holdAt(TimePoint moment) {
    if (held_ && moment <= *held_) return;  // never back
    held_.reset();
    if (pageClockNow() - moment < MOST_LATE) held_ = moment;
  }

 private:
  std::optional<TimePoint> held_;
};

}  // namespace gooibak
