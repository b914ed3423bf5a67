#pragma once
// The input half of the real terminal: the program's one wait, for keys, clicks, signals,
// room on a terminal that was slow to read, and the deadline, without polling. It alone
// reads the terminal's input, a piece at a time as it comes, and hands it to the input
// parser, so that only whole keys and clicks reach the sink. Curses reads none of it; on
// the Linux console it reads the mouse server's connection, when the wait finds it ready.

#include <signal.h>

#include <cstddef>
#include <vector>

#include "platform/input.h"
#include "platform/process/signals.h"
#include "platform/terminal/input_parser.h"
#include "platform/terminal/ncurses_terminal.h"

namespace gooibak {

class NcursesInput final : public InputPump {
 public:
  // waitMask: the signal mask to wait with (see takeOverSignals).
  NcursesInput(NcursesTerminal& terminal, const sigset_t& waitMask);

  void setSink(InputSink* sink) override { sink_ = sink; }
  void waitUntil(std::optional<TimePoint> deadline) override;

 private:
  struct Drained {
    bool delivered = false;  // something reached the sink
    bool cutShort = false;   // there may be more to read
    bool ended = false;      // the input has ended, or the terminal is gone
  };
  // Reads what has arrived, a slice at most: a long terminal reply is read between the
  // program's deadlines and signals, not in place of them.
  Drained drainInput();
  // Hands on what the console's mouse server has reported; true when the sink got some.
  bool drainConsoleMouse();
  void prepareParser();
  bool deliver();
  void handleSignals(const RecordedSignals& signals);

  NcursesTerminal& terminal_;
  sigset_t waitMask_;
  InputSink* sink_ = nullptr;
  InputParser parser_;
  std::vector<InputEvent> events_;
  std::vector<ConsoleMouseEvent> consoleEvents_;
};

}  // namespace gooibak
