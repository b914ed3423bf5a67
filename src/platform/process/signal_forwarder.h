#pragma once
// For a wait that a signal handler cannot end (SDL's): the signals our handlers would
// record are taken instead by a thread of its own (sigwait), as they come, and each is
// handed to `deliver` on that thread. They stay blocked in every thread.

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace gooibak {

class SignalForwarder {
 public:
  // Taken are the signals blocked now and not let through by `waitMask` (the mask
  // takeOverSignals returned).
  SignalForwarder(const sigset_t& waitMask, std::function<void(int)> deliver);
  ~SignalForwarder() { stop(); }
  SignalForwarder(const SignalForwarder&) = delete;
  SignalForwarder& operator=(const SignalForwarder&) = delete;

  // Stops the thread and waits for it; later calls do nothing. A signal that it takes
  // while it stops is not delivered but handed on: pending for the process again, for
  // the program's own next look (takePendingTerminatingSignal, a wait).
  void stop();

 private:
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// A terminating signal that waits, blocked, for a look that will not come any more (the
// program is ending): taken, 0 when there is none.
int takePendingTerminatingSignal();

}  // namespace gooibak
