/*
 * Reads the arguments into a CommandLine in two passes, for later calls to act on. findLongOption
 * searches all arguments for a long option; readLetters then goes through the letters from left to
 * right and stops at '?' or at the first thing it does not know. Reading neither prints nor
 * changes a setting: applyOptionLetters and unknownOptionLines take the finished result, and the
 * print functions write only to the stream they are given.
 */
#include "game/options.h"

#include <cctype>
#include <string_view>

#include "game/version.h"
#include "platform/process/failure_message.h"

namespace gooibak {

namespace {

LongOption longOptionOf(std::string_view arg) {
  if (arg == "--version") return LongOption::Version;
  if (arg == "--help") return LongOption::Help;
  return LongOption::None;
}

LongOption findLongOption(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const LongOption option = longOptionOf(argv[i]);
    if (option != LongOption::None) return option;
  }
  return LongOption::None;
}

// The letter that starts at p: one byte, or the whole of a UTF-8 character.
std::string letterAt(const char* p) {
  const auto lead = static_cast<unsigned char>(p[0]);
  // The lead byte gives the length: 0xC3 0xA9 starts at 0xC0 or above, so it counts 2 bytes.
  // Counting stops at the first byte that is no continuation, the closing zero included, so a
  // character cut short is not read past the argument's end.
  const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  int n = 1;
  while (n < length && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) ++n;
  return std::string(p, static_cast<std::size_t>(n));
}

// Reads the letters into `line` until the end, a help request or an unknown letter or
// long option.
void readLetters(int argc, const char* const* argv, CommandLine& line) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-') continue;
    if (arg[1] == '-') {
      // findLongOption has already looked for these. Reading goes on, so a later argument can
      // still make the outcome Bad.
      if (longOptionOf(arg) != LongOption::None) continue;
      line.outcome = OptionsOutcome::Bad;
      line.unknownLongOption = arg;
      return;
    }
    // "-gx" sets soundOff and then ends as Bad with x; a lone "-" has no letters and changes
    // nothing.
    for (const char* p = arg + 1; *p != '\0'; ++p) {
      // std::tolower needs an unsigned char's value; a plain char of a UTF-8 byte may be negative.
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

// Only switches things on: a letter that was not given leaves its setting as it stands.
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

void printHelp(std::ostream& out) {
  printUsage(out);
  out << "              --help     deze hulp\n"
         "              --version  de versie\n"
         "Handleiding (manual page): man 6 gooibak\n"
      << std::flush;
}

std::string unknownOptionLines(const CommandLine& line) {
  const bool isLong = !line.unknownLongOption.empty();
  const std::string what = quotedAsText(isLong ? line.unknownLongOption : line.unknownLetter);
  std::string dutch = isLong ? "onbekende optie " : "onbekende optieletter ";
  std::string english = isLong ? "unknown option " : "unknown option letter ";
  dutch += what;
  dutch += "; kies een van de opties hieronder";
  english += what;
  english += "; choose one of the options below";
  if (isLong || line.unknownLetter == "h" || line.unknownLetter == "H") {
    dutch += ", of gooibak --help voor hulp";
    english += ", or gooibak --help for help";
  }
  return failureLines(dutch, english);
}

void printVersion(std::ostream& out) { out << "gooibak " << VERSION << '\n' << std::flush; }

}  // namespace gooibak
