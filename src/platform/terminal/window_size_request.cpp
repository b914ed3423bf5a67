/*
 * Decides from the environment and the present size whether a window is to be asked to grow, and
 * spells out the request; the functions share no state and need no order of calls.
 */
#include "platform/terminal/window_size_request.h"

#include <algorithm>
#include <cstring>

#include "platform/text/cell_grid.h"

namespace gooibak {

bool resizeRequestsAllowed(const char* resizeEnv) {
  return resizeEnv == nullptr || std::strcmp(resizeEnv, "off") != 0;
}

bool inKonsole(const char* (*variable)(const char* name)) {
  for (const char* name : {"KONSOLE_VERSION", "KONSOLE_DBUS_SESSION", "KONSOLE_DBUS_SERVICE", "KONSOLE_DBUS_WINDOW"}) {
    const char* value = variable(name);
    if (value != nullptr && value[0] != '\0') return true;
  }
  return false;
}

std::optional<WindowSize> sizeToAskFor(WindowSize now) {
  if (now.rows >= SCREEN_ROWS && now.cols >= SCREEN_COLUMNS) return std::nullopt;
  // A 24 x 100 window is asked for 25 x 100: the rows are raised, the wider columns stay.
  return WindowSize{std::max(now.rows, SCREEN_ROWS), std::max(now.cols, SCREEN_COLUMNS)};
}

std::string resizeRequest(WindowSize size) {
  return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.cols) + "t";
}

}  // namespace gooibak
