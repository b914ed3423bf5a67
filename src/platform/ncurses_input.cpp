// The input half of the terminal: the program's one wait, for keys, clicks, signals and
// the deadline, without polling.
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

#include "platform/ncurses_terminal.h"
#include "platform/program_end.h"
#include "platform/signals.h"

namespace gooibak {
namespace {

constexpr int HANGUP_STATUS = 128 + SIGHUP;

// The time left until the deadline, or none when it has passed.
std::optional<timespec> timeLeft(TimePoint deadline) {
  const auto left = deadline - std::chrono::steady_clock::now();
  if (left <= decltype(left)::zero()) return std::nullopt;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

int bytesWaiting() {
  int n = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &n) != 0) return 0;
  return n;
}

}  // namespace

void NcursesTerminal::waitUntil(std::optional<TimePoint> deadline) {
  if (!open_) {
    // Before the terminal is ours (the calibration) only the clock and signals count.
    for (;;) {
      std::optional<timespec> left;
      if (deadline && !(left = timeLeft(*deadline))) return;
      const int slept = ppoll(nullptr, 0, left ? &*left : nullptr, &waitMask_);
      if (slept == 0 || (slept < 0 && errno != EINTR)) return;
      const int sig = takeRecordedSignal();
      if (isTerminatingSignal(sig)) throw ProgramEnd{128 + sig};
      if (sig == SIGTSTP) suspendProcess();
    }
  }

  if (drainInput()) return;
  for (;;) {
    std::optional<timespec> left;
    if (deadline && !(left = timeLeft(*deadline))) return;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ppoll(&input, 1, left ? &*left : nullptr, &waitMask_);
    if (ready < 0) {
      if (errno != EINTR) throw ProgramEnd{HANGUP_STATUS};
      if (const int sig = takeRecordedSignal()) handleSignal(sig);
      continue;
    }
    if (ready == 0) return;
    // Readable with not a byte to read: the input has ended (or the terminal is gone).
    // What came before the end is still handed on first.
    const bool ended = (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 || bytesWaiting() == 0;
    if (drainInput()) return;
    if (ended) throw ProgramEnd{HANGUP_STATUS};
    // Input that meant nothing to the game (a wheel turn, a lone half of a key
    // sequence): wait on.
  }
}

bool NcursesTerminal::drainInput() {
  bool delivered = false;
  for (;;) {
    wint_t ch = 0;
    const int kind = wget_wch(stdscr, &ch);
    if (kind == ERR) break;
    if (kind == KEY_CODE_YES) {
      if (ch == KEY_MOUSE) {
        delivered = handleMouse() || delivered;
      } else if (ch == KEY_RESIZE) {
        repaintAfterResize();
      } else if (sink_ != nullptr) {
        sink_->key(InputSink::KEY_SPECIAL);
        delivered = true;
      }
      continue;
    }
    if (sink_ == nullptr) continue;
    // Ctrl-C, Ctrl-\ and Ctrl-Z arrive as signals, not here.
    sink_->key(ch >= 1 && ch <= 127 ? static_cast<int>(ch) : InputSink::KEY_SPECIAL);
    delivered = true;
  }
  return delivered;
}

bool NcursesTerminal::handleMouse() {
  MEVENT event{};
  // While the window is too small the board is hidden: a click there picks nothing.
  if (getmouse(&event) != OK || sink_ == nullptr || !fits()) return false;
  MouseEventKind kind;
  kind.pressed = (event.bstate & BUTTON1_PRESSED) != 0;
  kind.released = (event.bstate & BUTTON1_RELEASED) != 0;
  kind.clicked = (event.bstate & (BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED)) != 0;
  const CellPos cell = screenCellOf(event.y, event.x, fits() ? offset() : ScreenOffset{});
  sink_->pointer(pointerReportFor(kind, cell, tracker_, reporting_ == MouseReporting::Motion));
  return true;
}

void NcursesTerminal::handleSignal(int sig) {
  if (isTerminatingSignal(sig)) throw ProgramEnd{128 + sig};
  if (sig == SIGTSTP) suspend();
  // A suspend may have hidden a resize too: always look at the size again. The repaint
  // also takes the screen back after a suspend, before the mouse is switched on again.
  repaintAfterResize();
  if (sig == SIGTSTP) applyMouseMask();
}

void NcursesTerminal::repaintAfterResize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resize_term(size.ws_row, size.ws_col);
  }
  show(true);
}

void NcursesTerminal::suspend() {
  // Leave the screen as on the way out, stop, and come back to the same picture.
  if (reporting_ == MouseReporting::Motion) writeRaw("\x1b[?1003l");
  mousemask(0, nullptr);
  curs_set(1);
  endwin();
  std::fflush(stdout);
  suspendProcess();
  cursorState_ = -1;
}

}  // namespace gooibak
