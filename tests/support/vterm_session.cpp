#include "support/vterm_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "support/child_environment.h"
#include "support/colour_space_field.h"
#include "support/utf8.h"

namespace gooibak::testing {
namespace {

using Clock = std::chrono::steady_clock;

int colourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // a direct RGB colour: the game never sends one
}

// Latin-1 text as UTF-8; the C1 controls stay as they are.
std::string fromLatin1(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xA0) {
      appendUtf8(text, byte);
    } else {
      text += c;
    }
  }
  return text;
}

void writeAll(int fd, const char* bytes, std::size_t len) {
  while (len > 0) {
    const ssize_t n = write(fd, bytes, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the child has gone; nothing to deliver to
    bytes += n;
    len -= static_cast<std::size_t>(n);
  }
}

// What the child gets, made whole before the fork (see child_environment.h).
struct ChildStart {
  explicit ChildStart(const VtermOptions& options, const std::string& program)
      : environment(settings(options), removed(options)),
        argv([&] {
          std::vector<std::string> all{program};
          all.insert(all.end(), options.args.begin(), options.args.end());
          return all;
        }()),
        args(childArguments(argv)) {}
  static std::vector<std::string> removed(const VtermOptions& options) {
    // No inherited size override, colours or locale of the test's, nor konsole's name where
    // the tests run in it: a test that needs one names it.
    std::vector<std::string> names{"LINES",   "COLUMNS", "NO_COLOR", "COLORTERM", "GOOIBAK_RESIZE",
                                   "LC_ALL",  "LC_CTYPE", "LANG",    "LOCPATH", "KONSOLE_VERSION",
                                   "KONSOLE_DBUS_SESSION", "KONSOLE_DBUS_SERVICE", "KONSOLE_DBUS_WINDOW",
                                   "KONSOLE_PROFILE_NAME"};
    names.insert(names.end(), options.unsetEnv.begin(), options.unsetEnv.end());
    return names;
  }
  static ChildEnvironment::Changes settings(const VtermOptions& options) {
    // Not a console: no GPM, which curses looks for under TERM=linux (its library keeps a
    // few bytes to the end where none answers). The theme's sixteen indices, as most tests
    // read them; colour tests ask for the PC's own.
    ChildEnvironment::Changes set{{"NCURSES_GPM_TERMS", ""}, {"GOOIBAK_PALETTE", "terminal"}, {"TERM", options.term}};
    for (const auto& change : options.env) {
      std::erase_if(set, [&](const auto& e) { return e.first == change.first; });
      set.push_back(change);
    }
    for (const std::string& name : options.unsetEnv) {
      std::erase_if(set, [&](const auto& e) { return e.first == name; });
    }
    return set;
  }
  ChildEnvironment environment;
  std::vector<std::string> argv;
  std::vector<char*> args;
};

[[noreturn]] void runChild(const VtermOptions& options, const ChildStart& start) {
  // A clean slate: default signal handling, nothing blocked.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
  // Nothing of the test's own beyond the three: a limit on descriptors counts the program's.
  close_range(3, ~0U, 0);
  for (const int fd : options.closedDescriptors) close(fd);
  if (!options.stderrFile.empty()) {
    const int fd = open(options.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0 && fd != STDERR_FILENO) {
      dup2(fd, STDERR_FILENO);
      close(fd);
    }
  }
  execve(start.args[0], start.args.data(), start.environment.envp());
  _exit(127);
}

}  // namespace

struct VtermSession::Impl {
  pid_t pid = -1;
  int master = -1;
  int pidFd = -1;
  bool outputEnded = false;
  std::optional<int> exitStatus;
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  VTermState* state = nullptr;
  bool altScreen = false;
  int altScreenEntries = 0;
  std::string pending;  // an escape sequence cut off at the end of a chunk
  bool cursorVisible = true;
  int mouseMode = 0;
  std::size_t bytes = 0;
  std::string received;
  bool latin1 = false;
  ColourSpaceFieldFix colourFix;
  std::string unsent;  // what sendWhileReading has not yet written
  std::size_t unsentFrom = 0;
  termios startModes{};  // the line modes the terminal was made with

  static void output(const char* s, std::size_t len, void* user) { static_cast<Impl*>(user)->send(s, len); }

  void send(const char* s, std::size_t len) {
    if (unsentFrom < unsent.size()) {
      unsent.append(s, len);
    } else {
      writeAll(master, s, len);
    }
  }

  // Writes what the terminal takes now of the bytes not yet sent.
  void sendSome() {
    const int flags = fcntl(master, F_GETFL);
    fcntl(master, F_SETFL, flags | O_NONBLOCK);
    const ssize_t n = write(master, unsent.data() + unsentFrom, std::min<std::size_t>(unsent.size() - unsentFrom, 4096));
    fcntl(master, F_SETFL, flags);
    if (n > 0) unsentFrom += static_cast<std::size_t>(n);
    if (unsentFrom == unsent.size()) {
      unsent.clear();
      unsentFrom = 0;
    }
  }

