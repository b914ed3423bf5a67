#include "platform/terminal/ncurses_input.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

#include "platform/program_end.h"

namespace gooibak {
namespace {

constexpr int HANGUP_STATUS = 128 + SIGHUP;
// Characters read in one go, a few milliseconds' worth: far more than any typing or
// clicking brings between two waits.
constexpr int DRAIN_SLICE = 1024;
constexpr timespec NO_WAIT{0, 0};

int bytesWaiting(int fd) {
  int n = 0;
  if (ioctl(fd, FIONREAD, &n) != 0) return 0;
  return n;
}

}  // namespace

void NcursesInput::waitUntil(std::optional<TimePoint> deadline) {
  if (!terminal_.isOpen()) {
    // Before the terminal is ours (the calibration) only the clock and signals count;
    // what is typed meanwhile waits, unseen.
    terminal_.holdEcho();
    sleepUntil(deadline, waitMask_);
    return;
  }
  Drained drained = drainInput();
  if (drained.delivered) return;
  TerminalOutput& output = terminal_.output();
  for (;;) {
    // A poll that finds input ready lets no waiting signal in, and a long reply keeps the
    // input ready: signals are taken in first, in a poll of their own.
    if (ppoll(nullptr, 0, &NO_WAIT, &waitMask_) < 0 && errno == EINTR) handleSignals(takeRecordedSignals());
    std::optional<timespec> left;
    if (deadline && !(left = timeLeft(*deadline))) return;
    // A blink the terminal cannot show itself is drawn on a clock of its own.
    terminal_.redrawIfDue();
    const std::optional<TimePoint> redraw = terminal_.nextRedrawAt();
    const bool redrawFirst = redraw && (!deadline || *redraw < *deadline);
    if (redrawFirst) left = timeLeft(*redraw).value_or(NO_WAIT);
    // Output that the terminal has not taken yet goes out as it makes room, in this
    // same wait, so that a terminal that stops reading never keeps a signal waiting.
    // With input left over (in curses' own buffer too, which poll cannot see) the wait
    // only takes in signals and room for output.
    const bool sending = output.pending() > 0;
    pollfd fds[2] = {{terminal_.inputFd(), POLLIN, 0}, {sending ? output.terminalFd() : -1, POLLOUT, 0}};
    const int ready = ppoll(fds, 2, drained.cutShort ? &NO_WAIT : left ? &*left : nullptr, &waitMask_);
    if (ready < 0) {
      if (errno != EINTR) throw ProgramEnd{HANGUP_STATUS};
      handleSignals(takeRecordedSignals());
      continue;
    }
    if (fds[1].revents != 0) {
      if (!output.sendSome()) throw ProgramEnd{HANGUP_STATUS};
      terminal_.outputMoved();
    }
    if (fds[0].revents == 0) {
      if (ready == 0 && !drained.cutShort && !redrawFirst) return;
      if (drained.cutShort && (drained = drainInput()).delivered) return;
      continue;
    }
    // Readable with not a byte to read: the input has ended (or the terminal is gone).
    // What came before the end is still handed on first.
    const bool ended =
        (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 || bytesWaiting(terminal_.inputFd()) == 0;
    drained = drainInput();
    if (drained.delivered) return;
    if (ended && !drained.cutShort) throw ProgramEnd{HANGUP_STATUS};
    // Input that meant nothing to the game (a wheel turn, half of a key sequence, a
    // paste, a terminal's reply): wait on.
  }
}

NcursesInput::Drained NcursesInput::drainInput() {
  Drained drained;
  const MouseReporting reporting = terminal_.mouseReporting();
  decoder_.setMouse(reporting != MouseReporting::Off, reporting == MouseReporting::Motion);
  for (int read = 0;; ++read) {
    if (read == DRAIN_SLICE) {
      drained.cutShort = true;
      break;
    }
    wint_t ch = 0;
    const int kind = wget_wch(stdscr, &ch);
    if (kind == ERR) break;
    const TimePoint at = std::chrono::steady_clock::now();
    std::optional<InputEvent> event;
    if (kind == KEY_CODE_YES) {
      if (ch == KEY_RESIZE) {
        terminal_.resized();
        continue;
      }
      event = ch == KEY_MOUSE ? readMouse(at) : decoder_.decodedKey(at);
    } else {
      // Ctrl-C, Ctrl-\ and Ctrl-Z arrive as signals, not here.
      event = decoder_.character(static_cast<char32_t>(ch), at);
    }
    // While the window is too small the game cannot be seen: what is typed or clicked
    // then is taken and dropped, never played blind.
    if (!event || sink_ == nullptr || !terminal_.fits()) continue;
    if (event->kind == InputEvent::Kind::Pointer) {
      sink_->pointer(event->pointer);
    } else {
      sink_->key(event->key);
    }
    drained.delivered = true;
  }
  // Reading may have made curses write (its keypad switch): pass that on too.
  terminal_.output().collect();
  terminal_.output().sendSome();
  return drained;
}

std::optional<InputEvent> NcursesInput::readMouse(TimePoint at) {
  if (terminal_.mouseReporting() == MouseReporting::Off) {
    decoder_.mouseIntroducer(terminal_.mouseEncoding(), at);
    return std::nullopt;
  }
  MEVENT event{};
  if (getmouse(&event) != OK) {
    decoder_.mouseUnreadable();
    return std::nullopt;
  }
  MouseEventKind kind;
  kind.pressed = (event.bstate & BUTTON1_PRESSED) != 0;
  kind.released = (event.bstate & BUTTON1_RELEASED) != 0;
  kind.clicked = (event.bstate & (BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED)) != 0;
  return decoder_.mouse(kind, event.y, event.x, terminal_.offset(), at);
}

void NcursesInput::handleSignals(const RecordedSignals& signals) {
  if (signals.terminating != 0) throw ProgramEnd{128 + signals.terminating};
  if (signals.suspend) {
    // Leave the screen as on the way out, stop, and come back to the same picture; a
    // resize during the stop is seen on the way back.
    terminal_.leave();
    suspendProcess();
    terminal_.enter();
  } else if (signals.resize) {
    terminal_.resized();
  }
}

}  // namespace gooibak
