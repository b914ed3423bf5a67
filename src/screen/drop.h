#pragma once

#include "devices/devices.h"
#include "rules/board.h"

namespace gooibak {

// Shows the thrown stone travelling from its thrower's corner and falling into its cell.
void dropStone(Devices& devices, int column, int row, Piece piece);

}  // namespace gooibak
