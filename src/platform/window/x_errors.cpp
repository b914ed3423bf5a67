#include "platform/window/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/window/window_messages.h"

namespace gooibak {
namespace {

int onXError(Display* display, XErrorEvent* error) {
  if (isHarmlessXError(error->request_code, error->error_code)) return 0;
  std::array<char, 256> text{};
  XGetErrorText(display, error->error_code, text.data(), static_cast<int>(text.size()));
  std::fprintf(stderr, "gooibak: X: %s (request %d)\n", text.data(), error->request_code);
  std::exit(1);
}

// A lost display counts as the end of input, as a hang-up does for the terminal.
constexpr int DISPLAY_LOST_STATUS = 128 + SIGHUP;

// Xlib ends the program itself if this returns, so it never does. Whatever thread met the
// broken connection gets here; the others are not waited for.
[[noreturn]] int onDisplayLost(Display* /*display*/) {
  const std::string message = displayLostMessage(std::getenv("DISPLAY"));
  for (std::size_t done = 0; done < message.size();) {
    const ssize_t n = write(STDERR_FILENO, message.data() + done, message.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  _exit(DISPLAY_LOST_STATUS);
}

}  // namespace

bool isHarmlessXError(int requestCode, int errorCode) {
  return requestCode == X_SendEvent && errorCode == BadWindow;
}

void handleXErrors() { XSetErrorHandler(onXError); }

void handleDisplayLoss() { XSetIOErrorHandler(onDisplayLost); }

}  // namespace gooibak
