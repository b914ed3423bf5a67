#pragma once
// Typed answers and the text cursor.

#include <cstdint>
#include <string_view>

#include "devices/devices.h"

namespace gooibak {

inline constexpr std::uint16_t HIDDEN_CURSOR_SHAPE = 0x1F1F;

void hideCursor(Devices& devices);
void showCursor(Devices& devices);

// Waits for a key of the allowed set (lower-case letters and digits), lower-casing A..Z,
// echoes it at the text position and returns it. Other keys are dropped without a sign.
char readKeyFrom(Devices& devices, std::string_view allowed);

// The answer a key code gives from the allowed set, lower-cased; 0 when it gives none.
char answerFor(int code, std::string_view allowed);

}  // namespace gooibak
