#pragma once

#include <memory>

#include "platform/host.h"

namespace gooibak {

enum class FrontEnd {
  Terminal,  // the terminal the program runs in, through ncursesw
  Window,    // a window of its own, through SDL2
};

// The host of a real run in the terminal: ncursesw, the steady clock, SDL2 audio.
std::unique_ptr<Host> makeRealHost();

// Runs `program` on a real host with the front end and ends the process with its status.
// A sound device that has stalled keeps a thread of its own blocked in a write for good,
// and the ordinary exit would flush that stream and block with it: the process then ends
// without the exit handlers, its own output flushed first.
[[noreturn]] void runOnRealHost(FrontEnd frontEnd, int (*program)(int, const char* const*, Host&), int argc,
                                const char* const* argv);

}  // namespace gooibak
