#pragma once

#include <memory>

#include "platform/host.h"

namespace gooibak {

// The host of a real run: the terminal through ncursesw, the steady clock, SDL2 audio.
std::unique_ptr<Host> makeRealHost();

}  // namespace gooibak
