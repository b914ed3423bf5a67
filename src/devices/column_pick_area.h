#pragma once

#include "platform/text/cell_grid.h"

namespace gooibak {

// Where a click picks a column, as the screen lays the columns out: the text cells the
// pointer may reach, the first text column of column 1, and how many text columns each
// column takes (its cell and the line right of it).
struct ColumnPickArea {
  CellPos first;  // top left
  CellPos last;   // bottom right
  int firstColumnAt = 1;
  int columnPitch = 1;
};

}  // namespace gooibak
