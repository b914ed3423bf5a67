#pragma once
// The command line: option letters, combinable and case-blind, read once at the entry.

#include <ostream>
#include <string>

#include "devices/settings.h"

namespace gooibak {

enum class OptionsOutcome {
  Play,  // start the game
  Help,  // "?": usage, status 0
  Bad,   // an unknown letter, or an unknown "--" option: usage, status 1
};

// The two GNU-style questions, answered before anything else starts.
enum class LongOption {
  None,
  Version,  // "--version": the name and version, status 0
  Help,     // "--help": the usage, status 0
};

// Everything the command line asks for. The letters are acted on left to right until a
// help request or an unknown letter ends the reading; those read before it keep their
// effect. An argument that begins with "--" and is neither of the long options ends the
// reading as an unknown letter does, but is named whole. Other arguments are ignored.
struct CommandLine {
  // The first argument that is exactly "--version" or "--help", wherever it stands.
  LongOption longOption = LongOption::None;
  OptionsOutcome outcome = OptionsOutcome::Play;
  std::string unknownLetter;        // the letter that made the outcome Bad, as typed (UTF-8)
  std::string unknownLongOption;    // or the whole "--" argument that did
  bool noMouse = false;             // "m"
  bool soundOff = false;            // "g", "n"
  bool fastDisplay = false;         // "s", "q"
  bool window = false;              // "w": a window of its own

  // Whether the game starts at all, rather than an answer or the usage.
  bool plays() const { return longOption == LongOption::None && outcome == OptionsOutcome::Play; }
  // A window of its own, for a run that plays; the host is chosen from it.
  bool windowAsked() const { return plays() && window; }
};

CommandLine readCommandLine(int argc, const char* const* argv);

// The letters' effect on the settings, at their moment in start-up.
void applyOptionLetters(const CommandLine& line, Settings& settings);

void printUsage(std::ostream& out);

// "--help": the usage, then the long options and where the manual page is.
void printHelp(std::ostream& out);

// The two lines of a failure that name the unknown letter or long option; where it looks
// like a request for help ("-h", a long option) they point at --help.
std::string unknownOptionLines(const CommandLine& line);

// "gooibak 2.1.0": the program's name and version, one line.
void printVersion(std::ostream& out);

}  // namespace gooibak
