#pragma once

// Looks at the terminal's description without taking the terminal over: nothing is
// written to it and its modes stay as they are.

namespace gooibak {

enum class TerminalProblem {
  None,
  NotATerminal,        // standard input or output is not a terminal
  UnknownTerm,         // TERM unset or not in the terminal database
  NoCursorAddressing,  // the terminal cannot move its cursor to a cell
  SystemRefused,       // the system gave too little: memory, descriptors (errno says)
};

// Leaves errno as the description's loading left it, for systemRefused().
TerminalProblem probeTerminal(int inFd, int outFd);

// Whether a failure with this errno means the system ran short, not that something is
// missing: a description that could not be read for want of memory or descriptors.
bool systemRefused(int error);

// Whether the terminal's description declares mouse reports (false on no terminal),
// found without taking the terminal over: the game decides on the mouse from it wherever
// the terminal is no Linux virtual console (see console_mouse.h).
bool terminalDeclaresMouse(int inFd, int outFd);

}  // namespace gooibak
