#include "platform/window/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/exit_status.h"
#include "platform/sdl/host_stderr.h"
#include "platform/window/window_messages.h"

namespace gooibak {
namespace {

// Requests below this are the core protocol's, named in Xlib's error database.
constexpr int FIRST_EXTENSION_REQUEST = 128;

struct Watch {
  std::mutex mutex;
  std::shared_ptr<HostStderr> hostStderr;  // under mutex
  std::atomic<unsigned long> window{0};
  std::atomic<bool> gone{false};
};

// Never destroyed: Xlib may call a handler on any thread up to the very end.
Watch& watch() {
  static auto* const state = new Watch;
  return *state;
}

void say(const std::string& lines) {
  std::shared_ptr<HostStderr> hostStderr;
  {
    const std::lock_guard lock(watch().mutex);
    hostStderr = watch().hostStderr;
  }
  if (hostStderr != nullptr) hostStderr->say(lines);
}

// Only what Xlib knows itself: a handler must not send the server a request.
XErrorReport reportOf(Display* display, const XErrorEvent& error) {
  std::array<char, 256> text{};
  XGetErrorText(display, error.error_code, text.data(), static_cast<int>(text.size()));
  std::array<char, 64> name{};
  if (error.request_code < FIRST_EXTENSION_REQUEST) {
    const std::string code = std::to_string(error.request_code);
    XGetErrorDatabaseText(display, "XRequest", code.c_str(), "", name.data(), static_cast<int>(name.size()));
  }
  return {text.data(), error.request_code, error.minor_code, error.resourceid, name.data()};
}

int onXError(Display* display, XErrorEvent* error) {
  Watch& w = watch();
  switch (meaningOfXError(error->request_code, error->error_code, error->resourceid, w.window.load())) {
    case XErrorMeaning::Harmless: return 0;
    case XErrorMeaning::WindowGone:
      // Said once; the game's wait ends the game, on its own thread.
      if (!w.gone.exchange(true)) say(windowGoneMessage(reportOf(display, *error)));
      return 0;
    case XErrorMeaning::Fatal: break;
  }
  // What SDL does with a window that has gone fails as well, and counts for nothing.
  if (w.gone.load()) return 0;
  say(xErrorMessage(DisplayString(display), reportOf(display, *error)));
  // Other threads may be inside SDL: nothing of the process is torn down under them.
  _exit(exit_status::X_PROTOCOL_ERROR);
}

// Xlib ends the program itself if this returns, so it never does. Whatever thread met the
// broken connection gets here; the others are not waited for.
[[noreturn]] int onDisplayLost(Display* /*display*/) {
  say(displayLostMessage(std::getenv("DISPLAY")));
  // A lost display counts as the end of input, as a hang-up does for the terminal.
  _exit(exit_status::HANG_UP);
}

}  // namespace

XErrorMeaning meaningOfXError(int requestCode, int errorCode, unsigned long resource, unsigned long window) {
  if (requestCode == X_SendEvent && errorCode == BadWindow) return XErrorMeaning::Harmless;
  // A gone window is named as a window, or as a drawable when drawn on.
  const bool gone = errorCode == BadWindow || errorCode == BadDrawable;
  if (window != 0 && resource == window && gone) return XErrorMeaning::WindowGone;
  return XErrorMeaning::Fatal;
}

void handleXErrors(std::shared_ptr<HostStderr> hostStderr) {
  {
    const std::lock_guard lock(watch().mutex);
    watch().hostStderr = std::move(hostStderr);
  }
  XSetErrorHandler(onXError);
}

void stopSayingXErrors() {
  const std::lock_guard lock(watch().mutex);
  watch().hostStderr.reset();
}

void handleDisplayLoss() { XSetIOErrorHandler(onDisplayLost); }

void watchWindow(unsigned long window) {
  watch().gone.store(false);
  watch().window.store(window);
}

void forgetWindow() {
  if (!watch().gone.load()) watch().window.store(0);
}

bool watchedWindowGone() { return watch().gone.load(); }

}  // namespace gooibak
