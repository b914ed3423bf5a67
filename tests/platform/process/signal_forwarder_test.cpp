// The forwarder of signals for a wait that a handler cannot end: each signal reaches the
// wait on the forwarder's thread, and none is lost as it stops.
#include "platform/process/signal_forwarder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/process/signals.h"

namespace gooibak {
namespace {

// Takes SIGTERM if it is pending for the process, without waiting.
bool takePendingTerm() {
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  const timespec none{0, 0};
  return sigtimedwait(&term, nullptr, &none) == SIGTERM;
}

// Signals sent to the process while every thread blocks them, as a window's wait does.
TEST(SignalForwarder, HandsEachSignalOverOnItsOwnThreadAndTakesNoneOnceDestroyed) {
  const sigset_t waitMask = takeOverSignals();
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::pair<int, std::thread::id>> handed;
  {
    const SignalForwarder forwarder(waitMask, [&](int sig) {
      const std::lock_guard lock(mutex);
      handed.emplace_back(sig, std::this_thread::get_id());
      arrived.notify_all();
    });
    const int sent[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH};
    for (std::size_t i = 0; i < std::size(sent); ++i) {
      SCOPED_TRACE(sent[i]);
      kill(getpid(), sent[i]);
      std::unique_lock lock(mutex);
      // A bound only for a signal that never comes; no measure of speed.
      ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(10), [&] { return handed.size() > i; }));
      EXPECT_EQ(handed[i].first, sent[i]);
      EXPECT_NE(handed[i].second, std::this_thread::get_id());
    }
  }
  EXPECT_FALSE(takeRecordedSignals().any()) << "taken by the forwarder, not by a handler";

  // Gone: a signal now stays pending for the program's own wait.
  kill(getpid(), SIGTERM);
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGTERM), 1);
  EXPECT_TRUE(takePendingTerm());
  const std::lock_guard lock(mutex);
  EXPECT_EQ(handed.size(), 6u) << "nothing handed over after its end, not even its own wake";
}

// A SIGTERM sent just before the forwarder stops, so that its thread may wake with the
// signal in hand while the stop is under way: delivered, or handed on pending for the
// program, it is never dropped with the thread.
TEST(SignalForwarder, ASignalThatComesAsItStopsIsDeliveredOrHandedOnNeverLost) {
  const sigset_t waitMask = takeOverSignals();
  constexpr int ROUNDS = 200;
  int lost = 0;
  for (int round = 0; round < ROUNDS; ++round) {
    std::atomic<int> delivered{0};
    SignalForwarder forwarder(waitMask, [&](int sig) {
      if (sig == SIGTERM) ++delivered;
    });
    kill(getpid(), SIGTERM);
    forwarder.stop();
    const bool pending = takePendingTerm();
    if (delivered.load() + (pending ? 1 : 0) != 1) ++lost;
  }
  EXPECT_EQ(lost, 0) << "of " << ROUNDS << " signals";
  EXPECT_FALSE(takeRecordedSignals().any());
}

TEST(SignalForwarder, AProgramEndingFindsATerminatingSignalThatCameTooLateForItsLastWait) {
  takeOverSignals();
  EXPECT_EQ(takePendingTerminatingSignal(), 0);
  kill(getpid(), SIGHUP);
  EXPECT_EQ(takePendingTerminatingSignal(), SIGHUP);
  EXPECT_EQ(takePendingTerminatingSignal(), 0) << "taken once";
  kill(getpid(), SIGWINCH);
  EXPECT_EQ(takePendingTerminatingSignal(), 0) << "a resize ends nothing";
  sigset_t winch;
  sigemptyset(&winch);
  sigaddset(&winch, SIGWINCH);
  const timespec none{0, 0};
  sigtimedwait(&winch, nullptr, &none);
}

}  // namespace
}  // namespace gooibak
