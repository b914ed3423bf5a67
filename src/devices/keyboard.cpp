#include "devices/keyboard.h"

namespace gooibak {

void hideCursor(Devices& devices) {
  const std::uint16_t shape = devices.screen.cursorType();
  if (shape != HIDDEN_CURSOR_SHAPE) devices.state.savedCursorShape = shape;
  devices.screen.setCursorType(HIDDEN_CURSOR_SHAPE);
}

void showCursor(Devices& devices) { devices.screen.setCursorType(devices.state.savedCursorShape); }

char readKeyFrom(Devices& devices, std::string_view allowed) {
  const Devices::Question asking(devices, allowed);
  showCursor(devices);
  for (;;) {
    while (!devices.keyWaiting()) devices.waitUntil(std::nullopt);
    int code = devices.takeKey();
    // Keys without a character, and characters outside ASCII, are never answers.
    if (code <= 0 || code > 127) continue;
    if (code >= 'A' && code <= 'Z') code += 'a' - 'A';
    if (allowed.find(static_cast<char>(code)) == std::string_view::npos) continue;
    const char echo[2] = {static_cast<char>(code), 0};
    devices.screen.outText(echo);
    return static_cast<char>(code);
  }
}

}  // namespace gooibak
