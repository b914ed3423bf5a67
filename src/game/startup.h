#pragma once

#include "platform/host.h"

namespace gooibak {

// The program: start-up, options, title pages, the games and shut-down. Returns the
// exit status.
int runGooibak(int argc, const char* const* argv, Host& host);

}  // namespace gooibak
