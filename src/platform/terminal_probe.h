#pragma once
// Looks at the terminal's description without taking the terminal over: nothing is
// written to it and its modes stay as they are.

namespace gooibak {

enum class TerminalProblem {
  None,
  NotATerminal,        // standard input or output is not a terminal
  UnknownTerm,         // TERM unset or not in the terminal database
  NoCursorAddressing,  // the terminal cannot move its cursor to a cell
};

TerminalProblem probeTerminal(int inFd, int outFd);

// Whether the terminal's description declares mouse reports (false on no terminal). The
// one place that asks: the game decides on the mouse from it.
bool terminalDeclaresMouse(int inFd, int outFd);

}  // namespace gooibak
