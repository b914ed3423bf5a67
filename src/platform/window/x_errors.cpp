#include "platform/window/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace gooibak {
namespace {

int onXError(Display* display, XErrorEvent* error) {
  if (isHarmlessXError(error->request_code, error->error_code)) return 0;
  std::array<char, 256> text{};
  XGetErrorText(display, error->error_code, text.data(), static_cast<int>(text.size()));
  std::fprintf(stderr, "gooibak: X: %s (request %d)\n", text.data(), error->request_code);
  std::exit(1);
}

}  // namespace

bool isHarmlessXError(int requestCode, int errorCode) {
  return requestCode == X_SendEvent && errorCode == BadWindow;
}

void handleXErrors() { XSetErrorHandler(onXError); }

}  // namespace gooibak
