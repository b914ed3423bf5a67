#pragma once
// The program's entry on a real machine: the terminal, or a window of its own.

#include "game/options.h"
#include "platform/host.h"

namespace gooibak {

using Program = int (*)(const CommandLine&, Host&);

// Runs `program` on the host the command line asks for and ends the process with its
// status. A sound device that has stalled keeps a thread of its own blocked in a write for
// good, and the ordinary exit would flush that stream and block with it: the process then
// ends without the exit handlers, its own output flushed first.
[[noreturn]] void runOnRealHost(const CommandLine& line, Program program);

}  // namespace gooibak
