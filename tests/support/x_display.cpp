/*
 * Starts a virtual X server, if asked a window manager, and the program under test, then drives
 * and reads the program's window from outside. Input and captures are xdotool and xwd commands run
 * on the display, with their output collected through a pipe; geometry, icon and the close request
 * use short Xlib connections instead. An empty display name marks a server or manager that did not
 * come up. waitForWindow has to succeed before the other window calls, because it stores the
 * window id they use and gives the window the keyboard.
 */
#include "support/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/child_environment.h"
#include "support/vterm_session.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;

// The fixed part of the header, 25 words of four bytes. The window's name follows it, which is why
// the pixels are found through the header's own size field.
constexpr std::size_t XWD_HEADER_BYTES = 100;
constexpr std::size_t XWD_COLOUR_BYTES = 12;
constexpr std::uint32_t Z_PIXMAP = 2;
constexpr std::uint32_t LSB_FIRST = 0;
constexpr auto COMMAND_LIMIT = 20s;
constexpr auto CAPTURE_INTERVAL = 20ms;

// The cast keeps bytes above 0x7F from being sign-extended into the higher ones. The caller makes
// sure that four bytes are there from `at` on.
std::uint32_t bigEndianWord(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// Cuts one colour out of a pixel and scales it to 0..255. With mask 0xFF00, pixel 0x123456 gives
// 0x34; with a five-bit mask such as 0xF800 the largest value is 31, so 16 becomes 16 * 255 / 31 =
// 131.
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask) {
  // The search for the lowest set bit below needs a mask that has one.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const std::uint32_t max = mask >> shift;
  return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

// The test's environment with DISPLAY and `env` set, and no Wayland display: for X clients.
Environment onX(const std::string& display, const Environment& env = {}) {
  // An empty name adds no DISPLAY entry. The Wayland variable is not handled here: callers name it
  // in the list of variables to remove.
  Environment set = env;
  if (!display.empty()) set.emplace_back("DISPLAY", display);
  return set;
}

// The shell's convention: exit(3) gives 3, an end by SIGKILL (9) gives 137.
int statusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Starts argv[0], looked up on the PATH, with the given descriptors as its output; a negative one
// means /dev/null. The caller still owns both descriptors and has to reap the pid.
pid_t spawnChild(const std::vector<std::string>& argv, const Environment& env, const std::vector<std::string>& removed,
                 int outFd, int errFd) {
  // Environment and arguments are built before the fork: another thread, such as the window
  // manager's, may hold the heap's lock at that moment, and the child would then hang on its first
  // allocation.
  const ChildEnvironment environment(env, removed);
  const std::vector<char*> args = childArguments(argv);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int devNull = open("/dev/null", O_RDWR);
    // dup2 makes copies without the close-on-exec flag, so the three standard descriptors survive
    // the exec while the callers' pipe ends and files close.
    dup2(devNull, STDIN_FILENO);
    dup2(outFd >= 0 ? outFd : devNull, STDOUT_FILENO);
    dup2(errFd >= 0 ? errFd : devNull, STDERR_FILENO);
    execvpe(args[0], args.data(), environment.envp());
    // A command that cannot be run shows up as exit status 127, not as an exception. _exit skips
    // the exit handlers and stdio buffers inherited from the test.
    _exit(127);
  }
  return pid;
}

