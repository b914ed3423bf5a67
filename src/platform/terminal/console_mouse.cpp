#include "platform/terminal/console_mouse.h"

#include <curses.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/kd.h>
#include <linux/keyboard.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#if GOOIBAK_CONSOLE_MOUSE
#include <gpm.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>

#include "platform/process/signals.h"

namespace gooibak {
namespace {

// The server's library, by the name curses loads it under: the same library, one state.
constexpr const char* SERVER_LIBRARY = "libgpm.so.2";
// What curses reads once it has read the server's events: a byte that begins no key.
constexpr char READ_ALL = 'x';
// Rounds of reading at most: the events come in one, the byte in the next.
constexpr int READ_ROUNDS = 4;

// While curses and the server's library write to the connection: a server gone meanwhile
// fails the write with EPIPE, and its SIGPIPE would end the program.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &found_);
  }
  ~PipeSignalHeld() {
    sigset_t pending;
    if (!sigismember(&found_, SIGPIPE) && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
      const timespec none{0, 0};
      sigtimedwait(&pipe_, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &found_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t found_{};
};

bool onVirtualConsole(int fd) {
  int mode = 0;
  return ioctl(fd, KDGETMODE, &mode) == 0;
}

#if GOOIBAK_CONSOLE_MOUSE
// Whether the server listens: a connection to it opens. It is closed at once, before
// anything is asked, which the server takes as a client gone.
bool serverAnswers() {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  constexpr std::string_view path = GPM_NODE_CTL;
  static_assert(path.size() < sizeof address.sun_path);
  std::copy(path.begin(), path.end(), address.sun_path);
  const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answers;
}
#else
// Built without the server's header: nothing to ask of a server.
bool serverAnswers() { return false; }
#endif

// Curses takes the console's mouse server where this names the terminal type. Its own
// rule, any type with "linux" in it, would take the server on a pseudo-terminal as well,
// where the terminal sends mouse reports of its own (PuTTY) and the server is of no use.
void tellCursesToTakeServer(bool take) {
  const char* type = std::getenv("TERM");
  setenv("NCURSES_GPM_TERMS", take && type != nullptr ? type : "", 1);
}

WINDOW* padOf(void* window) { return static_cast<WINDOW*>(window); }

// What an event curses read says of the left button; none for another button's.
std::optional<MouseEventKind> kindOf(mmask_t bits) {
  MouseEventKind kind;
  kind.pressed = (bits & BUTTON1_PRESSED) != 0;
  kind.released = (bits & BUTTON1_RELEASED) != 0;
  kind.clicked = (bits & (BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED)) != 0;
  if (kind.pressed || kind.released || kind.clicked || (bits & REPORT_MOUSE_POSITION) != 0) return kind;
  return std::nullopt;
}

}  // namespace

ConsoleMouse::~ConsoleMouse() { closeCursesInput(); }

ConsoleMouse::Place ConsoleMouse::look(int terminalFd) {
  if (!onVirtualConsole(terminalFd)) {
    tellCursesToTakeServer(false);
    return Place::NoConsole;
  }
  used_ = serverAnswers() && loadLibrary();
  tellCursesToTakeServer(used_);
  return used_ ? Place::ConsoleWithServer : Place::ConsoleWithoutServer;
}

bool ConsoleMouse::loadLibrary() {
  // Loaded for good: what it keeps (the console's name) and any handler of its that was
  // left in place stay valid to the end, whenever curses lets go of it.
  if (library_ == nullptr) library_ = dlopen(SERVER_LIBRARY, RTLD_NOW | RTLD_NODELETE);
  if (library_ == nullptr) return false;
  open_ = reinterpret_cast<decltype(open_)>(dlsym(library_, "Gpm_Open"));
  close_ = reinterpret_cast<decltype(close_)>(dlsym(library_, "Gpm_Close"));
  serverFd_ = static_cast<const int*>(dlsym(library_, "gpm_fd"));
  return open_ != nullptr && close_ != nullptr && serverFd_ != nullptr;
}

std::FILE* ConsoleMouse::openCursesInput() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  std::FILE* input = fdopen(ends[0], "r");
  if (input == nullptr) {
    const int error = errno;
    close(ends[0]);
    close(ends[1]);
    errno = error;
    return nullptr;
  }
  fcntl(ends[1], F_SETFL, O_NONBLOCK);
  cursesFeed_ = ends[1];
  return input;
}

void ConsoleMouse::dropScreen() {
  if (reader_ != nullptr) delwin(padOf(reader_));
  reader_ = nullptr;
}

void ConsoleMouse::closeCursesInput() {
  if (cursesFeed_ >= 0) close(cursesFeed_);
  cursesFeed_ = -1;
}

void ConsoleMouse::switchCurses(const std::function<void()>& cursesSwitch, bool motion) {
  if (!used_) {
    cursesSwitch();
    return;
  }
  const PipeSignalHeld held;
  withdrawMotion();
  cursesSwitch();
  if (motion) askForMotion();
  reclaimSignalHandlers();
}

// Every movement and drag, with the presses and releases curses asks for. The rest stays
// the server's, as curses leaves it: the other events, and all with Shift held (its
// selection). While a client takes the movements the server draws no pointer of its own.
void ConsoleMouse::askForMotion() {
#if GOOIBAK_CONSOLE_MOUSE
  if (motionAsked_ || fd() < 0) return;
  Gpm_Connect request{};
  request.eventMask = GPM_MOVE | GPM_DRAG | GPM_DOWN | GPM_UP;
  request.defaultMask = static_cast<unsigned short>(~(request.eventMask | GPM_HARD));
  request.minMod = 0;
  request.maxMod = static_cast<unsigned short>(~((1U << KG_SHIFT) | (1U << KG_SHIFTL) | (1U << KG_SHIFTR)));
  motionAsked_ = open_(&request, 0) >= 0;
#endif
}

// Takes the request off again: the library sends the server curses' own once more.
void ConsoleMouse::withdrawMotion() {
  if (!motionAsked_) return;
  motionAsked_ = false;
  if (!ended_) close_();
}

int ConsoleMouse::fd() const {
  if (!used_ || ended_ || serverFd_ == nullptr) return -1;
  return *serverFd_ >= 0 ? *serverFd_ : -1;
}

// Curses gives out what it queued in one read newest first up to ncurses 6.4, oldest
// first since. Two events of our own, queued and taken back, tell which.
bool ConsoleMouse::cursesQueuesOldestFirst() {
  if (queueOrder_ < 0) {
    MEVENT first{};
    first.bstate = BUTTON1_RELEASED;
    MEVENT second = first;
    second.x = 1;
    ungetmouse(&first);
    ungetmouse(&second);
    MEVENT taken{};
    queueOrder_ = getmouse(&taken) == OK && taken.x == first.x ? 1 : 0;
    while (getmouse(&taken) == OK) {
    }
    // Each queued event put a key of its own in front of the input: both are taken.
    wgetch(padOf(reader_));
    wgetch(padOf(reader_));
  }
  return queueOrder_ == 1;
}

bool ConsoleMouse::read(std::vector<ConsoleMouseEvent>& out) {
  if (fd() < 0) return !ended_;
  if (reader_ == nullptr) {
    WINDOW* pad = newpad(1, 1);
    if (pad == nullptr) return true;
    // As the screen's own window has it: reading through one without would switch the
    // terminal's keypad off.
    keypad(pad, TRUE);
    nodelay(pad, TRUE);
    reader_ = pad;
  }
  const PipeSignalHeld held;
  const bool oldestFirst = cursesQueuesOldestFirst();
  // Curses reads the connection before its input, and goes on reading for as long as
  // either has something: the byte behind the events ends its reading once they are all
  // read, also after one it does not report (another button), which would otherwise keep
  // it waiting for more.
  if (write(cursesFeed_, &READ_ALL, 1) != 1) return true;
  for (int round = 0; round < READ_ROUNDS; ++round) {
    const int got = wgetch(padOf(reader_));
    if (got != KEY_MOUSE) break;  // the byte, or nothing left
    std::vector<ConsoleMouseEvent> taken;
    MEVENT event{};
    while (getmouse(&event) == OK) {
      if (const std::optional<MouseEventKind> kind = kindOf(event.bstate)) {
        taken.push_back({*kind, event.y, event.x});
      }
    }
    if (!oldestFirst) std::reverse(taken.begin(), taken.end());
    out.insert(out.end(), taken.begin(), taken.end());
  }
  // Where the server has gone, the library has closed its side and put its handlers back.
  reclaimSignalHandlers();
  pollfd connection{fd(), POLLIN, 0};
  if (connection.fd < 0 || (poll(&connection, 1, 0) > 0 && (connection.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)) {
    ended_ = true;
    motionAsked_ = false;
    return false;
  }
  return true;
}

}  // namespace gooibak
