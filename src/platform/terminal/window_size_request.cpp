#include "platform/terminal/window_size_request.h"

#include <algorithm>
#include <cstring>

#include "platform/text/cell_grid.h"

namespace gooibak {

bool resizeRequestsAllowed(const char* resizeEnv) {
  return resizeEnv == nullptr || std::strcmp(resizeEnv, "off") != 0;
}

std::optional<WindowSize> sizeToAskFor(WindowSize now) {
  if (now.rows >= SCREEN_ROWS && now.cols >= SCREEN_COLUMNS) return std::nullopt;
  return WindowSize{std::max(now.rows, SCREEN_ROWS), std::max(now.cols, SCREEN_COLUMNS)};
}

std::string resizeRequest(WindowSize size) {
  return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.cols) + "t";
}

}  // namespace gooibak
