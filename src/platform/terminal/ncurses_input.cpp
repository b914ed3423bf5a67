#include "platform/terminal/ncurses_input.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>

#include "platform/exit_status.h"
#include "platform/program_end.h"

namespace gooibak {
namespace {

// Bytes read in one go, and at most in one wait before the deadline and the signals are
// looked at again: far more than any typing or clicking brings between two waits, a few
// milliseconds' worth of a long reply.
constexpr std::size_t READ_SIZE = 4096;
constexpr std::size_t DRAIN_SLICE = 4 * READ_SIZE;
constexpr timespec NO_WAIT{0, 0};

}  // namespace

NcursesInput::NcursesInput(NcursesTerminal& terminal, const sigset_t& waitMask)
    : terminal_(terminal),
      waitMask_(waitMask),
      parser_([&terminal](std::string_view sequence) { return terminal.namesKey(sequence); }) {}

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
    // What came before the end of the input has been handed on first.
    if (drained.ended) throw ProgramEnd{exit_status::HANG_UP};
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
    // With input left over the wait only takes in signals and room for output.
    const bool sending = output.pending() > 0;
    std::array<pollfd, 3> fds{{{terminal_.inputFd(), POLLIN, 0},
                               {sending ? output.terminalFd() : -1, POLLOUT, 0},
                               {terminal_.consoleMouseFd(), POLLIN, 0}}};
    const int ready = ppoll(fds.data(), fds.size(), drained.cutShort ? &NO_WAIT : left ? &*left : nullptr, &waitMask_);
    if (ready < 0) {
      if (errno != EINTR) throw ProgramEnd{exit_status::HANG_UP};
      handleSignals(takeRecordedSignals());
      continue;
    }
    if (fds[1].revents != 0) {
      if (!output.sendSome()) throw ProgramEnd{exit_status::HANG_UP};
      terminal_.outputMoved();
    }
    const bool clicked = fds[2].revents != 0 && drainConsoleMouse();
    if (fds[0].revents == 0) {
      if (clicked || (ready == 0 && !drained.cutShort && !redrawFirst)) return;  // a click, or the deadline
      drained.cutShort = false;
      continue;
    }
    drained = drainInput();
    if (drained.delivered || clicked) return;
    // Input that meant nothing to the game (a wheel turn, part of a key sequence, a
    // paste, a terminal's reply): wait on.
  }
}

void NcursesInput::prepareParser() {
  const MouseReporting reporting = terminal_.mouseReporting();
  parser_.setMouse(reporting != MouseReporting::Off, reporting == MouseReporting::Motion);
  parser_.setScreenOffset(terminal_.offset());
  parser_.setUtf8(terminal_.readsUtf8());
}

bool NcursesInput::drainConsoleMouse() {
  prepareParser();
  consoleEvents_.clear();
  if (!terminal_.readConsoleMouse(consoleEvents_)) parser_.mouseUnreadable();
  events_.clear();
  for (const ConsoleMouseEvent& event : consoleEvents_) {
    if (const std::optional<InputEvent> decoded = parser_.decodedMouse(event.kind, event.row, event.column)) {
      events_.push_back(*decoded);
    }
  }
  return deliver();
}

NcursesInput::Drained NcursesInput::drainInput() {
  Drained drained;
  prepareParser();
  std::array<std::uint8_t, READ_SIZE> buffer{};
  for (std::size_t read = 0;;) {
    if (read >= DRAIN_SLICE) {
      drained.cutShort = true;
      break;
    }
    // Read only what has come: a read of the terminal would otherwise wait for a byte.
    pollfd fd{terminal_.inputFd(), POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0) break;
    if ((fd.revents & POLLIN) == 0) {
      drained.ended = (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
      break;
    }
    const ssize_t got = ::read(terminal_.inputFd(), buffer.data(), buffer.size());
    if (got <= 0) {
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      drained.ended = true;  // the end of the input, or the terminal gone (EIO)
      break;
    }
    read += static_cast<std::size_t>(got);
    events_.clear();
    parser_.feed(std::span(buffer.data(), static_cast<std::size_t>(got)), std::chrono::steady_clock::now(), events_);
    if (deliver()) drained.delivered = true;
  }
  return drained;
}

bool NcursesInput::deliver() {
  bool delivered = false;
  for (const InputEvent& event : events_) {
    // While the window is too small the game cannot be seen: what is typed or clicked
    // then is taken and dropped, never played blind.
    if (sink_ == nullptr || !terminal_.fits()) continue;
    if (event.kind == InputEvent::Kind::Pointer) {
      sink_->pointer(event.pointer);
    } else {
      sink_->key(event.key);
    }
    delivered = true;
  }
  return delivered;
}

void NcursesInput::handleSignals(const RecordedSignals& signals) {
  if (signals.terminating != 0) throw ProgramEnd{exit_status::signalled(signals.terminating)};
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
