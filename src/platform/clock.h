#pragma once

#include <chrono>

namespace gooibak {

using TimePoint = std::chrono::steady_clock::time_point;
using Milliseconds = std::chrono::milliseconds;

// The steady clock that every pause and tone is measured on. Contract: now() never goes
// backwards, costs no wait and may be called from the game thread at any time; the real
// clock is std::chrono::steady_clock, a fake one moves only when the program waits.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimePoint now() const = 0;
};

// The clock of a real run.
class SteadyClock final : public Clock {
 public:
  TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace gooibak