  static int setTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<Impl*>(user);
    switch (prop) {
      case VTERM_PROP_ALTSCREEN:
        if (value->boolean && !self->altScreen) ++self->altScreenEntries;
        self->altScreen = value->boolean;
        break;
      case VTERM_PROP_CURSORVISIBLE: self->cursorVisible = value->boolean; break;
      case VTERM_PROP_MOUSE: self->mouseMode = value->number; break;
      default: break;
    }
    return 1;
  }

  // Feeds whatever the child has written; waits at most until the deadline for it.
  // False when nothing more can come before the deadline.
  bool pump(Clock::time_point deadline) {
    if (outputEnded) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    const bool sending = unsentFrom < unsent.size();
    pollfd fd{master, static_cast<short>(sending ? POLLIN | POLLOUT : POLLIN), 0};
    const int ready = poll(&fd, 1, static_cast<int>(std::max<long long>(0, left.count())));
    if (ready <= 0) return false;
    if ((fd.revents & POLLOUT) != 0) {
      sendSome();
      if ((fd.revents & POLLIN) == 0) return true;
    }
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) {  // EIO: every copy of the terminal side is closed, the child has gone
      outputEnded = true;
      return false;
    }
    bytes += static_cast<std::size_t>(n);
    received.append(buffer, static_cast<std::size_t>(n));
    feed(latin1 ? fromLatin1(std::string_view(buffer, static_cast<std::size_t>(n)))
                : std::string(buffer, static_cast<std::size_t>(n)));
    return true;
  }

  // libvterm 0.1.4 acts only on the first of several private modes set in one sequence
  // (curses sends "ESC [ ? 1006 ; 1000 h"); real terminals act on all, so we split them.
  void feed(std::string_view chunk) {
    std::string in = pending + std::string(chunk);
    pending.clear();
    std::string out;
    std::size_t i = 0;
    while (i < in.size()) {
      if (in[i] != '\x1b') {
        out += in[i++];
        continue;
      }
      std::size_t k = i + 1;
      const char* prefix = "[?";
      for (int p = 0; p < 2 && k < in.size() && in[k] == prefix[p]; ++p) ++k;
      while (k < in.size() && k >= i + 3 && (std::isdigit(static_cast<unsigned char>(in[k])) || in[k] == ';')) ++k;
      if (k >= in.size()) {  // cut off: wait for the rest
        pending = in.substr(i);
        break;
      }
      const std::string_view params(in.data() + i + 3, k >= i + 3 ? k - i - 3 : 0);
      if (k >= i + 3 && (in[k] == 'h' || in[k] == 'l') && params.find(';') != std::string_view::npos) {
        std::size_t start = 0;
        while (start <= params.size()) {
          const std::size_t end = std::min(params.find(';', start), params.size());
          out += "\x1b[?";
          out += params.substr(start, end - start);
          out += in[k];
          start = end + 1;
        }
        i = k + 1;
        continue;
      }
      out += in[i++];
    }
    const std::string fixed = colourFix.rewrite(out);
    vterm_input_write(vt, fixed.data(), fixed.size());
  }

  bool reap(int options) {
    if (exitStatus) return true;
    int status = 0;
    const pid_t r = waitpid(pid, &status, options);
    if (r != pid) return false;
    if (WIFEXITED(status)) {
      exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      exitStatus = 128 + WTERMSIG(status);
    } else {
      return false;  // stopped or continued: still there
    }
    return true;
  }
};

VtermSession::VtermSession(VtermOptions options) : impl_(std::make_unique<Impl>()) {
  const std::string program = options.program.empty() ? gooibakBinary() : options.program;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  // The modes a new terminal has, made known before the child can change them.
  int probeMaster = -1, probeSlave = -1;
  if (openpty(&probeMaster, &probeSlave, nullptr, nullptr, nullptr) == 0) {
    tcgetattr(probeSlave, &impl_->startModes);
    close(probeSlave);
    close(probeMaster);
  }
  const ChildStart start(options, program);
  const pid_t pid = forkpty(&impl_->master, nullptr, &impl_->startModes, &size);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) runChild(options, start);
  impl_->pid = pid;
  impl_->pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  fcntl(impl_->master, F_SETFD, FD_CLOEXEC);

  impl_->vt = vterm_new(options.rows, options.columns);
  // libvterm's own 8-bit mode knows no Latin-1: the characters are handed on as UTF-8.
  impl_->latin1 = !options.utf8;
  vterm_set_utf8(impl_->vt, 1);
  vterm_output_set_callback(impl_->vt, &Impl::output, impl_.get());
  impl_->screen = vterm_obtain_screen(impl_->vt);
  impl_->state = vterm_obtain_state(impl_->vt);
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = &Impl::setTermProp;
    return c;
  }();
  vterm_screen_set_callbacks(impl_->screen, &callbacks, impl_.get());
  vterm_screen_enable_altscreen(impl_->screen, 1);
  vterm_screen_reset(impl_->screen, 1);
}