// Turns an xwd dump into rows of RGB pixels. Header fields are big-endian words by index, so field
// 4, the width, is at byte 16; the pixels follow the byte order the header names. Other formats
// and depths, and dumps cut short, give none.
std::optional<Image> parseXwd(const std::string& bytes) {
  if (bytes.size() < XWD_HEADER_BYTES) return std::nullopt;
  const auto field = [&](int index) { return bigEndianWord(bytes, static_cast<std::size_t>(index) * 4); };
  const std::uint32_t headerSize = field(0);
  const std::uint32_t format = field(2);
  const auto width = static_cast<int>(field(4));
  const auto height = static_cast<int>(field(5));
  const std::uint32_t byteOrder = field(7);
  const std::uint32_t bitsPerPixel = field(11);
  const std::uint32_t bytesPerLine = field(12);
  const std::uint32_t red = field(14), green = field(15), blue = field(16);
  const std::uint32_t colours = field(19);
  if (format != Z_PIXMAP || (bitsPerPixel != 24 && bitsPerPixel != 32)) return std::nullopt;
  // The colour map lies between header and pixels: a header of 107 bytes and 256 colours put the
  // first pixel at 107 + 256 * 12 = 3179.
  const std::size_t start = headerSize + colours * XWD_COLOUR_BYTES;
  const std::size_t pixelBytes = bitsPerPixel / 8;
  // Rows are counted by their stored length, which may include padding after the last pixel.
  if (bytes.size() < start + static_cast<std::size_t>(height) * bytesPerLine) return std::nullopt;

  Image image;
  image.width = width;
  image.height = height;
  image.pixels.reserve(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = start + static_cast<std::size_t>(y) * bytesPerLine + static_cast<std::size_t>(x) * pixelBytes;
      std::uint32_t pixel = 0;
      for (std::size_t i = 0; i < pixelBytes; ++i) {
        const std::uint32_t b = static_cast<unsigned char>(bytes[at + i]);
        // Bytes 56 34 12 00 in LSB-first order make 0x00123456; in the other order the first byte
        // gets the highest shift, 16 for three-byte pixels.
        pixel |= byteOrder == LSB_FIRST ? b << (8 * i) : b << (8 * (pixelBytes - 1 - i));
      }
      image.pixels.push_back(Rgb{channel(pixel, red), channel(pixel, green), channel(pixel, blue)});
    }
  }
  return image;
}

