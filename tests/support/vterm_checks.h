#pragma once
// What the end-to-end tests read off the test terminal time and again: a question that
// stands with the program waiting at it, the human's stones on the board, and the terminal
// as the program found it.

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "support/vterm_session.h"

namespace gooibak::testing {

// Waits for the text at row, column, then for the rest of the picture: the program sends a
// picture in pieces, and every place waited for so is one where it then waits for input.
bool settledOn(VtermSession& s, int row, int column, std::string_view text, VtermSession::Duration timeout);

// The human's stones on the board, per column 1..8 (index 0 unused): full blocks in light
// red, on a terminal of eight colours red made bright by bold.
std::array<int, 9> humanStonesPerColumn(const VtermSession& s);
int humanStones(const VtermSession& s);

// The terminal as the program found it: the normal screen, the cursor shown, no mouse
// reports, no bracketed paste, flow control and echo on. On failure, each thing left otherwise.
::testing::AssertionResult terminalGivenBack(const VtermSession& s);

}  // namespace gooibak::testing
