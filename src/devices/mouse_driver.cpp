/*
 * Turns the terminal's pointer reports into a position, button state and press counts that callers
 * poll, and gives the text screen the pointer's cell while it shows. report() feeds that state;
 * readPointer gives the current position, countPresses the place of the last press, clearing that
 * button's count. Reporting can start only after resetMouse has found it available, and then
 * follows the pointer: motion while shown, presses while hidden.
 */
#include "devices/mouse_driver.h"

#include <algorithm>

namespace gooibak {

std::uint16_t MouseDriver::resetMouse() {
  available_ = host_.displayReportsMouse();
  showCount_ = -1;
  buttons_ = 0;
  presses_ = {};
  xMin_ = 0, yMin_ = 0, xMax_ = 639, yMax_ = 199;
  x_ = 320, y_ = 96;
  screen_.setPointer(std::nullopt);
  screen_.setPointerShape(PointerShape{});
  return available_ ? 0xFFFF : 0;
}

void MouseDriver::startReporting() {
  if (!available_ || reporting_) return;
  reporting_ = true;
  host_.display().setMouseReporting(pointerShown() ? MouseReporting::Motion : MouseReporting::Presses);
}

void MouseDriver::showPointer() {
  if (showCount_ >= 0) return;
  if (++showCount_ == 0) {
    screen_.setPointer(pointerCell());
    if (reporting_) host_.display().setMouseReporting(MouseReporting::Motion);
  }
}

void MouseDriver::hidePointer() {
  if (showCount_ == 0) {
    screen_.setPointer(std::nullopt);
    if (reporting_) host_.display().setMouseReporting(MouseReporting::Presses);
  }
  // Hides add up but shows do not: two hides from 0 give -2, and it takes two showPointer calls to
  // reach 0 again.
  --showCount_;
}

void MouseDriver::readPointer(MouseState& state) const {
  state.buttons = buttons_;
  state.x = x_;
  state.y = y_;
}

std::uint16_t MouseDriver::countPresses(std::uint16_t button, MouseState& state) {
  // Buttons 2 and 3 share the last slot, which keeps the index inside the three-element arrays.
  const std::size_t b = std::min<std::size_t>(button & 3, 2);
  state.buttons = buttons_;
  state.presses = presses_[b];
  state.x = pressX_[b];
  state.y = pressY_[b];
  presses_[b] = 0;
  return state.presses;
}

void MouseDriver::setPointerRange(std::int16_t xMin, std::int16_t yMin, std::int16_t xMax, std::int16_t yMax) {
  xMin_ = std::min(xMin, xMax), xMax_ = std::max(xMin, xMax);
  yMin_ = std::min(yMin, yMax), yMax_ = std::max(yMin, yMax);
  clampPosition();
}

void MouseDriver::setTextPointer(std::uint16_t, std::uint16_t screenMask, std::uint16_t cursorMask) {
  // Only the software pointer exists here: the presenter draws it from the masks.
  screen_.setPointerShape(PointerShape{screenMask, cursorMask});
}

void MouseDriver::report(const PointerReport& report) {
  ++reports_;
  x_ = pointOf(report.position.column);
  y_ = pointOf(report.position.row);
  // Clamped before the press is stored, so a press outside the range counts at its edge.
  clampPosition();
  if (report.pressed) {
    buttons_ |= 1;
    ++presses_[0];
    pressX_[0] = x_;
    pressY_[0] = y_;
  }
  if (report.released) buttons_ &= ~1u;
}

void MouseDriver::clampPosition() {
  x_ = std::clamp(x_, xMin_, xMax_);
  y_ = std::clamp(y_, yMin_, yMax_);
  if (pointerShown()) screen_.setPointer(pointerCell());
}

CellPos MouseDriver::pointerCell() const { return CellPos{y_ / POINTS_PER_CELL + 1, x_ / POINTS_PER_CELL + 1}; }

}  // namespace gooibak
