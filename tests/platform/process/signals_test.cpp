// The signal record: signals that come before the program next looks are all kept.
#include "platform/process/signals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

namespace gooibak {
namespace {

// Lets each signal in on its own, in the order given, as when they come one after the
// other while the program is busy drawing: every handler runs before it looks. (Let in
// together, pending signals would reach the handler lowest number first.)
RecordedSignals afterRaising(const std::vector<int>& signals) {
  for (const int sig : signals) {
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    raise(sig);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    pthread_sigmask(SIG_BLOCK, &one, nullptr);
  }
  return takeRecordedSignals();
}

TEST(Signals, NoneOverwritesAnother) {
  takeOverSignals();
  struct Case {
    const char* name;
    std::vector<int> raised;
    int terminating;
    bool suspend, resize;
  } cases[] = {
      {"suspend and resize", {SIGTSTP, SIGWINCH}, 0, true, true},
      {"a terminating one among them", {SIGTSTP, SIGTERM, SIGWINCH}, SIGTERM, true, true},
      {"two terminating ones: the first stays, the higher number first", {SIGTERM, SIGHUP}, SIGTERM, false, false},
      {"two terminating ones: the first stays, the lower number first", {SIGHUP, SIGINT}, SIGHUP, false, false},
      {"a terminating one after a resize", {SIGWINCH, SIGWINCH, SIGQUIT}, SIGQUIT, false, true},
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
