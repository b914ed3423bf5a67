/*
 * Boils the state of a terminal session down to answers for a test: a wait that succeeds or fails,
 * a count, or an assertion result. Only the wait reads on from the program; the others judge the
 * session as it stands, so they belong after a wait.
 */
#include "support/vterm_checks.h"

#include <numeric>
#include <string>

#include "platform/text/text_colour.h"
#include "support/board_text.h"
#include "support/vterm_picture.h"

namespace gooibak::testing {

bool settledOn(VtermSession& s, int row, int column, std::string_view text, VtermSession::Duration timeout) {
  // The second wait starts only if the text appeared, and has a full timeout of its own: 5 s can
  // become nearly 10 s.
  return s.waitForText(row, column, text, timeout) && s.waitForSettled(timeout);
}

std::array<int, 9> humanStonesPerColumn(const VtermSession& s) {
  // The cell as a picture reads it: bold brightens an eight-colour terminal's red.
  const char lightRed = picture_detail::hexDigit(colour::LIGHT_RED);
  std::array<int, 9> stones{};
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      const CellPos at = boardCellOnScreen(row, column);
      const ScreenPicture cell = pictureOf(s, {at.row, at.column, 1, 1});
      if (cell.text[0] == "█" && cell.fg[0][0] == lightRed) ++stones[column];
    }
  }
  return stones;
}

int humanStones(const VtermSession& s) {
  const std::array<int, 9> stones = humanStonesPerColumn(s);
  // Index 0 is never counted up, so summing all nine entries gives columns 1 to 8.
  return std::accumulate(stones.begin(), stones.end(), 0);
}

::testing::AssertionResult terminalGivenBack(const VtermSession& s) {
  constexpr int NO_MOUSE = 0;
  std::string left;
  if (s.altScreen()) left += " the alternate screen is on;";
  if (!s.cursorVisible()) left += " the cursor is hidden;";
  if (s.mouseMode() != NO_MOUSE) left += " mouse mode " + std::to_string(s.mouseMode()) + " is on;";
  if (s.bracketedPaste()) left += " bracketed paste is on;";
  if (!s.flowControl()) left += " flow control is off;";
  if (!s.echoes()) left += " echo is off;";
  if (left.empty()) return ::testing::AssertionSuccess();
  // Each entry ends in a semicolon; this drops the last one.
  left.pop_back();
  return ::testing::AssertionFailure() << "the terminal is not given back:" << left;
}

}  // namespace gooibak::testing
