#pragma once
// The speaker's sound back end: a square wave whose pitch changes at stamped moments.

#include "platform/clock.h"

namespace gooibak {

class AudioOut {
 public:
  virtual ~AudioOut() = default;
  // From the moment `at` on, sound a square wave of `hertz`, keeping the wave's phase.
  virtual void setTone(double hertz, TimePoint at) = 0;
  // From the moment `at` on, silence.
  virtual void silence(TimePoint at) = 0;
  // Silences and releases the device. Idempotent; safe on every exit path.
  virtual void close() = 0;
};

// For a machine without sound, and for tests that do not listen.
class NullAudio final : public AudioOut {
 public:
  void setTone(double, TimePoint) override {}
  void silence(TimePoint) override {}
  void close() override {}
};

}  // namespace gooibak
