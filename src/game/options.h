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

// Whether the options ask for a window of its own ("w"), read ahead of start-up so that
// the host is made for it; start-up reads the options again in its turn. Not when they end
// the program early.
bool windowAsked(int argc, const char* const* argv);

void printUsage(std::ostream& out);

}  // namespace gooibak
