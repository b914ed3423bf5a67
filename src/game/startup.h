#pragma once

#include "game/options.h"
#include "platform/host.h"

namespace gooibak {

// The program: start-up, options, title pages, the games and shut-down. Returns the
// exit status.
int runGooibak(const CommandLine& line, Host& host);

}  // namespace gooibak