VtermSession::~VtermSession() {
  if (!impl_->reap(WNOHANG)) {
    kill(impl_->pid, SIGKILL);
    impl_->reap(0);
  }
  if (impl_->pidFd >= 0) close(impl_->pidFd);
  if (impl_->master >= 0) close(impl_->master);
  vterm_free(impl_->vt);
}

bool VtermSession::waitFor(const std::function<bool()>& condition, Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (!impl_->pump(deadline)) {
      if (impl_->outputEnded || Clock::now() >= deadline) return condition();
    }
  }
}

bool VtermSession::waitForText(int row, int column, std::string_view text, Duration timeout) {
  return waitFor(
      [&] {
        const std::string line = rowText(row);
        // Columns count cells, not bytes: find the byte offset of the column first.
        std::size_t offset = 0;
        for (int c = 1; c < column && offset < line.size(); ++c) {
          ++offset;
          while (offset < line.size() && (static_cast<unsigned char>(line[offset]) & 0xC0) == 0x80) ++offset;
        }
        return line.compare(offset, text.size(), text) == 0;
      },
      timeout);
}

std::optional<int> VtermSession::waitForExit(Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!impl_->reap(WNOHANG)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    // Keep reading the terminal, so the child never blocks on a full one, and wake up
    // as soon as it has ended.
    // Without a process descriptor (old kernels) the end is looked for in short steps.
    const long long wait = impl_->pidFd >= 0 ? left.count() : std::min<long long>(left.count(), 10);
    pollfd fds[2] = {{impl_->outputEnded ? -1 : impl_->master, POLLIN, 0}, {impl_->pidFd, POLLIN, 0}};
    const int ready = poll(fds, 2, static_cast<int>(wait));
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) impl_->pump(Clock::now());
  }
  // Whatever was still in the pipe belongs to the last picture.
  while (impl_->pump(Clock::now())) {
  }
  return impl_->exitStatus;
}

void VtermSession::drain(Duration duration) {
  const auto deadline = Clock::now() + duration;
  while (Clock::now() < deadline) {
    if (!impl_->pump(deadline) && impl_->outputEnded) return;
  }
}

namespace {

// The scheduler state of a process's main thread ('S' asleep, 'R' running, ...).
char threadState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');  // the command name may hold anything
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

}  // namespace

bool VtermSession::waitForSettled(Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  // Asleep first, then nothing to read: a picture finished before the sleep has all
  // been read by then. Twice in a row, so that a wake-up in between is seen.
  int quietChecks = 0;
  while (quietChecks < 2) {
    if (impl_->outputEnded) return false;
    if (Clock::now() >= deadline) return false;
    const bool asleep = threadState(impl_->pid) == 'S';
    const auto step = std::min(deadline, Clock::now() + std::chrono::milliseconds(10));
    if (impl_->pump(step)) {
      quietChecks = 0;
      continue;
    }
    quietChecks = asleep ? quietChecks + 1 : 0;
  }
  return true;
}

VtermCell VtermSession::cell(int row, int column) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(impl_->screen, VTermPos{row - 1, column - 1}, &c);
  VtermCell cell;
  cell.ch = c.chars[0];
  cell.fg = colourIndex(c.fg, true);
  cell.bg = colourIndex(c.bg, false);
  cell.bold = c.attrs.bold != 0;
  cell.blink = c.attrs.blink != 0;
  cell.reverse = c.attrs.reverse != 0;
  return cell;
}

std::string VtermSession::rowText(int row) const {
  int rows = 0, columns = 0;
  vterm_get_size(impl_->vt, &rows, &columns);
  std::string text;
  for (int column = 1; column <= columns; ++column) {
    const char32_t ch = cell(row, column).ch;
    appendUtf8(text, ch == 0 ? U' ' : ch);
  }
  return text;
}

std::string VtermSession::screenText() const {
  int rows = 0, columns = 0;
  vterm_get_size(impl_->vt, &rows, &columns);
  std::string text;
  for (int row = 1; row <= rows; ++row) {
    if (row > 1) text += '\n';
    text += rowText(row);
  }
  return text;
}

bool VtermSession::altScreen() const { return impl_->altScreen; }
int VtermSession::altScreenEntries() const { return impl_->altScreenEntries; }
bool VtermSession::cursorVisible() const { return impl_->cursorVisible; }
int VtermSession::mouseMode() const { return impl_->mouseMode; }

