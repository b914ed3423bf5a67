// The signal record: signals that come before the program next looks are all kept.
#include "platform/process/signals.h"

#include <gtest/gtest.h>
#include <unistd.h>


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

}  // namespace
}  // namespace gooibak
