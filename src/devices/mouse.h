#pragma once
// Picking a column with the mouse.

#include <cstdint>
#include <string_view>

#include "devices/devices.h"

namespace gooibak {

// Nonzero when a key of `answers` is waiting at the end, 0 after a click of the button
// (0 = left). Other keys are dropped as they come, as readKeyFrom drops them: the wait
// goes on as though they had not been typed.
int waitForClick(Devices& devices, std::uint16_t button, std::string_view answers);
// The pointer's shape and its range: the inside of the board.
void setUpMouse(Devices& devices);
// Waits for a click or a key and sets moveColumn; the echo goes to the text position.
void pickColumnWithMouse(Devices& devices, std::int16_t& moveColumn);

}  // namespace gooibak
