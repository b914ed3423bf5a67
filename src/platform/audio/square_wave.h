#pragma once
// The speaker's wave: a square wave whose pitch changes at given output samples. A change
// of pitch keeps the wave's phase, so a run of pitches sounds without a gap or a click.

#include <cstdint>

#include "platform/audio/change_ring.h"

namespace gooibak {

class SquareWave {
 public:
  SquareWave(int sampleRate, std::int16_t amplitude) : rate_(sampleRate), amplitude_(amplitude) {}

  // Writes the next `frames` samples, taking every change from the ring that falls in
  // them. A change whose sample has already gone by holds from the first sample written.
  template <std::size_t N>
  void render(ChangeRing<N>& changes, std::int16_t* out, int frames) {
    const std::int64_t end = position_ + frames;
    while (position_ < end) {
      std::int64_t until = end;
      while (const auto change = changes.front()) {
        if (change->sample > position_) {
          if (change->sample < until) until = change->sample;
          break;
        }
        setPitch(change->hertz);
        changes.pop();
      }
      for (; position_ < until; ++position_) *out++ = next();
    }
  }

  std::int64_t position() const { return position_; }

 private:
  void setPitch(double hertz) {
    if (hertz <= 0.0) {
      step_ = 0.0;
      return;
    }
    if (step_ == 0.0) phase_ = 0.0;  // every tone after silence starts on a rising edge
    step_ = hertz / rate_;
  }

  std::int16_t next() {
    if (step_ == 0.0) return 0;
    const std::int16_t value = phase_ < 0.5 ? amplitude_ : static_cast<std::int16_t>(-amplitude_);
    phase_ += step_;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return value;
  }

  int rate_;
  std::int16_t amplitude_;
  std::int64_t position_ = 0;  // samples written so far
  double phase_ = 0.0;         // in periods, 0 <= phase < 1
  double step_ = 0.0;          // periods per sample; 0 while silent
};

}  // namespace gooibak
