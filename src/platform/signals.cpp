#include "platform/signals.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/program_end.h"

namespace gooibak {
namespace {

constexpr std::array<int, 4> TERMINATING = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 6> HANDLED = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH};

// Written by the handler, read by the wait: the only state a handler may touch.
volatile sig_atomic_t recordedSignal = 0;

extern "C" void recordSignal(int sig) {
  if (!isTerminatingSignal(recordedSignal)) recordedSignal = sig;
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

int takeRecordedSignal() {
  // Only called with the signals blocked, so the handler cannot run in between.
  const int sig = recordedSignal;
  recordedSignal = 0;
  return sig;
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

void sleepUntil(std::optional<TimePoint> deadline, const sigset_t& waitMask) {
  for (;;) {
    std::optional<timespec> left;
    if (deadline) {
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - std::chrono::steady_clock::now()).count();
      if (ns <= 0) return;
      left = timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    }
    const int slept = ppoll(nullptr, 0, left ? &*left : nullptr, &waitMask);
    if (slept == 0 || (slept < 0 && errno != EINTR)) return;
    const int sig = takeRecordedSignal();
    if (isTerminatingSignal(sig)) throw ProgramEnd{128 + sig};
    if (sig == SIGTSTP) suspendProcess();
  }
}

}  // namespace gooibak
