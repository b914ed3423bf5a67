#pragma once
// What the window says on standard error when it cannot start, loses its display or its
// window, or meets an error of the X server: a line in Dutch, then one in English that
// also says what to do, each "gooibak: ".

#include <string>

#include "platform/window/window_fit.h"

namespace gooibak {

// Neither DISPLAY nor WAYLAND_DISPLAY is set.
std::string noDisplaySetMessage();
// A display is named (`variable` = `name`) but none answers there.
std::string noDisplayAnswersMessage(const char* variable, const char* name);
// The screen (its usable part) is smaller than the smallest window.
std::string screenTooSmallMessage(int screenWidth, int screenHeight, WindowSize smallest);
// SDL could not make the window, its renderer or its texture; `reason` is SDL's.
std::string noWindowMessage(const char* reason);
// The display went away during the game; `name` as DISPLAY gave it.
std::string displayLostMessage(const char* name);

// An error the X server reported: what it said, and the request that failed.
struct XErrorReport {
  std::string text;  // the error as Xlib names it: "BadWindow (invalid Window parameter)"
  int request = 0;   // the request's major code
  int minor = 0;     // and its minor code, for an extension's request
  unsigned long resource = 0;  // the window, picture or other thing it named
  std::string requestName;     // a core request's name ("X_MapWindow"), else empty
};
// The game's window destroyed from outside; the error that told.
std::string windowGoneMessage(const XErrorReport& report);
// Any other error, on the display `name`; the game ends with it.
std::string xErrorMessage(const char* name, const XErrorReport& report);

}  // namespace gooibak
