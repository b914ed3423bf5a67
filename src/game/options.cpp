#include "game/options.h"

#include <cctype>
#include <string_view>

#include "game/version.h"

namespace gooibak {

LongOption findLongOption(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--version") return LongOption::Version;
    if (arg == "--help") return LongOption::Help;
  }
  return LongOption::None;
}

namespace {

struct CommandLine {
  OptionsOutcome outcome = OptionsOutcome::Play;
  bool window = false;
};

CommandLine readCommandLine(int argc, const char* const* argv, Settings& settings) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-') continue;
    for (const char* p = arg + 1; *p != '\0'; ++p) {
      switch (std::tolower(static_cast<unsigned char>(*p))) {
        case 'm': settings.noMouse = 1; break;
        case 'g':
        case 'n': settings.soundOff = 1; break;
        case 's':
        case 'q': settings.fastDisplay = 1; break;
        case 'w': line.window = true; break;
        case '?': line.outcome = OptionsOutcome::Help; return line;
        default: line.outcome = OptionsOutcome::Bad; return line;
      }
    }
  }
  return line;
}

}  // namespace

OptionsOutcome readOptions(int argc, const char* const* argv, Settings& settings) {
  return readCommandLine(argc, argv, settings).outcome;
}

bool windowAsked(int argc, const char* const* argv) {
  Settings ignored;
  const CommandLine line = readCommandLine(argc, argv, ignored);
  return line.outcome == OptionsOutcome::Play && line.window;
}

void printUsage(std::ostream& out) {
  out << "GOOIBAK [opties]\n"
         "Opties zijn : -m    gebruik geen muis\n"
         "              -g    maak geen geluid\n"
         "              -s    snel display\n"
         "              -w    eigen venster\n"
      << std::flush;
}

void printVersion(std::ostream& out) { out << "gooibak " << VERSION << '\n' << std::flush; }

}  // namespace gooibak
