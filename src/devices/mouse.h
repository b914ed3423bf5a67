#pragma once
// Picking a column with the mouse.

#include <cstdint>
#include <string_view>

#include "devices/column_pick_area.h"
#include "devices/devices.h"

namespace gooibak {

// How a wait for a click ended: a click, or a key of the answers that came first.
enum class ClickWait { Clicked, KeyWaiting };

// A click of the button (0 = left), or a key of `answers`, whichever comes first. Other
// keys are dropped as they come, as readKeyFrom drops them: the wait goes on as though
// they had not been typed.
ClickWait waitForClick(Devices& devices, std::uint16_t button, std::string_view answers);
// The pointer's shape, and its range: the area where a click picks a column.
void setUpMouse(Devices& devices, const ColumnPickArea& area);
// Waits for a click or a key and sets moveColumn: the column under the pointer, or a key's
// code minus '0' as the keyboard's answer gives it. The echo goes to the text position.
void pickColumnWithMouse(Devices& devices, std::int16_t& moveColumn);

}  // namespace gooibak
