#pragma once
// The ways out that skip every destructor: exit() called inside a library (ncurses does
// so when it runs out of memory), abort() (a sanitizer's report, std::terminate, glibc on
// a broken heap) and a crash. On each of them the terminal is still given back and what
// standard error kept meanwhile is written out after it. The record is plain data that a
// signal handler may read, and the rescue uses async-signal-safe calls alone.

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace gooibak {

// How to give the terminal back without curses: the bytes that switch the game's modes
// off and the line modes found at start.
struct TerminalRescue {
  static constexpr std::size_t MAX_BYTES = 512;
  int fd = -1;
  termios modes{};
  char bytes[MAX_BYTES]{};
  std::size_t length = 0;
  // False when the bytes do not fit.
  bool setBytes(std::string_view text);
};

// Installs the handlers, once for the process (later calls do nothing): an exit handler,
// and for SIGABRT (and the crashing signals, where no sanitizer owns them) a handler that
// rescues and then lets the signal end the program as it would have. The handler runs on
// a stack of its own: where the fault is the main thread's stack used up, it says so in
// two lines that name the limit and ends the program with status 2. Call on the main
// thread, before anything that may need much of the stack (curses).
void installRescue();

// While the game is on the terminal.
void armTerminalRescue(const TerminalRescue& rescue);
void disarmTerminalRescue();

// Standard error's owner: where it keeps what descriptor 2 took while the screen was held
// (the pipe's reading end) and the original descriptor 2; -1 for neither.
void setKeptStandardError(int keptRead, int original);

// Gives the terminal back and writes out the kept standard error, at most once.
void rescueNow();

}  // namespace gooibak
