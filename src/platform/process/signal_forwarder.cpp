#include "platform/process/signal_forwarder.h"

#include <pthread.h>
#include <unistd.h>

#include "platform/process/signals.h"

namespace gooibak {
namespace {

// What wakes the forwarder to stop it: a signal it takes anyway, and one that asks for
// nothing but a look at the window's size.
constexpr int FORWARDER_WAKE = SIGWINCH;

}  // namespace

SignalForwarder::SignalForwarder(const sigset_t& waitMask, std::function<void(int)> deliver) {
  sigset_t blocked;
  pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
  sigset_t taken;
  sigemptyset(&taken);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sigismember(&blocked, sig) == 1 && sigismember(&waitMask, sig) == 0) sigaddset(&taken, sig);
  }
  sigaddset(&taken, FORWARDER_WAKE);
  // The thread starts with all it takes blocked, whatever the caller had blocked, so that
  // the wake at the end cannot be lost.
  sigset_t callers;
  pthread_sigmask(SIG_BLOCK, &taken, &callers);
  thread_ = std::thread([this, taken, deliver = std::move(deliver)] {
    pthread_setname_np(pthread_self(), "gooibak-signals");
    for (;;) {
      int sig = 0;
      if (sigwait(&taken, &sig) != 0) continue;
      if (stopping_.load()) {
        // Taken in the moment of stopping: pending for the process again, where every
        // thread blocks it, so that it waits for the program's own look. Its wake, if it
        // has not come yet, dies with the thread.
        if (sig != FORWARDER_WAKE) kill(getpid(), sig);
        return;
      }
      deliver(sig);
    }
  });
  pthread_sigmask(SIG_SETMASK, &callers, nullptr);
}

void SignalForwarder::stop() {
  if (!thread_.joinable()) return;
  stopping_.store(true);
  pthread_kill(thread_.native_handle(), FORWARDER_WAKE);
  thread_.join();
}

int takePendingTerminatingSignal() {
  sigset_t pending;
  sigpending(&pending);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!isTerminatingSignal(sig) || sigismember(&pending, sig) != 1) continue;
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    const timespec none{0, 0};
    if (sigtimedwait(&one, nullptr, &none) == sig) return sig;
  }
  const RecordedSignals recorded = takeRecordedSignals();
  return recorded.terminating;
}

}  // namespace gooibak
