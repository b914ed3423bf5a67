#pragma once
// Lays time stamps on output samples: a change stamped t sounds at the sample that plays
// t, one fixed latency later. A sound card's samples drift a little from the clock, so
// whenever a tone starts from silence and the drift has grown too large, the map is laid
// anew on the samples; within a run of changes the spacing stays exact.

#include <chrono>
#include <cmath>
#include <cstdint>

#include "platform/clock.h"

namespace gooibak {

class StampMap {
 public:
  struct Limits {
    int sampleRate;
    std::int64_t latency;  // samples between a stamp and its sample, at the start
    std::int64_t minLead;  // a tone starting closer than this to the rendered samples is laid anew
    std::int64_t maxLead;  // and so is one further than this ahead of them
  };

  StampMap(Limits limits, TimePoint start) : limits_(limits), start_(start) {}

  // The sample of a change stamped `at`; `rendered` counts the samples the device has
  // already taken. Samples never go backwards from one change to the next.
  // A stamp from before the map's start counts as its start: nothing is laid on samples
  // before the first one the map knows of.
  std::int64_t sampleFor(TimePoint at, bool startsTone, std::int64_t rendered) {
    if (at < start_) at = start_;
    const double seconds = std::chrono::duration<double>(at - start_).count();
    std::int64_t sample = std::llround(seconds * limits_.sampleRate) + limits_.latency + offset_;
    if (startsTone) {
      const std::int64_t lead = sample - rendered;
      if (lead < limits_.minLead || lead > limits_.maxLead) {
        offset_ += limits_.latency - lead;
        sample += limits_.latency - lead;
      }
    }
    if (sample < last_) sample = last_;
    return sample;
  }

  // The change at `sample` is queued.
  void queued(std::int64_t sample) { last_ = sample; }

 private:
  Limits limits_;
  TimePoint start_;
  std::int64_t offset_ = 0;  // samples added since the last time the map was laid anew
  std::int64_t last_ = -1;
};

}  // namespace gooibak
