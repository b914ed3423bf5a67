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

// The signal recorded since the last call and forgotten now, or 0. A terminating signal
// stays recorded in preference to a resize or a suspend.
int takeRecordedSignal();

bool isTerminatingSignal(int sig);

// Stops the process as Ctrl-Z would, returning once it has been continued.
void suspendProcess();

// Sleeps until the deadline (for ever without one), awake only to signals: a terminating
// one throws ProgramEnd, a suspend stops the process. For waits before a screen is open.
void sleepUntil(std::optional<TimePoint> deadline, const sigset_t& waitMask);

}  // namespace gooibak
