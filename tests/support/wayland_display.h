#pragma once
// A Wayland desktop of the test's own: weston with its X11 back end, drawing with pixman,
// in a window on a virtual X display of its own (its headless back end offers no seat,
// without which SDL 2.26 cannot start). Driven with real X events into weston's output
// window (xdotool), read back from that window (xwd). Its socket is in a runtime folder of
// its own; weston and the X server end with it.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/x_display.h"

namespace gooibak::testing {

class WestonDesktop {
 public:
  // An output of width x height pixels.
  WestonDesktop(int width, int height);
  ~WestonDesktop();
  WestonDesktop(const WestonDesktop&) = delete;
  WestonDesktop& operator=(const WestonDesktop&) = delete;

  bool running() const { return !output_.empty(); }
  // What stopped it from starting, or weston's log.
  std::string log() const;

  // For a program on this desktop through SDL's Wayland driver, with no X display: the
  // socket, and a pointer that shows nothing (a cursor theme of its own whose cursors are
  // transparent), so that captures show the windows alone.
  Environment clientEnvironment() const;
  // That, and `env` after it (under the sanitizers with full unwinding for the leak check).
  Environment withClientEnvironment(const Environment& env) const;

  // The whole output as it stands.
  std::optional<Image> capture() const;
  // A key (as xdotool names it) to the window that has the keyboard.
  void key(const std::string& keysym) const;

 private:
  bool start(int width, int height);
  VirtualDisplay x_;
  std::string root_;    // its runtime folder, settings, cursor theme and log
  pid_t weston_ = -1;
  std::string output_;  // the X window weston shows its output in
};

// The program with -w (and the given options) on the desktop.
class WaylandGame {
 public:
  WaylandGame(const WestonDesktop& desktop, const std::vector<std::string>& options, const Environment& env = {});

  std::optional<int> waitForExit(ChildProgram::Duration timeout) { return program_.waitForExit(timeout); }
  std::string standardError() const { return program_.standardError(); }
  pid_t pid() const { return program_.pid(); }

 private:
  ChildProgram program_;
};

// Where the picture stands in the image, pixel for pixel: its top left corner.
std::optional<std::pair<int, int>> findPicture(const Image& image, const Image& picture);

}  // namespace gooibak::testing