VirtualDisplay::VirtualDisplay(DisplayOptions options) {
  int fds[2];
  // Both ends close on exec. The server inherits just the duplicate made below, which lacks that
  // flag and is numbered from 3 up to stay clear of the standard descriptors the child replaces.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // The server writes its display number to this descriptor once it takes clients; it
  // and the arguments are made before the fork (see spawn).
  const int displayFd = fcntl(fds[1], F_DUPFD, 3);
  const std::string fdText = std::to_string(displayFd);
  const std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
  const pid_t pid = fork();
  if (pid < 0) {
    close(displayFd);
    return;
  }
  if (pid == 0) {
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Recorded before the wait, so that the destructor ends the server even when it never reports a
  // number.
  server_ = pid;
  // With the parent's write ends closed, a server that dies early gives end of file below, and the
  // wait ends at once instead of at the limit.
  close(displayFd);
  close(fds[1]);
  std::string number;
  pollfd in{fds[0], POLLIN, 0};
  const auto giveUp = std::chrono::steady_clock::now() + COMMAND_LIMIT;
  while (std::chrono::steady_clock::now() < giveUp) {
    // The short poll lets the loop look at the deadline while the server is silent. The number
    // ends at a newline: "99\n" makes the display ":99".
    if (poll(&in, 1, 200) <= 0) continue;
    char c = 0;
    if (read(fds[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) return;
  const std::string name = ":" + number;
  // The name is published once the wanted manager works. Openbox needs it earlier, since
  // startOpenbox() reads name_, so there it is taken back on failure.
  switch (options.manager) {
    case DisplayOptions::Manager::Absent: name_ = name; break;
    case DisplayOptions::Manager::Own:
      manager_.emplace(name);
      if (manager_->running()) name_ = name;
      break;
    case DisplayOptions::Manager::Openbox:
      name_ = name;
      if (!startOpenbox()) name_.clear();
      break;
  }
}

// Openbox gets a new home folder, so no settings from the user's own reach it. On failure the
// process and folder stay recorded, and the destructor clears both away.
bool VirtualDisplay::startOpenbox() {
  char home[] = "/tmp/gooibak-openbox-XXXXXX";
  if (mkdtemp(home) == nullptr) return false;
  openboxHome_ = home;
  openbox_ = spawnChild({"openbox"},
                        onX(name_, {{"HOME", openboxHome_},
                                    {"XDG_CONFIG_HOME", openboxHome_ + "/config"},
                                    {"XDG_CACHE_HOME", openboxHome_ + "/cache"},
                                    {"XDG_DATA_HOME", openboxHome_ + "/data"}}),
                        {"WAYLAND_DISPLAY"}, -1, -1);
  // It manages the screen once it names itself on the root window.
  Display* x = XOpenDisplay(name_.c_str());
  if (x == nullptr) return false;
  const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  bool up = false;
  const auto giveUp = std::chrono::steady_clock::now() + COMMAND_LIMIT;
  while (!up && std::chrono::steady_clock::now() < giveUp) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // Asking for a property that is not there also returns Success, with a count of 0; one item
    // means that the window id has been set.
    up = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left,
                            &data) == Success &&
         count == 1;
    if (data != nullptr) XFree(data);
    if (!up) std::this_thread::sleep_for(20ms);
  }
  XCloseDisplay(x);
  return up;
}

// Ends the server without warning, so its clients lose their connection. Clearing the pid tells
// the destructor that there is nothing left to stop.
void VirtualDisplay::killServer() {
  if (server_ <= 0) return;
  kill(server_, SIGKILL);
  int raw = 0;
  waitpid(server_, &raw, 0);
  server_ = -1;
}

WindowManager::WindowManager(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr || pipe2(stop_, O_CLOEXEC) != 0) return;
  x_ = x;
  // Asking for redirected requests on the root window is what makes a client the window manager; X
  // grants it to one client at a time.
  XSelectInput(x, DefaultRootWindow(x), SubstructureRedirectMask | SubstructureNotifyMask);
  // Waits until the server has handled the selection, so that a program started after this
  // constructor cannot map a window past the manager.
  XSync(x, False);
  thread_ = std::thread([this] { run(); });
}

WindowManager::~WindowManager() {
  // The byte wakes the thread from its poll. The connection is closed after the join because the
  // thread uses it up to its last step.
  if (thread_.joinable()) {
    const char stop = 1;
    (void)!write(stop_[1], &stop, 1);
    thread_.join();
  }
  if (x_ != nullptr) XCloseDisplay(static_cast<Display*>(x_));
  for (const int fd : stop_) {
    if (fd >= 0) close(fd);
  }
}

// Maps and configures windows as they ask, and switches them to full screen and back, remembering
// where each one stood. It runs on its own thread until the stop pipe has something to read.
void WindowManager::run() {
  auto* x = static_cast<Display*>(x_);
  const Atom state = XInternAtom(x, "_NET_WM_STATE", False);
  const Atom fullScreen = XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False);
  const Screen* screen = DefaultScreenOfDisplay(x);
  struct Place {
    Window window;
    XWindowAttributes before;
  };
  std::vector<Place> fullScreened;
  for (;;) {
    pollfd fds[2] = {{ConnectionNumber(x), POLLIN, 0}, {stop_[0], POLLIN, 0}};
    // Xlib may already have read events into its queue, and poll would not wake for those, so the
    // queue is asked first. The stop pipe counts once the queue is empty.
    if (XPending(x) == 0 && poll(fds, 2, -1) > 0 && fds[1].revents != 0) return;
    while (XPending(x) > 0) {
      XEvent event;
      XNextEvent(x, &event);
      if (event.type == MapRequest) {
        // A redirected request is not carried out by the server; unless it is passed on here the
        // window never shows.
        XMapWindow(x, event.xmaprequest.window);
      } else if (event.type == ConfigureRequest) {
        const XConfigureRequestEvent& request = event.xconfigurerequest;
        XWindowChanges changes{request.x, request.y, request.width, request.height, request.border_width,
                               request.above, request.detail};
        // The value mask says which of the fields the client really set; the others are ignored.
        XConfigureWindow(x, request.window, static_cast<unsigned>(request.value_mask), &changes);
      } else if (event.type == ClientMessage && event.xclient.message_type == state &&
                 static_cast<Atom>(event.xclient.data.l[1]) == fullScreen) {
        const Window window = event.xclient.window;
        const auto was = std::find_if(fullScreened.begin(), fullScreened.end(),
                                      [&](const Place& p) { return p.window == window; });
        const long action = event.xclient.data.l[0];  // 0 remove, 1 add, 2 toggle
        // The state that is wanted: a toggle on a window not in the list means full screen, a
        // second toggle means back.
        const bool full = action == 1 || (action == 2 && was == fullScreened.end());
        // A repeated request to add is ignored; otherwise the full-screen place would be saved
        // over the one to return to.
        if (full && was == fullScreened.end()) {
          Place place{window, {}};
          XGetWindowAttributes(x, window, &place.before);
          fullScreened.push_back(place);
          XMoveResizeWindow(x, window, 0, 0, static_cast<unsigned>(WidthOfScreen(screen)),
                            static_cast<unsigned>(HeightOfScreen(screen)));
          // The property is how the client learns that its window is now full screen.
          XChangeProperty(x, window, state, XA_ATOM, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&fullScreen), 1);
        } else if (!full && was != fullScreened.end()) {
          XMoveResizeWindow(x, window, was->before.x, was->before.y, static_cast<unsigned>(was->before.width),
                            static_cast<unsigned>(was->before.height));
          XDeleteProperty(x, window, state);
          // Last, because erasing invalidates `was`, which the restore above reads.
          fullScreened.erase(was);
        }
      }
    }
    XFlush(x);
  }
}

