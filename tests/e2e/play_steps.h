#pragma once
// Steps of a game on the real program that several end-to-end tests take: to the first
// column question, and from any question to the end with the terminal given back.

#include <gtest/gtest.h>

#include "game_timing.h"
#include "support/vterm_checks.h"
#include "support/vterm_session.h"

namespace gooibak::testing {

// Past the title and "j": the first column question of a game the human begins.
inline bool atFirstColumnQuestion(VtermSession& s) {
  if (!settledOn(s, 25, 25, "Wil jij beginnen ? ", FIRST_QUESTION)) return false;
  s.sendKeys("j");
  return settledOn(s, 12, 59, "Beurt: 1", STEP);
}

// Ends the game with "e" and "n" and checks the terminal is given back whole.
inline void endAndExpectRestored(VtermSession& s) {
  s.sendKeys("e");
  ASSERT_TRUE(settledOn(s, 6, 23, "Nog een keer ? ", STEP)) << s.screenText();
  s.sendKeys("n");
  EXPECT_EQ(s.waitForExit(STEP), 0);
  EXPECT_TRUE(terminalGivenBack(s));
}

}  // namespace gooibak::testing
