#pragma once
// Steps of a game on the real program that several end-to-end tests take: reaching the
// first column question, counting the human's stones, checking the terminal given back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_timing.h"
#include "support/vterm_session.h"

namespace gooibak::testing {

inline bool settledOn(VtermSession& s, int row, int column, const std::string& text, VtermSession::Duration timeout) {
  return s.waitForText(row, column, text, timeout) && s.waitForSettled(timeout);
}

// Past the title and "j": the first column question of a game the human begins.
inline bool atFirstColumnQuestion(VtermSession& s) {
  if (!settledOn(s, 25, 25, "Wil jij beginnen ? ", FIRST_QUESTION)) return false;
  s.sendKeys("j");
  return settledOn(s, 12, 59, "Beurt: 1", STEP);
}

// The human's stones on the board, per column 1..8 (index 0 unused).
inline std::vector<int> humanStonesPerColumn(const VtermSession& s) {
  std::vector<int> stones(9, 0);
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      const VtermCell cell = s.cell(24 - 2 * row, 6 * column + 3);
      // Light red, or red made bright by bold where the terminal has eight colours.
      if (cell.ch == FULL_BLOCK && cell.fg % 8 == LIGHT_RED % 8) ++stones[column];
    }
  }
  return stones;
}

inline int humanStones(const VtermSession& s) {
  int total = 0;
  for (const int n : humanStonesPerColumn(s)) total += n;
  return total;
}

// The terminal as the program found it: normal screen, cursor shown, no mouse reports,
// no bracketed paste, flow control back.
inline void expectGivenBack(const VtermSession& s) {
  constexpr int NO_MOUSE = 0;
  EXPECT_FALSE(s.altScreen());
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_EQ(s.mouseMode(), NO_MOUSE);
  EXPECT_FALSE(s.bracketedPaste());
  EXPECT_TRUE(s.flowControl());
}

// Ends the game with "e" and "n" and checks the terminal is given back whole.
inline void endAndExpectRestored(VtermSession& s) {
  s.sendKeys("e");
  ASSERT_TRUE(settledOn(s, 6, 23, "Nog een keer ? ", STEP)) << s.screenText();
  s.sendKeys("n");
  EXPECT_EQ(s.waitForExit(STEP), 0);
  expectGivenBack(s);
}

}  // namespace gooibak::testing
