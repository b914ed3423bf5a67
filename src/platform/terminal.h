#pragma once
// What the text screen needs of the terminal it is shown on.

#include <optional>

#include "platform/cell_grid.h"

namespace gooibak {

// One picture to show: the cells, the text cursor and the mouse pointer over them.
struct Frame {
  const CellGrid& grid;
  CellPos cursor;
  bool cursorVisible = false;
  // Shown as the cell under it with its colours inverted; never part of the grid.
  std::optional<CellPos> pointer;
};

enum class MouseReporting {
  Off,      // no mouse reports at all
  Presses,  // button presses and releases
  Motion,   // presses and every movement
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // PC numbering: 3 on a colour text screen, 7 on a monochrome one.
  virtual int videoMode() const = 0;
  // Brings the terminal up to date with the frame, sending only what changed.
  virtual void present(const Frame& frame) = 0;
  // Whether the terminal can report the mouse at all.
  virtual bool mouseAvailable() const = 0;
  virtual void setMouseReporting(MouseReporting reporting) = 0;
  // Gives the terminal back as it was found. Idempotent.
  virtual void restore() = 0;
};

}  // namespace gooibak
