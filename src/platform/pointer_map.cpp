#include "platform/pointer_map.h"

#include <algorithm>

namespace gooibak {

CellPos screenCellOf(int terminalRow, int terminalColumn, ScreenOffset offset) {
  return CellPos{std::clamp(terminalRow - offset.row + 1, 1, SCREEN_ROWS),
                 std::clamp(terminalColumn - offset.column + 1, 1, SCREEN_COLUMNS)};
}

PointerReport pointerReportFor(MouseEventKind kind, CellPos cell, PointerTracker& tracker, bool motionReported) {
  PointerReport report{cell, false, false};
  if (kind.clicked) {
    report.pressed = report.released = true;
    tracker.buttonDown = false;
  } else if (kind.pressed) {
    // A release can get lost; a press at the same cell is then still a press.
    report.pressed = !(motionReported && tracker.buttonDown && tracker.last != cell);
    tracker.buttonDown = true;
  } else if (kind.released) {
    report.released = true;
    tracker.buttonDown = false;
  } else {
    tracker.buttonDown = false;  // a move without the button: it is up, whatever was lost
  }
  tracker.last = cell;
  return report;
}

}  // namespace gooibak
