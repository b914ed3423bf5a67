#include "devices/mouse.h"

#include "devices/answer_keys.h"
#include "devices/keyboard.h"

namespace gooibak {
namespace {

constexpr std::uint16_t POINTER_SCREEN_MASK = 0xFFFF;  // keep the cell's character and colours
constexpr std::uint16_t POINTER_CURSOR_MASK = 0x7F00;  // then invert both colours, not blink

// Whether a key of the set is waiting. The keys before it that are no answer are dropped,
// showing the cursor as readKeyFrom does when it reads one: a stray key neither stands in
// for a click nor takes up the presses counted so far.
bool answerWaiting(Devices& devices, std::string_view answers) {
  while (devices.keyWaiting() && answerFor(devices.nextKey(), answers) == 0) {
    devices.takeKey();
    showCursor(devices);
  }
  return devices.keyWaiting();
}

// Hands over only the input that has already arrived; never blocks. False when none came.
bool takeArrivedInput(Devices& devices) {
  const std::uint32_t before = devices.mouse.reportsReceived();
  const bool keyBefore = devices.keyWaiting();
  devices.waitUntil(devices.host.clock().now());
  return devices.mouse.reportsReceived() != before || devices.keyWaiting() != keyBefore;
}

}  // namespace

void setUpMouse(Devices& devices, const ColumnPickArea& area) {
  MouseDriver& mouse = devices.mouse;
  devices.state.pickArea = area;
  mouse.setTextPointer(0, POINTER_SCREEN_MASK, POINTER_CURSOR_MASK);
  mouse.setPointerRange(MouseDriver::pointOf(area.first.column), MouseDriver::pointOf(area.first.row),
                        MouseDriver::pointOf(area.last.column), MouseDriver::pointOf(area.last.row));
  // Presses made while the program draws or animates count for the next pick.
  mouse.startReporting();
}

ClickWait waitForClick(Devices& devices, std::uint16_t button, std::string_view answers) {
  MouseState& state = devices.state.mouseState;
  // A press, or a key: whichever comes first. Presses counted earlier end this at once.
  while (devices.mouse.countPresses(button, state) == 0 && !answerWaiting(devices, answers)) {
    devices.waitUntil(std::nullopt);
  }
  // Take up the rest of a quick run of clicks: everything that has arrived by now belongs
  // to it. Presses that come later count for the next pick.
  while (!answerWaiting(devices, answers) && takeArrivedInput(devices)) {
  }
  devices.mouse.countPresses(button, state);
  return answerWaiting(devices, answers) ? ClickWait::KeyWaiting : ClickWait::Clicked;
}

void pickColumnWithMouse(Devices& devices, std::int16_t& moveColumn) {
  MouseDriver& mouse = devices.mouse;
  const Devices::Question asking(devices, COLUMN_ANSWERS);
  mouse.showPointer();
  devices.screen.present();  // shown also when a click made ahead answers it at once
  if (waitForClick(devices, 0, COLUMN_ANSWERS) == ClickWait::KeyWaiting) {
    moveColumn = static_cast<std::int16_t>(readKeyFrom(devices, COLUMN_ANSWERS) - '0');
  } else {
    MouseState& state = devices.state.mouseState;
    mouse.readPointer(state);
    // From where the pointer stands now, in 16-bit arithmetic like every screen position:
    // the 0-based text column, from the first column's on, in columns' widths.
    const ColumnPickArea& area = devices.state.pickArea;
    const auto textColumn = static_cast<std::int16_t>(state.x >> MouseDriver::POINTS_PER_CELL_SHIFT);
    moveColumn = static_cast<std::int16_t>((textColumn - (area.firstColumnAt - 1)) / area.columnPitch + 1);
    const char echo[2] = {static_cast<char>('0' + moveColumn), 0};
    devices.screen.outText(echo);
  }
  mouse.hidePointer();
}

}  // namespace gooibak
