#include "platform/process/signals.h"

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/exit_status.h"
#include "platform/program_end.h"

namespace gooibak {
namespace {

constexpr std::array<int, 4> TERMINATING = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 6> HANDLED = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH};

// Written by the handler, read by the wait: the only state a handler may touch. One slot
// per kind, so that no signal overwrites another.
volatile sig_atomic_t recordedTerminating = 0;
volatile sig_atomic_t recordedSuspend = 0;
volatile sig_atomic_t recordedResize = 0;

extern "C" void recordSignal(int sig) {
  if (sig == SIGTSTP) {
    recordedSuspend = 1;
  } else if (sig == SIGWINCH) {
    recordedResize = 1;
  } else if (recordedTerminating == 0) {
    recordedTerminating = sig;
  }
}

sigset_t handledSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : HANDLED) sigaddset(&set, sig);
  return set;
}

void installHandler(int sig) {
  struct sigaction action {};
  action.sa_handler = recordSignal;
  sigfillset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the wait must come back with EINTR
  sigaction(sig, &action, nullptr);
}

}  // namespace

bool isTerminatingSignal(int sig) {
  for (const int s : TERMINATING) {
    if (s == sig) return true;
  }
  return false;
}

sigset_t takeOverSignals() {
  const sigset_t handled = handledSet();
  sigset_t waitMask;
  pthread_sigmask(SIG_BLOCK, &handled, &waitMask);
  for (const int sig : HANDLED) sigdelset(&waitMask, sig);
  for (const int sig : HANDLED) installHandler(sig);
  return waitMask;
}

void reclaimSignalHandlers() {
  for (const int sig : HANDLED) installHandler(sig);
}

RecordedSignals takeRecordedSignals() {
  // Only called with the signals blocked, so the handler cannot run in between.
  RecordedSignals taken{recordedTerminating, recordedSuspend != 0, recordedResize != 0};
  recordedTerminating = 0;
  recordedSuspend = 0;
  recordedResize = 0;
  return taken;
}

void suspendProcess() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  raise(SIGTSTP);
  // The stop happens as soon as the pending signal is let through; we go on after SIGCONT.
  pthread_sigmask(SIG_UNBLOCK, &tstp, nullptr);
  pthread_sigmask(SIG_BLOCK, &tstp, nullptr);
  installHandler(SIGTSTP);
}

std::optional<timespec> timeLeft(TimePoint deadline) {
  const auto left = deadline - std::chrono::steady_clock::now();
  if (left <= decltype(left)::zero()) return std::nullopt;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

void sleepUntil(std::optional<TimePoint> deadline, const sigset_t& waitMask) {
  for (;;) {
    std::optional<timespec> left;
    if (deadline && !(left = timeLeft(*deadline))) return;
    const int slept = ppoll(nullptr, 0, left ? &*left : nullptr, &waitMask);
    if (slept == 0 || (slept < 0 && errno != EINTR)) return;
    const RecordedSignals signals = takeRecordedSignals();
    if (signals.terminating != 0) throw ProgramEnd{exit_status::signalled(signals.terminating)};
    if (signals.suspend) suspendProcess();
  }
}

}  // namespace gooibak
