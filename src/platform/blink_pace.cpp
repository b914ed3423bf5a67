/*
 * Both functions count the whole periods elapsed since the start.
 */
#include "platform/blink_pace.h"

namespace gooibak {

bool blinkPhaseAt(std::chrono::steady_clock::duration sinceStart) {
  return (sinceStart / BLINK_SWITCH_PERIOD) % 2 == 0;
}

std::chrono::steady_clock::duration nextBlinkSwitchAfter(std::chrono::steady_clock::duration sinceStart) {
  // Strictly later even exactly on a switch; 300 ms gives about 457 ms.
  const auto switches = sinceStart / BLINK_SWITCH_PERIOD + 1;
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(switches * BLINK_SWITCH_PERIOD);
}

}  // namespace gooibak
