#pragma once
// What the window says on standard error when it cannot start or loses its display: a
// line in Dutch, then one in English that also says what to do, each "gooibak: ".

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

}  // namespace gooibak
