#pragma once
// A virtual X display of the test's own (Xvfb), the program in its window on it, driven
// with real X events (xdotool) and read back as pictures (xwd).

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/text/text_colour.h"

namespace gooibak::testing {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row by row
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Reads a window dump as xwd writes it: a ZPixmap of 24 or 32 bits a pixel with colour
// masks. None for anything else.
std::optional<Image> parseXwd(const std::string& bytes);

// A window's icon as the window manager reads it (_NET_WM_ICON): A, R, G, B from the top
// byte down, row by row.
struct WindowIcon {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

struct WindowPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct CommandResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
};

// The little a window manager does that the tests rely on: windows are mapped and
// configured as they ask, and a window asking for the whole screen (_NET_WM_STATE_FULLSCREEN)
// gets it, and its old place back when it asks no longer.
class WindowManager {
 public:
  explicit WindowManager(const std::string& display);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool running() const { return thread_.joinable(); }

 private:
  void run();
  std::thread thread_;
  int stop_[2] = {-1, -1};
  void* x_ = nullptr;  // the Display
};

using Environment = std::vector<std::pair<std::string, std::string>>;

struct DisplayOptions {
  enum class Manager {
    Own,      // the little one above, in the test's own process
    Absent,   // none at all: windows place and size themselves
    Openbox,  // Debian's openbox, a real one
  };
  int width = 1600;
  int height = 1000;
  Manager manager = Manager::Own;
};

class VirtualDisplay {
 public:
  // Starts Xvfb on a free display number at 24 bits, with the window manager chosen.
  explicit VirtualDisplay(DisplayOptions options = {});
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool running() const { return !name_.empty(); }
  const std::string& name() const { return name_; }  // ":N"
  // Runs an X client (xdotool, xwd) on this display and waits for it.
  CommandResult run(const std::vector<std::string>& argv) const;
  // The first visible window that xdotool's `match` (say {"--name", "^GOOIBAK$"}) finds,
  // given the keyboard's focus (there is no window manager to give it), or none yet.
  std::optional<std::string> focusVisibleWindow(const std::vector<std::string>& match) const;
  // Ends the X server at once, as a crash would, and waits for it to go.
  void killServer();

 private:
  bool startOpenbox();
  pid_t server_ = -1;
  std::string name_;
  std::optional<WindowManager> manager_;
  pid_t openbox_ = -1;
  std::string openboxHome_;  // its settings and cache, not the user's
};

// Runs argv with the test's environment, `env` put in and the variables in `removed` left
// out, standard input from /dev/null and standard output and error into the descriptors
// (or /dev/null where -1); the child allocates nothing (see child_environment.h).
pid_t spawnChild(const std::vector<std::string>& argv, const Environment& env, const std::vector<std::string>& removed,
                 int outFd, int errFd);

// A program the tests start (see spawnChild), its standard output and error kept in files
// of its own; killed at the end if it still runs.
class ChildProgram {
 public:
  using Duration = std::chrono::steady_clock::duration;

  ChildProgram(const std::vector<std::string>& argv, const Environment& env, const std::vector<std::string>& removed);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  void signal(int sig) const;
  // The exit status once the program has ended, or none within the time.
  std::optional<int> waitForExit(Duration timeout);
  std::string standardError() const;
  std::string standardOutput() const;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string outPath_, errPath_;
};

// The program and -w, then the options.
std::vector<std::string> windowArguments(const std::vector<std::string>& options);

// The program with -w (and the given options) on the display.
class WindowedGame {
 public:
  using Duration = std::chrono::steady_clock::duration;

  WindowedGame(const VirtualDisplay& display, const std::vector<std::string>& options, const Environment& env = {});
  ~WindowedGame() = default;
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;

  // Waits for the program's window; true once it is there (and has the keyboard).
  bool waitForWindow(Duration timeout);
  std::optional<Image> capture() const;
  // The window's place on the screen and its size, none once it is gone.
  std::optional<WindowPlace> geometry() const;
  // The first icon the window offers (_NET_WM_ICON), none without one.
  std::optional<WindowIcon> icon() const;
  // The first capture the predicate accepts, within the time.
  std::optional<Image> waitForPicture(const std::function<bool(const Image&)>& accept, Duration timeout) const;

  void key(const std::string& keysym) const;          // as xdotool names keys: "j", "Return"
  void moveMouse(int x, int y) const;                  // window pixels
  void click(int x, int y) const;                      // the left button, there
  void resize(int width, int height) const;
  // Asks the window to close, as a window manager's close button does.
  void closeWindow() const;
  void signal(int sig) const { program_.signal(sig); }
  // The exit status once the program has ended, or none within the time.
  std::optional<int> waitForExit(Duration timeout) { return program_.waitForExit(timeout); }
  std::string standardError() const { return program_.standardError(); }
  const std::string& window() const { return window_; }  // the X window id, in decimal
  pid_t pid() const { return program_.pid(); }
  std::string standardOutput() const { return program_.standardOutput(); }

 private:
  const VirtualDisplay& display_;
  ChildProgram program_;
  std::string window_;
};

}  // namespace gooibak::testing
