#pragma once
// The command line: option letters, combinable and case-blind.

#include <ostream>

#include "devices/settings.h"

namespace gooibak {

enum class OptionsOutcome {
  Play,  // start the game
  Help,  // "?": usage, status 0
  Bad,   // an unknown letter: usage, status 1
};

// Acts on the letters of every argument that begins with "-", left to right, until a
// help request or an unknown letter ends the reading. Other arguments are ignored.
OptionsOutcome readOptions(int argc, const char* const* argv, Settings& settings);

void printUsage(std::ostream& out);

}  // namespace gooibak
