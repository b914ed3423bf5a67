#include "devices/keyboard.h"

namespace gooibak {

void hideCursor(Devices& devices) {
  const std::uint16_t shape = devices.screen.cursorType();
  // A second hide in a row finds the hidden shape already set; saving it would leave showCursor
  // nothing visible to give back.
  if (shape != HIDDEN_CURSOR_SHAPE) devices.state.savedCursorShape = shape;
  devices.screen.setCursorType(HIDDEN_CURSOR_SHAPE);
}

void showCursor(Devices& devices) { devices.screen.setCursorType(devices.state.savedCursorShape); }

char answerFor(int code, std::string_view allowed) {
  // Keys without a character, and characters outside ASCII, are never answers.
  if (code <= 0 || code > 127) return 0;
  if (code >= 'A' && code <= 'Z') code += 'a' - 'A';
  return allowed.find(static_cast<char>(code)) == std::string_view::npos ? 0 : static_cast<char>(code);
}

char readKeyFrom(Devices& devices, std::string_view allowed) {
  const Devices::Question asking(devices, allowed);
  showCursor(devices);
  // The question is shown before its answer is read, also when a key typed ahead answers
  // it at once: a display that speaks the screen hears every question.
  devices.screen.present();
  for (;;) {
    while (!devices.keyWaiting()) devices.waitUntil(std::nullopt);
    const char answer = answerFor(devices.takeKey(), allowed);
    if (answer == 0) continue;
    const char echo[2] = {answer, 0};
    devices.screen.outText(echo);
    return answer;
  }
}

}  // namespace gooibak
