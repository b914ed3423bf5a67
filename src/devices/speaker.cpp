#include "devices/speaker.h"

#include "devices/delay.h"

namespace gooibak {

std::uint16_t speakerDivisor(double frequency) {
  const double counts = (1.0 / frequency) / TIMER_PERIOD;
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(counts)));
}

double pitchForDivisor(std::uint16_t divisor) {
  // The timer takes a divisor of 0 as 65536.
  return TIMER_CLOCK_HZ / (divisor == 0 ? 65536.0 : divisor);
}

void speakerOn(Devices& devices, double frequency) {
  if (devices.settings.soundOff) return;
  devices.host.audio().setTone(pitchForDivisor(speakerDivisor(frequency)), timelineNow(devices));
}

void speakerOff(Devices& devices) { devices.host.audio().silence(timelineNow(devices)); }

void tone(Devices& devices, double frequency, std::int16_t duration) {
  if (devices.settings.soundOff) return;
  speakerOn(devices, frequency);
  // The tone ends exactly its length after the moment it was stamped with.
  pause(devices, duration);
  speakerOff(devices);
}

}  // namespace gooibak
