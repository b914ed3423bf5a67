#pragma once
// The input half of the real terminal: the program's one wait, for keys, clicks, signals,
// room on a terminal that was slow to read, and the deadline, without polling. What it
// reads goes through the input decoder, so that only whole keys and clicks reach the sink.

#include <signal.h>

#include "platform/input.h"
#include "platform/process/signals.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/ncurses_terminal.h"

namespace gooibak {

class NcursesInput final : public InputPump {
 public:
  // waitMask: the signal mask to wait with (see takeOverSignals).
  NcursesInput(NcursesTerminal& terminal, const sigset_t& waitMask) : terminal_(terminal), waitMask_(waitMask) {}

  void setSink(InputSink* sink) override { sink_ = sink; }
  void waitUntil(std::optional<TimePoint> deadline) override;

 private:
  struct Drained {
    bool delivered = false;  // something reached the sink
    bool cutShort = false;   // there may be more to read
  };
  // Reads what has arrived, a slice at most: a long terminal reply is read between the
  // program's deadlines and signals, not in place of them.
  Drained drainInput();
  std::optional<InputEvent> readMouse(TimePoint at);
  void handleSignals(const RecordedSignals& signals);

  NcursesTerminal& terminal_;
  sigset_t waitMask_;
  InputSink* sink_ = nullptr;
  InputDecoder decoder_;
};

}  // namespace gooibak
