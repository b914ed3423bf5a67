#pragma once
// Speaker tones: a square wave at the pitch the PC timer gives for the divisor.

#include <cstdint>

#include "devices/devices.h"

namespace gooibak {

inline constexpr double TIMER_PERIOD = 8.3e-07;   // seconds per timer count, as the divisor rule takes it
inline constexpr double TIMER_CLOCK_HZ = 1193182.0;  // the timer's real input clock

// The timer divisor for a frequency: (1 / frequency) / TIMER_PERIOD, cut, low 16 bits.
std::uint16_t speakerDivisor(double frequency);
// The pitch the timer sounds for a divisor.
double pitchForDivisor(std::uint16_t divisor);

void speakerOn(Devices& devices, double frequency);
void speakerOff(Devices& devices);
void tone(Devices& devices, double frequency, std::int16_t duration);

}  // namespace gooibak
