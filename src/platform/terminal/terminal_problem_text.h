#pragma once
// Why the terminal cannot be used, as the two lines of a failure at start-up: what was
// found (the streams that are no terminal, the value of TERM) and what to do instead.

#include <string>

#include "platform/terminal/terminal_probe.h"

namespace gooibak {

struct TerminalFindings {
  TerminalProblem problem = TerminalProblem::None;
  const char* term = nullptr;  // TERM as found; null when not set
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;
  int error = 0;  // errno, for SystemRefused
};

std::string problemLines(const TerminalFindings& found);

}  // namespace gooibak