// Clients go before the server. The manager must be first of all: its connection lives in this
// process, and Xlib's default reaction to a lost connection is to end the process.
VirtualDisplay::~VirtualDisplay() {
  manager_.reset();
  if (openbox_ > 0) {
    kill(openbox_, SIGTERM);
    int raw = 0;
    waitpid(openbox_, &raw, 0);
  }
  if (!openboxHome_.empty()) std::filesystem::remove_all(openboxHome_);
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  int raw = 0;
  waitpid(server_, &raw, 0);
}

// Runs a command on this display and returns its standard output and status; its standard error is
// dropped. It blocks for as long as the command keeps its output open.
CommandResult VirtualDisplay::run(const std::vector<std::string>& argv) const {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = spawnChild(argv, onX(name_), {"WAYLAND_DISPLAY"}, out[1], -1);
  // While the parent held this end too, the read below would never see end of file.
  close(out[1]);
  CommandResult result;
  char buffer[65536];
  // Everything is read before the child is waited for: a capture is larger than a pipe holds, and
  // xwd would block on a full one and never end.
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n > 0) {
      result.out.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(out[0]);
  int raw = 0;
  waitpid(pid, &raw, 0);
  result.status = statusOf(raw);
  return result;
}

// Takes the first match of an xdotool search and gives it the keyboard: "4194305\n4194310\n"
// yields "4194305". None when the search fails or prints nothing.
std::optional<std::string> VirtualDisplay::focusVisibleWindow(const std::vector<std::string>& match) const {
  std::vector<std::string> search{"xdotool", "search", "--onlyvisible"};
  search.insert(search.end(), match.begin(), match.end());
  const CommandResult found = run(search);
  if (found.status != 0 || found.out.empty()) return std::nullopt;
  std::string window = found.out.substr(0, found.out.find('\n'));
  run({"xdotool", "windowfocus", "--sync", window});
  return window;
}

// Output goes to files, not pipes, so the child never blocks on a reader and its text can be read
// during the run as well as after it.
ChildProgram::ChildProgram(const std::vector<std::string>& argv, const Environment& env,
                           const std::vector<std::string>& removed) {
  char dir[] = "/tmp/gooibak-child-XXXXXX";
  if (mkdtemp(dir) == nullptr) throw std::runtime_error("mkdtemp failed");
  outPath_ = std::string(dir) + "/out";
  errPath_ = std::string(dir) + "/err";
  const int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  pid_ = spawnChild(argv, env, removed, out, err);
  close(out);
  close(err);
}

ChildProgram::~ChildProgram() {
  // A stored status means that the child has been reaped and its pid may belong to another
  // process, so it is killed only without one.
  if (!status_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
  }
  unlink(outPath_.c_str());
  unlink(errPath_.c_str());
  // rmdir takes only an empty folder, so both files go first. Its path is the file's up to the
  // last slash.
  rmdir(outPath_.substr(0, outPath_.rfind('/')).c_str());
}

void ChildProgram::signal(int sig) const { kill(pid_, sig); }

// The status is kept, because waitpid reports a child's end once; later calls return it at once.
// The child is looked at before the clock, so even a zero time-out checks once.
std::optional<int> ChildProgram::waitForExit(Duration timeout) {
  const auto giveUp = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    int raw = 0;
    const pid_t done = waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) {
      status_ = statusOf(raw);
      break;
    }
    if (std::chrono::steady_clock::now() >= giveUp) break;
    std::this_thread::sleep_for(10ms);
  }
  return status_;
}

// Reads the file afresh, so a running child shows what it has written so far.
std::string ChildProgram::standardError() const { return fileText(errPath_); }
std::string ChildProgram::standardOutput() const { return fileText(outPath_); }

std::vector<std::string> windowArguments(const std::vector<std::string>& options) {
  std::vector<std::string> argv = {gooibakBinary(), "-w"};
  argv.insert(argv.end(), options.begin(), options.end());
  return argv;
}

WindowedGame::WindowedGame(const VirtualDisplay& display, const std::vector<std::string>& options,
                           const Environment& env)
    : display_(display), program_(windowArguments(options), onX(display.name(), env), {"WAYLAND_DISPLAY"}) {}

