// The signal record: signals that come before the program next looks are all kept.
#include "platform/process/signals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace gooibak {
namespace {

// Raises the signals while they are blocked, then lets them all in at once, as when they
// come while the program is busy drawing: every handler runs before it looks.
RecordedSignals afterRaising(std::initializer_list<int> signals) {
  sigset_t all;
  sigemptyset(&all);
  for (const int sig : signals) {
    sigaddset(&all, sig);
    raise(sig);
  }
  pthread_sigmask(SIG_UNBLOCK, &all, nullptr);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  return takeRecordedSignals();
}

TEST(Signals, NoneOverwritesAnother) {
  takeOverSignals();
  struct Case {
    const char* name;
    std::initializer_list<int> raised;
    int terminating;
    bool suspend, resize;
  } cases[] = {
      {"suspend and resize", {SIGTSTP, SIGWINCH}, 0, true, true},
      {"resize and suspend", {SIGWINCH, SIGTSTP}, 0, true, true},
      {"a terminating one among them", {SIGTSTP, SIGTERM, SIGWINCH}, SIGTERM, true, true},
      {"two terminating ones: the first of them stays", {SIGHUP, SIGINT}, SIGHUP, false, false},
      {"nothing", {}, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordedSignals taken = afterRaising(c.raised);
    EXPECT_EQ(taken.terminating, c.terminating);
    EXPECT_EQ(taken.suspend, c.suspend);
    EXPECT_EQ(taken.resize, c.resize);
    EXPECT_FALSE(takeRecordedSignals().any()) << "taken once, then forgotten";
  }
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
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  const timespec none{0, 0};
  EXPECT_EQ(sigtimedwait(&term, nullptr, &none), SIGTERM);
  const std::lock_guard lock(mutex);
  EXPECT_EQ(handed.size(), 6u) << "nothing handed over after its end, not even its own wake";
}

}  // namespace
}  // namespace gooibak
