// gtest before Xlib: Xlib's macros (None, Bool) would break gtest's own names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/sdl_table_host.h"
#include "platform/process/stderr_owner.h"
#include "platform/sdl/host_stderr.h"
#include "platform/window/x_errors.h"
#include "support/x_display.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace gooibak {
namespace {

using testing::DisplayOptions;
using testing::VirtualDisplay;

// Each row goes straight through meaningOfXError, with no display needed. BadWindow from
// X_SendEvent is harmless with or without a game window. From other requests, BadWindow or
// BadDrawable means WindowGone when the resource equals the game's window; with window 0 the same
// BadWindow is Fatal.
TEST(XErrors, OnlyTheWakeupIsDroppedAndOnlyTheGamesOwnWindowGoneEndsItAsAClose) {
  constexpr unsigned long OWN = 0x200002;
  constexpr unsigned long OTHER = 0x400007;
  constexpr int INPUT_EXTENSION = 131;
  struct Case {
    const char* what;
    int request;
    int code;
    unsigned long resource;
    unsigned long window;  // the game's, 0 for none
    XErrorMeaning meaning;
  };
  for (const Case c : {
           Case{"the wakeup sent to a gone window", X_SendEvent, BadWindow, OWN, OWN, XErrorMeaning::Harmless},
           Case{"the wakeup after the window's end", X_SendEvent, BadWindow, OWN, 0, XErrorMeaning::Harmless},
           Case{"another error of the wakeup", X_SendEvent, BadValue, OWN, OWN, XErrorMeaning::Fatal},
           Case{"an extension's request on the gone window", INPUT_EXTENSION, BadWindow, OWN, OWN,
                XErrorMeaning::WindowGone},
           Case{"drawing on the gone window", X_PutImage, BadDrawable, OWN, OWN, XErrorMeaning::WindowGone},
           Case{"another window gone", X_MapWindow, BadWindow, OTHER, OWN, XErrorMeaning::Fatal},
           Case{"another error on the game's window", X_ChangeProperty, BadValue, OWN, OWN, XErrorMeaning::Fatal},
           Case{"a gone window while the game has none", X_MapWindow, BadWindow, OWN, 0, XErrorMeaning::Fatal},
       }) {
    EXPECT_EQ(meaningOfXError(c.request, c.code, c.resource, c.window), c.meaning) << c.what;
  }
}

struct HandlerRun {
  // The exit code, or 128 plus the number of the signal that killed the process; -1 is left when
  // the pipes could not be made, and no case expects it.
  int status = -1;
  std::string err;  // all that reached standard error
};

// A process of its own with the window's handlers on the display, holding standard error's
// silence as the sound does while its driver starts: it does `provoke` on its connection
// and ends with what that returns, unless a handler ends it first. `loseDisplay` ends the
// X server once it is connected.
HandlerRun runHoldingTheSilence(VirtualDisplay& display, const std::function<int(Display*)>& provoke,
                                bool loseDisplay = false) {
  // err carries the child's standard error, ready says that the child is connected, and go holds
  // the child back until the parent has dealt with the server.
  int err[2], ready[2], go[2];
  if (pipe(err) != 0 || pipe(ready) != 0 || pipe(go) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(err[1], STDERR_FILENO);
    for (const int fd : {err[0], err[1], ready[0], go[1]}) close(fd);
    setenv("DISPLAY", display.name().c_str(), 1);
    const auto stderrOwner = std::make_shared<StderrOwner>();
    // Still in force when provoke runs and when a handler ends the process, since _exit runs no
    // destructors; lines that reach the pipe from then on have got past the hold.
    const StderrOwner::DroppingHold dropping(*stderrOwner);
    handleXErrors(std::make_shared<HostStderr>(hostOver(stderrOwner)));
    Display* x = XOpenDisplay(display.name().c_str());
    if (x == nullptr) _exit(100);
    handleDisplayLoss();
    char byte = 1;
    if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(101);
    // _exit rather than exit: the forked copy must not run the test program's exit handlers or
    // flush output buffers it inherited.
    _exit(provoke(x));
  }
  // With err[1] left open here, the read loop below would never see the end of the pipe, as the
  // parent itself would still hold a writing end.
  for (const int fd : {err[1], ready[1], go[0]}) close(fd);
  char byte = 0;
  // Reads nothing when the child ended before it was ready, and the server is then left running.
  // Otherwise the server ends after the connection and before provoke, because the child is still
  // waiting for go.
  if (read(ready[0], &byte, 1) == 1 && loseDisplay) display.killServer();
  (void)!write(go[1], &byte, 1);
  HandlerRun run;
  char buffer[4096];
  // Drained before waitpid: a child that fills the pipe blocks in its write, and a parent already
  // waiting for its end would wait for good.
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) run.err.append(buffer, static_cast<std::size_t>(n));
  for (const int fd : {err[0], ready[0], go[1]}) close(fd);
  int raw = 0;
  waitpid(pid, &raw, 0);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return run;
}