// Polls until a visible window with exactly this title exists, and stores its id. The search also
// focuses it, which key() relies on.
bool WindowedGame::waitForWindow(Duration timeout) {
  const auto giveUp = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < giveUp) {
    if (auto found = display_.focusVisibleWindow({"--name", "^GOOIBAK$"})) {
      window_ = std::move(*found);
      return true;
    }
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

std::optional<Image> WindowedGame::capture() const {
  const CommandResult dump = display_.run({"xwd", "-silent", "-id", window_});
  if (dump.status != 0) return std::nullopt;
  return parseXwd(dump.out);
}

// The window's size without its frame, and its place on the screen. None when the window or
// display cannot be reached.
std::optional<WindowPlace> WindowedGame::geometry() const {
  Display* x = XOpenDisplay(display_.name().c_str());
  if (x == nullptr) return std::nullopt;
  const Window window = std::stoul(window_);
  XWindowAttributes attributes{};
  std::optional<WindowPlace> place;
  Window child = 0;
  int rootX = 0;
  int rootY = 0;
  // The attributes give a position relative to the parent, which may be a manager's frame, so the
  // origin is translated to the root: a window at 1, 20 in a frame at 100, 50 stands at 101, 70.
  if (XGetWindowAttributes(x, window, &attributes) != 0 &&
      XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &rootX, &rootY, &child) != 0) {
    place = WindowPlace{rootX, rootY, attributes.width, attributes.height};
  }
  XCloseDisplay(x);
  return place;
}

std::optional<WindowIcon> WindowedGame::icon() const {
  Display* x = XOpenDisplay(display_.name().c_str());
  if (x == nullptr) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  // Xlib hands 32-bit items over as longs.
  const int got = XGetWindowProperty(x, std::stoul(window_), XInternAtom(x, "_NET_WM_ICON", False), 0, LONG_MAX / 4,
                                     False, XA_CARDINAL, &type, &format, &count, &left, &data);
  std::optional<WindowIcon> icon;
  if (got == Success && type == XA_CARDINAL && format == 32 && count >= 2) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    WindowIcon found{static_cast<int>(items[0]), static_cast<int>(items[1]), {}};
    const auto pixels = static_cast<unsigned long>(found.width) * static_cast<unsigned long>(found.height);
    // The property is a list of icons, each a width, a height and its pixels; the first is taken.
    // One of 16 x 16 needs 2 + 256 = 258 items, and a shorter list gives none.
    if (count >= 2 + pixels) {
      for (unsigned long i = 0; i < pixels; ++i) found.argb.push_back(static_cast<std::uint32_t>(items[2 + i]));
      icon = found;
    }
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(x);
  return icon;
}

// Returns the very capture that was accepted, so the caller can go on checking the same picture.
// At least one is taken, even with a zero time-out.
std::optional<Image> WindowedGame::waitForPicture(const std::function<bool(const Image&)>& accept,
                                                  Duration timeout) const {
  const auto giveUp = std::chrono::steady_clock::now() + timeout;
  do {
    std::optional<Image> image = capture();
    if (image && accept(*image)) return image;
    std::this_thread::sleep_for(CAPTURE_INTERVAL);
  } while (std::chrono::steady_clock::now() < giveUp);
  return std::nullopt;
}

void WindowedGame::key(const std::string& keysym) const {
  display_.run({"xdotool", "key", "--clearmodifiers", keysym});
}

// Coordinates count from the window's top left corner, wherever it stands on the screen.
void WindowedGame::moveMouse(int x, int y) const {
  display_.run({"xdotool", "mousemove", "--sync", "--window", window_, std::to_string(x), std::to_string(y)});
}

// The click itself carries no position and lands where the pointer is, so the move has to be
// finished first.
void WindowedGame::click(int x, int y) const {
  moveMouse(x, y);
  display_.run({"xdotool", "click", "1"});
}

void WindowedGame::resize(int width, int height) const {
  display_.run({"xdotool", "windowsize", "--sync", window_, std::to_string(width), std::to_string(height)});
}

// Asks the program to close, as a window manager does for its close button: the program gets a
// message and ends by its own choice. This does not wait for it to do so.
void WindowedGame::closeWindow() const {
  Display* x = XOpenDisplay(display_.name().c_str());
  if (x == nullptr) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(window_);
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, event.xclient.window, False, NoEventMask, &event);
  XFlush(x);
  XCloseDisplay(x);
}

}  // namespace gooibak::testing