std::pair<int, int> VtermSession::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(impl_->state, &pos);
  return {pos.row + 1, pos.col + 1};
}

void VtermSession::sendKeys(std::string_view bytes) {
  while (!allSent() && !impl_->outputEnded) impl_->pump(Clock::now() + std::chrono::seconds(1));
  writeAll(impl_->master, bytes.data(), bytes.size());
}

void VtermSession::sendWhileReading(std::string_view bytes) { impl_->unsent.append(bytes); }

std::size_t VtermSession::bytesUnsent() const { return impl_->unsent.size() - impl_->unsentFrom; }

// libvterm reports clicks even with no mouse mode on; a real terminal does not.
void VtermSession::mouseMove(int row, int column) {
  if (impl_->mouseMode != 0) vterm_mouse_move(impl_->vt, row - 1, column - 1, VTERM_MOD_NONE);
}

void VtermSession::mouseButton(int button, bool pressed) {
  if (impl_->mouseMode != 0) vterm_mouse_button(impl_->vt, button, pressed, VTERM_MOD_NONE);
}

void VtermSession::resize(int rows, int columns) {
  vterm_set_size(impl_->vt, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(impl_->master, TIOCSWINSZ, &size);  // the kernel tells the child with SIGWINCH
}

void VtermSession::signal(int sig) { kill(impl_->pid, sig); }

void VtermSession::hangUp() {
  if (impl_->master < 0) return;
  close(impl_->master);
  impl_->master = -1;
  impl_->outputEnded = true;
}

bool VtermSession::bracketedPaste() const {
  // libvterm keeps the mode to itself; it shows in whether a paste start sends a marker.
  std::string sent;
  vterm_output_set_callback(
      impl_->vt, [](const char* s, std::size_t len, void* user) { static_cast<std::string*>(user)->append(s, len); },
      &sent);
  vterm_keyboard_start_paste(impl_->vt);
  vterm_keyboard_end_paste(impl_->vt);
  vterm_output_set_callback(impl_->vt, &Impl::output, impl_.get());
  return !sent.empty();
}

bool VtermSession::flowControl() const {
  termios modes{};
  return impl_->master >= 0 && tcgetattr(impl_->master, &modes) == 0 && (modes.c_iflag & IXON) != 0;
}

bool VtermSession::lineModesAsFound() const {
  termios modes{};
  if (impl_->master < 0 || tcgetattr(impl_->master, &modes) != 0) return false;
  const termios& start = impl_->startModes;
  return modes.c_iflag == start.c_iflag && modes.c_oflag == start.c_oflag && modes.c_cflag == start.c_cflag &&
         modes.c_lflag == start.c_lflag && std::equal(std::begin(modes.c_cc), std::end(modes.c_cc), std::begin(start.c_cc));
}

bool VtermSession::echoes() const {
  termios modes{};
  return impl_->master >= 0 && tcgetattr(impl_->master, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
}

void VtermSession::paste(std::string_view text) {
  vterm_keyboard_start_paste(impl_->vt);
  sendKeys(text);
  vterm_keyboard_end_paste(impl_->vt);
}

std::optional<int> VtermSession::waitForExitUnread(Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!impl_->reap(WNOHANG)) {
    if (Clock::now() >= deadline) return std::nullopt;
    pollfd fd{impl_->pidFd, POLLIN, 0};
    poll(&fd, 1, impl_->pidFd >= 0 ? 50 : 10);
  }
  return impl_->exitStatus;
}

pid_t VtermSession::pid() const { return impl_->pid; }

std::size_t VtermSession::bytesReceived() const { return impl_->bytes; }

const std::string& VtermSession::received() const { return impl_->received; }

bool VtermSession::hasWritten() const {
  int waiting = 0;
  return impl_->bytes > 0 || (impl_->master >= 0 && ioctl(impl_->master, FIONREAD, &waiting) == 0 && waiting > 0);
}

namespace {

VtermColour colourOf(const VTermColor& colour, bool foreground) {
  VtermColour seen;
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return seen;
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    seen.kind = VtermColour::Kind::Indexed;
    seen.index = colour.indexed.idx;
  } else {
    seen.kind = VtermColour::Kind::Direct;
    seen.r = colour.rgb.red;
    seen.g = colour.rgb.green;
    seen.b = colour.rgb.blue;
  }
  return seen;
}

}  // namespace

VtermCellColours VtermSession::cellColours(int row, int column) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(impl_->screen, VTermPos{row - 1, column - 1}, &c);
  return {colourOf(c.fg, true), colourOf(c.bg, false)};
}

std::string gooibakBinary() { return GOOIBAK_BINARY; }

}  // namespace gooibak::testing
