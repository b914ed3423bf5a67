#pragma once
// The signals the program reacts to. They are blocked everywhere except inside the one
// wait (ppoll), so a handler only ever interrupts that wait and never runs in the middle
// of drawing or in another thread.

#include <signal.h>

#include <optional>

#include "platform/clock.h"

namespace gooibak {

// Installs the recording handlers and blocks the signals in the calling thread. Call once,
// before any other thread starts, so every later thread inherits the block. Returns the
// mask to wait with: the one found, with our signals let through.
sigset_t takeOverSignals();

// The signals recorded since the last call, each once, forgotten now. None overwrites
// another: a suspend and a resize that come in one wait are both there.
struct RecordedSignals {
  int terminating = 0;  // the first terminating signal, or 0
  bool suspend = false;
  bool resize = false;
  bool any() const { return terminating != 0 || suspend || resize; }
};
RecordedSignals takeRecordedSignals();

// Puts the recording handlers back in place of any a library installed meanwhile: the
// console mouse server's library puts its own in for a stop and a resize each time a
// connection of its opens, and one that calls itself once two are open.
void reclaimSignalHandlers();

bool isTerminatingSignal(int sig);

// Stops the process as Ctrl-Z would, returning once it has been continued.
void suspendProcess();

// The time left until the deadline, for ppoll; none when it has passed.
std::optional<timespec> timeLeft(TimePoint deadline);

// Sleeps until the deadline (for ever without one), awake only to signals: a terminating
// one throws ProgramEnd, a suspend stops the process. For waits before a screen is open.
void sleepUntil(std::optional<TimePoint> deadline, const sigset_t& waitMask);

}  // namespace gooibak
