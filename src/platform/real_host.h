#pragma once

#include <memory>

#include "platform/host.h"

namespace gooibak {

enum class FrontEnd {
  Terminal,  // the terminal the program runs in, through ncursesw
  Window,    // a window of its own, through SDL2
};

// The host of a real run: the front end, the steady clock, SDL2 audio.
std::unique_ptr<Host> makeRealHost(FrontEnd frontEnd = FrontEnd::Terminal);

}  // namespace gooibak
