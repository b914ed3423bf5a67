/*
 * Checks how the command line is read and what the program prints about it. Tables of arguments go
 * through readCommandLine, which yields an outcome, the unknown letter or long option if there was
 * one, and whether a window is asked for; applyOptionLetters then carries the letters read over
 * into Settings. That second step is made whatever the outcome, so letters in front of an error
 * still count. The texts for usage, help and unknown options are compared in full, so a change of
 * wording or spacing has to be made here too.
 */
#include "game/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace gooibak {
namespace {

// One command line without the program name, with the outcome and the three settings expected
// after its letters are applied.
struct Case {
  std::vector<const char*> args;
  OptionsOutcome outcome;
  std::int16_t noMouse, soundOff, fastDisplay;
};

// Reading stops at the first question mark or unknown option, and only what came before it takes
// effect: "-m?" leaves noMouse at 1, "-?m" leaves it at 0. With "-m", "--hlep", "-g" the sound
// stays on, because "-g" is never reached.
TEST(Options, LettersAreCombinableCaseBlindAndActedOnLeftToRight) {
  const std::vector<Case> cases = {
      {{}, OptionsOutcome::Play, 0, 0, 0},
      {{"-m"}, OptionsOutcome::Play, 1, 0, 0},
      {{"-g"}, OptionsOutcome::Play, 0, 1, 0},
      {{"-n"}, OptionsOutcome::Play, 0, 1, 0},
      {{"-s"}, OptionsOutcome::Play, 0, 0, 1},
      {{"-q"}, OptionsOutcome::Play, 0, 0, 1},
      {{"-mg"}, OptionsOutcome::Play, 1, 1, 0},
      {{"-m", "-g"}, OptionsOutcome::Play, 1, 1, 0},
      {{"-MG"}, OptionsOutcome::Play, 1, 1, 0},
      {{"-msgq"}, OptionsOutcome::Play, 1, 1, 1},
      {{"abc", "-"}, OptionsOutcome::Play, 0, 0, 0},    // ignored
      {{"s", "m-g"}, OptionsOutcome::Play, 0, 0, 0},    // no leading minus
      {{"-?"}, OptionsOutcome::Help, 0, 0, 0},
      {{"-m?"}, OptionsOutcome::Help, 1, 0, 0},
      {{"-?m"}, OptionsOutcome::Help, 0, 0, 0},         // the help ends the reading at once
      {{"-mx"}, OptionsOutcome::Bad, 1, 0, 0},
      {{"-x", "-m"}, OptionsOutcome::Bad, 0, 0, 0},
      {{"-g", "-m-"}, OptionsOutcome::Bad, 1, 1, 0},    // a minus inside is an unknown letter
      {{"-é"}, OptionsOutcome::Bad, 0, 0, 0},
      {{"-wm"}, OptionsOutcome::Play, 1, 0, 0},         // the window changes no setting
      {{"-m", "--hlep", "-g"}, OptionsOutcome::Bad, 1, 0, 0},  // an unknown long option ends the reading
      {{"-m", "--help", "-g"}, OptionsOutcome::Play, 1, 1, 0},  // the long options are no letters
      {{"--version", "-s"}, OptionsOutcome::Play, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // The program's name takes the first place, as in main, so a row without arguments is read
    // with a count of 1. No null pointer closes the list: the reader has to go by the count.
    std::vector<const char*> argv = {"gooibak"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    Settings settings;
    // Set here so that a 1 afterwards can only come from the letter m, whatever Settings starts
    // with.
    settings.noMouse = 0;
    const CommandLine line = readCommandLine(static_cast<int>(argv.size()), argv.data());
    applyOptionLetters(line, settings);
    const OptionsOutcome outcome = line.outcome;
    // The arguments joined by spaces, to show which row failed.
    std::string label;
    for (const char* a : c.args) label += std::string(a) + " ";
    EXPECT_EQ(outcome, c.outcome) << label;
    EXPECT_EQ(settings.noMouse, c.noMouse) << label;
    EXPECT_EQ(settings.soundOff, c.soundOff) << label;
    EXPECT_EQ(settings.fastDisplay, c.fastDisplay) << label;
  }
}

// Either the letter or the long option is filled, and the other stays empty. A letter is a whole
// UTF-8 character of up to four bytes; where the bytes do not form one, only the first is kept, so
// "\xc3" followed by g gives "\xc3" and not the g. Two minuses alone count as an unknown long
// option, though a single minus is ignored.
TEST(Options, TheUnknownLetterOrLongOptionIsKeptWholeAsTyped) {
  struct LetterCase {
    const char* arg;
    std::string letter;
    // Empty by default, so that the rows about letters can leave it out.
    std::string longOption = "";
  } cases[] = {
      {"-mx", "x"},
      {"-MX", "X"},                   // as typed, not lower-cased
      {"-m-", "-"},
      {"-\u00e9g", "\u00e9"},         // é: two bytes
      {"-\u4e2d", "\u4e2d"},          // three
      {"-\U0001F600", "\U0001F600"},  // four
      {"-\xff" "g", "\xff"},          // not UTF-8: the byte alone
      {"-\xc3" "g", "\xc3"},          // a character cut short
      {"--hlep", "", "--hlep"},
      {"--", "", "--"},
      {"--Help", "", "--Help"},      // the long options are not case-blind
      {"--help=all", "", "--help=all"},
  };
  for (const LetterCase& c : cases) {
    const char* argv[] = {"gooibak", c.arg};
    const CommandLine line = readCommandLine(2, argv);
    EXPECT_EQ(line.outcome, OptionsOutcome::Bad) << c.arg;
    EXPECT_EQ(line.unknownLetter, c.letter) << c.arg;
    EXPECT_EQ(line.unknownLongOption, c.longOption) << c.arg;
  }
}

// Having read a w is not enough: a later "?" or unknown letter cancels it. So does "--version",
// although the outcome there is still Play, so windowAsked() has to look at more than the outcome.
TEST(Options, WindowIsAskedOnlyWhereTheGameStarts) {
  struct WindowCase {
    std::vector<const char*> args;
    bool window;
  };
  // The loop keeps the temporary vector alive until it ends, so the reference to each row stays
  // valid.
  for (const WindowCase& c : std::vector<WindowCase>{{{}, false},
                                                     {{"-w"}, true},
                                                     {{"-W"}, true},
                                                     {{"-mwg"}, true},
                                                     {{"-m", "-sw"}, true},
                                                     {{"w"}, false},        // no leading minus
                                                     {{"-w?"}, false},      // usage, no game
                                                     {{"-w", "-x"}, false},  // usage, no game
                                                     {{"-xw"}, false},
                                                     {{"-w", "--version"}, false}}) {
    std::vector<const char*> argv = {"gooibak"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string label;
    for (const char* a : c.args) label += std::string(a) + " ";
    EXPECT_EQ(readCommandLine(static_cast<int>(argv.size()), argv.data()).windowAsked(), c.window) << label;
  }
}

// The letters n and q are accepted as well, with the effect of g and s, but the usage does not
// list them.
TEST(Options, UsageListsTheOptionsUnderEachOther) {
  std::ostringstream out;
  printUsage(out);
  EXPECT_EQ(out.str(),
            "GOOIBAK [opties]\n"
            "Opties zijn : -m    gebruik geen muis\n"
            "              -g    maak geen geluid\n"
            "              -s    snel display\n"
            "              -w    eigen venster\n");
}

// Compared with what printUsage really writes, so a change to the usage text needs a new
// expectation only in the test above.
TEST(Options, HelpAddsTheLongOptionsAndTheManualPageUnderTheUsage) {
  std::ostringstream usage, help;
  printUsage(usage);
  printHelp(help);
  EXPECT_EQ(help.str(), usage.str() +
                            "              --help     deze hulp\n"
                            "              --version  de versie\n"
                            "Handleiding (manual page): man 6 gooibak\n");
}

// The pointer to --help is added for the letter h in either case and for an unknown long option,
// but not for a letter such as x. In "-mh" only the h is named, as the m was understood. The
// escape character comes back as the four visible characters \x1B, so that text typed as an option
// cannot steer the terminal when it is printed.
TEST(Options, TheFailureNamesWhatWasTypedAndPointsAtHelpWhereHelpWasMeant) {
  struct LinesCase {
    const char* arg;
    std::string dutch, english;
  } cases[] = {
      {"-x", "onbekende optieletter 'x'; kies een van de opties hieronder",
       "unknown option letter 'x'; choose one of the options below"},
      {"-mh", "onbekende optieletter 'h'; kies een van de opties hieronder, of gooibak --help voor hulp",
       "unknown option letter 'h'; choose one of the options below, or gooibak --help for help"},
      {"-H", "onbekende optieletter 'H'; kies een van de opties hieronder, of gooibak --help voor hulp",
       "unknown option letter 'H'; choose one of the options below, or gooibak --help for help"},
      {"--hlep", "onbekende optie '--hlep'; kies een van de opties hieronder, of gooibak --help voor hulp",
       "unknown option '--hlep'; choose one of the options below, or gooibak --help for help"},
      {"--\x1b[2J", "onbekende optie '--\\x1B[2J'; kies een van de opties hieronder, of gooibak --help voor hulp",
       "unknown option '--\\x1B[2J'; choose one of the options below, or gooibak --help for help"},
  };
  for (const LinesCase& c : cases) {
    const char* argv[] = {"gooibak", c.arg};
    // Two lines, Dutch first, each with the program's name in front and its own line end.
    EXPECT_EQ(unknownOptionLines(readCommandLine(2, argv)), "gooibak: " + c.dutch + "\ngooibak: " + c.english + "\n")
        << c.arg;
  }
}

}  // namespace
}  // namespace gooibak
