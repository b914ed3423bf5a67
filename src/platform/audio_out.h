#pragma once
// The speaker's sound back end: a square wave whose pitch changes at stamped moments.

#include "platform/clock.h"

namespace gooibak {

// Contract: every call returns at once, whatever the device does; the caller's pace never
// depends on the sound. A change sounds a short, steady latency after its stamp, so
// within a run of tones the spacing of the stamps is the spacing of the sound. Where no
// device can be had, everything is a silent no-op.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  // Gets the back end ready in the background (finding a driver can take a while), so
  // that the first tone need not wait for it. Prints nothing. Optional: the first tone
  // starts the back end itself when this was not called.
  virtual void prepare() = 0;
  // From the moment `at` on, sound a square wave of `hertz`, keeping the wave's phase.
  virtual void setTone(double hertz, TimePoint at) = 0;
  // From the moment `at` on, silence.
  virtual void silence(TimePoint at) = 0;
  // Silences and releases the device, waiting for it only a bounded moment. Idempotent;
  // safe on every exit path. Nothing sounds after it.
  virtual void close() = 0;
};

}  // namespace gooibak
