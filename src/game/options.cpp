#include "game/options.h"

#include <cctype>
#include <string_view>

#include "game/version.h"
#include "platform/process/failure_message.h"

namespace gooibak {

namespace {

LongOption findLongOption(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--version") return LongOption::Version;
    if (arg == "--help") return LongOption::Help;
  }
  return LongOption::None;
}

// The letter that starts at p: one byte, or the whole of a UTF-8 character.
std::string letterAt(const char* p) {
  const auto lead = static_cast<unsigned char>(p[0]);
  const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  int n = 1;
  while (n < length && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) ++n;
  return std::string(p, static_cast<std::size_t>(n));
}

// Reads the letters into `line` until the end, a help request or an unknown letter.
void readLetters(int argc, const char* const* argv, CommandLine& line) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-') continue;
    for (const char* p = arg + 1; *p != '\0'; ++p) {
      const auto letter = static_cast<unsigned char>(*p);
      switch (std::tolower(letter)) {
        case 'm': line.noMouse = true; break;
        case 'g':
        case 'n': line.soundOff = true; break;
        case 's':
        case 'q': line.fastDisplay = true; break;
        case 'w': line.window = true; break;
        case '?': line.outcome = OptionsOutcome::Help; return;
        default:
          line.outcome = OptionsOutcome::Bad;
          line.unknownLetter = letterAt(p);
          return;
      }
    }
  }
}

}  // namespace

CommandLine readCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  line.longOption = findLongOption(argc, argv);
  readLetters(argc, argv, line);
  return line;
}

void applyOptionLetters(const CommandLine& line, Settings& settings) {
  if (line.noMouse) settings.noMouse = 1;
  if (line.soundOff) settings.soundOff = 1;
  if (line.fastDisplay) settings.fastDisplay = 1;
}

void printUsage(std::ostream& out) {
  out << "GOOIBAK [opties]\n"
         "Opties zijn : -m    gebruik geen muis\n"
         "              -g    maak geen geluid\n"
         "              -s    snel display\n"
         "              -w    eigen venster\n"
      << std::flush;
}

std::string unknownLetterLines(const CommandLine& line) {
  const std::string letter = "'" + shownAsText(line.unknownLetter) + "'";
  return failureLines("onbekende optieletter " + letter + "; kies een van de opties hieronder",
                      "unknown option letter " + letter + "; choose one of the options below");
}

void printVersion(std::ostream& out) { out << "gooibak " << VERSION << '\n' << std::flush; }

}  // namespace gooibak
