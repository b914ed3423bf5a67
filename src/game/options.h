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

// The two GNU-style questions, answered before anything else starts.
enum class LongOption {
  None,
  Version,  // "--version": the name and version, status 0
  Help,     // "--help": the usage, status 0
};

// The first argument that is exactly "--version" or "--help", wherever it stands.
LongOption findLongOption(int argc, const char* const* argv);

// Acts on the letters of every argument that begins with "-", left to right, until a
// help request or an unknown letter ends the reading. Other arguments are ignored.
OptionsOutcome readOptions(int argc, const char* const* argv, Settings& settings);

// Whether the options ask for a window of its own ("w"), read ahead of start-up so that
// the host is made for it; start-up reads the options again in its turn. Not when they end
// the program early.
bool windowAsked(int argc, const char* const* argv);

void printUsage(std::ostream& out);

// "gooibak 2.1.0": the program's name and version, one line.
void printVersion(std::ostream& out);

}  // namespace gooibak
