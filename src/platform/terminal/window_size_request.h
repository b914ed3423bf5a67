#pragma once
// Asking the terminal's window for the room the screen needs (CSI 8 ; rows ; columns t):
// once, when it opens too small, and for its old size back at the end. Terminals that
// cannot or may not resize their window ignore it. Pure: no terminal here.

#include <optional>
#include <string>

namespace gooibak {

struct WindowSize {
  int rows = 0;
  int cols = 0;  // not "columns": term.h defines that name
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// GOOIBAK_RESIZE=off: the window is never asked to change. Anything else, or unset, asks.
bool resizeRequestsAllowed(const char* resizeEnv);

// Whether the environment (`variable` looks a name up, as getenv does) is one of konsole's,
// which is never asked: it grows its pty at the request but not its window, so that the
// screen's top row is out of sight and the notice never shows. konsole names itself in
// the environment of every session it starts.
bool inKonsole(const char* (*variable)(const char* name));

// The size to ask a window for that is too small for the 80 x 25 screen: the screen's
// rows and columns where it has fewer, its own where it has more. None when it fits.
std::optional<WindowSize> sizeToAskFor(WindowSize now);

// The request itself.
std::string resizeRequest(WindowSize size);

}  // namespace gooibak