// Never a window of this connection: the server knows no such id.
constexpr Window NO_SUCH_WINDOW = 0x7ffffff;

TEST(XErrors, EveryHandlersLinesReachStandardErrorWhileTheSoundHoldsItsSilence) {
  struct Case {
    const char* what;
    // The return value becomes the exit status, so a case whose handler should end the process
    // returns something other than the status it expects.
    std::function<int(Display*)> provoke;
    bool loseDisplay;
    int status;
    std::string err;  // a pattern; DISPLAY stands for the display's name
  };
  const std::vector<Case> cases = {
      {"an error the game cannot go on after",
       [](Display* x) {
         // Xlib only queues the request; XSync sends it and waits for the server, so the error is
         // handled before the return is reached.
         XMapWindow(x, NO_SUCH_WINDOW);
         XSync(x, False);
         return 0;
       },
       false, 1,
       "gooibak: beeldscherm 'DISPLAY' meldt een fout: 'BadWindow \\(invalid Window parameter\\)' bij verzoek 8 "
       "\\(X_MapWindow\\) op 0x7ffffff\n"
       "gooibak: display 'DISPLAY' reports an error: 'BadWindow \\(invalid Window parameter\\)' in request 8 "
       "\\(X_MapWindow\\) on 0x7ffffff; the game has ended: start it again, and should this come back, report it "
       "with these lines\n"},
      // Said once, however often SDL meets the gone window after that; the game's wait
      // ends the game.
      {"the game's window destroyed from outside",
       [](Display* x) {
         const Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 10, 10, 0, 0, 0);
         watchWindow(window);
         XDestroyWindow(x, window);
         // Request 8 on the destroyed window makes the first error, the one the expected lines
         // name. The second XDestroyWindow makes another, which must add no line.
         XMapWindow(x, window);
         XSync(x, False);
         XDestroyWindow(x, window);
         XSync(x, False);
         return watchedWindowGone() ? 0 : 3;
       },
       false, 0,
       "gooibak: het venster is van buitenaf gesloten \\('BadWindow \\(invalid Window parameter\\)' bij verzoek 8 "
       "\\(X_MapWindow\\) op 0x[0-9a-f]+\\)\n"
       "gooibak: the window was destroyed from outside the game \\('BadWindow \\(invalid Window parameter\\)' in "
       "request 8 \\(X_MapWindow\\) on 0x[0-9a-f]+\\); the game has ended, start it again to play on\n"},
      {"the display lost",
       [](Display* x) {
         XSync(x, False);
         return 0;
       },
       true, 129,
       "gooibak: verbinding met beeldscherm 'DISPLAY' verbroken\n"
       "gooibak: lost the connection to display 'DISPLAY'; the game has ended, start it again once the display is "
       "back\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualDisplay display({.manager = DisplayOptions::Manager::Absent});
    ASSERT_TRUE(display.running());
    std::string pattern = c.err;
    // Seven is the length of "DISPLAY". The search minds case, so the word 'display' in the
    // English lines stays.
    for (std::size_t at; (at = pattern.find("DISPLAY")) != std::string::npos;) pattern.replace(at, 7, display.name());
    const HandlerRun run = runHoldingTheSilence(display, c.provoke, c.loseDisplay);
    EXPECT_EQ(run.status, c.status);
    // MatchesRegex compares the whole text, so a line too many fails just as a missing one does.
    EXPECT_THAT(run.err, ::testing::MatchesRegex(pattern));
  }
}

}  // namespace
}  // namespace gooibak
