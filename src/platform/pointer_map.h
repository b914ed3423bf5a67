#pragma once
// Turns the terminal's mouse events into pointer reports on the 80 x 25 screen. Pure: the
// curses event bits come in as plain flags.

#include <optional>

#include "platform/input.h"
#include "platform/text/cell_grid.h"

namespace gooibak {

struct MouseEventKind {
  bool pressed = false;   // the left button went down (a drag also comes as this)
  bool released = false;  // the left button came up
  bool clicked = false;   // a press and its release read in one go
};

// Where the 80 x 25 screen stands in the terminal: the terminal cell of screen cell 1,1
// (0-based, as curses counts).
struct ScreenOffset {
  int row = 0;
  int column = 0;
};

struct PointerTracker {
  bool buttonDown = false;
  CellPos last;
};

// The screen cell of a terminal cell (0-based), clamped to the screen.
CellPos screenCellOf(int terminalRow, int terminalColumn, ScreenOffset offset);

// The report for one event at a terminal cell. While every movement is reported, a press
// with the button already down at another cell is a drag: a move, not a new press. Where
// only presses are reported there are no drags, so a press after a lost release counts.
PointerReport pointerReportFor(MouseEventKind kind, CellPos cell, PointerTracker& tracker, bool motionReported);

}  // namespace gooibak
