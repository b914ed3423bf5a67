#pragma once
// The real program in a pseudo-terminal, brought to the human's first turn: the human
// begins and the board stands, with nothing left to draw.

#include <chrono>
#include <cstdio>

#include "support/vterm_session.h"

namespace gooibak::bench {

inline bool reachFirstTurn(testing::VtermSession& s, const char* who) {
  using std::chrono::milliseconds;
  if (!s.waitForText(25, 25, "Wil jij beginnen ?", milliseconds(30000))) {
    std::fprintf(stderr, "%s: no question who begins\n%s\n", who, s.screenText().c_str());
    return false;
  }
  s.sendKeys("j");
  if (!s.waitForText(23, 8, "╚═════╧", milliseconds(5000))) {
    std::fprintf(stderr, "%s: no board screen\n%s\n", who, s.screenText().c_str());
    return false;
  }
  s.drain(milliseconds(500));
  return true;
}

}  // namespace gooibak::bench
