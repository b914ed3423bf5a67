#pragma once
// Picking a column with the mouse.

#include <cstdint>

#include "devices/devices.h"

namespace gooibak {

// Nonzero when a key is waiting at the end, 0 after a click of the button (0 = left).
int waitForClick(Devices& devices, std::uint16_t button);
// The pointer's shape and its range: the inside of the board.
void setUpMouse(Devices& devices);
// Waits for a click or a key and sets moveColumn; the echo goes to the text position.
void pickColumnWithMouse(Devices& devices, std::int16_t& moveColumn);

}  // namespace gooibak
