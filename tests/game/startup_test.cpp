/*
 * Drives the whole program from its command line to its exit status on a fake machine. Each case
 * makes a FakeHost of its own, sets what the machine can do and which keys wait to be typed, and
 * passes the arguments through readCommandLine into runGooibak. What the run left behind is then
 * read back from the host: text on standard output and standard error, openings and restores of
 * the terminal, the last picture, sound calls and the clock. The host must be set up before the
 * run, because the script of keys and the moment of a signal are used while it goes.
 */
#include "game/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/version.h"
#include "support/fake_host.h"

namespace gooibak {
namespace {

using testing::FakeHost;
using testing::RecordingAudio;

// Outputs are compared whole, so these texts must match the program's to the last space and
// newline.
const char* const CALIBRATION = "elapsed count = 20 Time constant = 142\n";
const char* const USAGE =
    "GOOIBAK [opties]\n"
    "Opties zijn : -m    gebruik geen muis\n"
    "              -g    maak geen geluid\n"
    "              -s    snel display\n"
    "              -w    eigen venster\n";

// The list is taken by value, so the program name put in front leaves the case's own arguments
// alone: {"-mx"} is read as two arguments, "gooibak" and "-mx".
int run(FakeHost& host, std::vector<const char*> args) {
  args.insert(args.begin(), "gooibak");
  return runGooibak(readCommandLine(static_cast<int>(args.size()), args.data()), host);
}

// Follows USAGE for --help alone; -? and unknown options get USAGE without it.
const char* const HELP_LINES =
    "              --help     deze hulp\n"
    "              --version  de versie\n"
    "Handleiding (manual page): man 6 gooibak\n";

// The two lines on standard error that name an unknown letter.
std::string unknownLetter(const std::string& shown) {
  return "gooibak: onbekende optieletter '" + shown + "'; kies een van de opties hieronder\n"
         "gooibak: unknown option letter '" + shown + "'; choose one of the options below\n";
}

// And those that point at --help: "optieletter 'h'", "option letter 'h'".
std::string unknownPointingAtHelp(const std::string& dutch, const std::string& english) {
  return "gooibak: onbekende " + dutch + "; kies een van de opties hieronder, of gooibak --help voor hulp\n"
         "gooibak: unknown " + english + "; choose one of the options below, or gooibak --help for help\n";
}

TEST(Startup, HelpAndBadLettersPrintTheUsageAfterTheCalibrationLineAndTouchNoScreen) {
  struct Case {
    std::vector<const char*> args;
    int status;
    std::string errors;
  };
  // In "abc", "-G", "-Z" neither the bare word nor the capital G is complained of, so Z is the one
  // named, in the case it was typed. Only h and the misspelt long option earn the pointer to
  // --help.
  for (const Case& c : {Case{{"-?"}, 0, ""}, Case{{"-m?"}, 0, ""}, Case{{"-mx"}, 1, unknownLetter("x")},
                        Case{{"abc", "-G", "-Z"}, 1, unknownLetter("Z")},
                        Case{{"-h"}, 1, unknownPointingAtHelp("optieletter 'h'", "option letter 'h'")},
                        Case{{"-m", "--hlep"}, 1, unknownPointingAtHelp("optie '--hlep'", "option '--hlep'")}}) {
    FakeHost host;
    EXPECT_EQ(run(host, c.args), c.status) << c.args.back();
    EXPECT_EQ(host.output.str(), std::string(CALIBRATION) + USAGE);
    EXPECT_EQ(host.errors.str(), c.errors);
    EXPECT_EQ(host.opens, 0);  // a terminal not opened shows nothing
    EXPECT_TRUE(host.displayImpl.reporting.empty());
  }
}

TEST(Startup, VersionAndHelpAreAnsweredAtOnceWithoutTheCalibration) {
  struct Case {
    std::vector<const char*> args;
    std::string output;
  };
  const std::string version = std::string("gooibak ") + VERSION + "\n";
  const std::string help = std::string(USAGE) + HELP_LINES;
  const std::vector<Case> cases = {
      {{"--version"}, version},
      {{"--help"}, help},
      {{"-x", "--version"}, version},  // wherever it stands, before any letter is read
      {{"--help", "--version"}, help},  // the first one counts
      {{"-m?", "--help"}, help},
      {{"--hlep", "--help"}, help},
  };
  for (const Case& c : cases) {
    FakeHost host;
    EXPECT_EQ(run(host, c.args), 0) << c.args.back();
    EXPECT_EQ(host.output.str(), c.output) << c.args.back();
    // The calibration takes time on the fake clock, so a clock still at zero shows it was not run.
    EXPECT_EQ(host.clockImpl.elapsedMs(), 0) << c.args.back();
    EXPECT_EQ(host.opens, 0);
    EXPECT_TRUE(host.audioImpl.calls.empty());
  }
}

TEST(Startup, OtherDoubleMinusArgumentsAreUnknownOptionsNamedWhole) {
  // A bare "--" counts as an unknown option too, not as an end of options, and long names match
  // whole and in their exact case.
  for (const char* arg : {"--", "--versions", "--Help", "--usage"}) {
    FakeHost host;
    EXPECT_EQ(run(host, {arg}), 1) << arg;
    EXPECT_EQ(host.output.str(), std::string(CALIBRATION) + USAGE) << arg;
    EXPECT_EQ(host.errors.str(), unknownPointingAtHelp("optie '" + std::string(arg) + "'", "option '" + std::string(arg) + "'")) << arg;
  }
}

TEST(Startup, TheSoundGetsReadyBeforeTheCalibrationOnlyWhenTheOptionsLeaveItOn) {
  struct Case {
    std::vector<const char*> args;
    bool prepared;
  };
  // -? and -x end with the usage, so no sound is prepared for them although neither turns it off.
  for (const Case& c : {Case{{}, true}, Case{{"-m", "abc"}, true}, Case{{"-g"}, false}, Case{{"-mN"}, false},
                        Case{{"-s", "-G"}, false}, Case{{"-?"}, false}, Case{{"-x"}, false}}) {
    FakeHost host;
    // The cases that go on to play need these keys to reach their end.
    host.pump.type("jen");
    run(host, c.args);
    const auto& calls = host.audioImpl.calls;
    const auto prepares = std::count_if(calls.begin(), calls.end(),
                                        [](const RecordingAudio::Call& call) { return call.kind == RecordingAudio::Call::Prepare; });
    EXPECT_EQ(prepares, c.prepared ? 1 : 0) << (c.args.empty() ? "" : c.args.back());
    if (c.prepared) {
      // Ahead of any other call on the sound, not merely somewhere among them.
      EXPECT_EQ(calls.front().kind, RecordingAudio::Call::Prepare);
    }
  }
}

TEST(Startup, WithoutAUsableTerminalItEndsWithStatus2AndDrawsNothing) {
  FakeHost host;
  host.terminalUsable = false;
  EXPECT_EQ(run(host, {}), 2);
  EXPECT_EQ(host.output.str(), CALIBRATION);
  // The failed attempt counts as an opening, and it is not tried again.
  EXPECT_EQ(host.opens, 1);
  EXPECT_TRUE(host.displayImpl.reporting.empty());
}

// A whole run: human begins, ends the game at once, declines another.
struct RunCase {
  const char* name;
  // Decides the background: 1 in mode 3, 0 in mode 7.
  int mode;
  bool mouse;
  std::vector<const char*> args;
  int background;
  bool reports;  // mouse reporting switched on
  // Counted over the run from start to end: 30 with sound on, none with -g.
  std::size_t tones;
};

TEST(Startup, APlainRunShowsTheTitlePagesPlaysAndLeavesTheTerminalRestored) {
  // Only the third row reports the mouse: the display must have one and -m must be absent.
  const std::vector<RunCase> cases = {
      {"colour", 3, false, {}, 1, false, 30},
      {"monochrome", 7, false, {}, 0, false, 30},
      {"mouse", 3, true, {}, 1, true, 30},
      {"no mouse by option", 3, true, {"-m"}, 1, false, 30},
      {"silent", 3, false, {"-g"}, 1, false, 0},
  };
  for (const RunCase& c : cases) {
    FakeHost host;
    host.displayImpl.mode = c.mode;
    host.displayImpl.mouse = c.mouse;
    host.pump.type("jen");
    EXPECT_EQ(run(host, c.args), 0) << c.name;
    EXPECT_EQ(host.output.str(), CALIBRATION) << c.name;
    EXPECT_EQ(host.opens, 1) << c.name;
    EXPECT_EQ(host.displayImpl.restores, 1) << c.name;
    // Keys left over would mean the run ended before it asked all its questions.
    EXPECT_TRUE(host.pump.scriptDone()) << c.name;
    // The last picture is the cleared screen in the background colour.
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
      for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
        const Cell cell = host.displayImpl.grid.at(row, column);
        ASSERT_EQ(cell.ch, ' ') << c.name << " " << row << "," << column;
        ASSERT_EQ(cell.background(), c.background) << c.name;
      }
    }
    EXPECT_EQ(!host.displayImpl.reporting.empty(), c.reports) << c.name;
    std::size_t tones = 0;
    // The comparison adds 1 for a tone and 0 for any other call.
    for (const RecordingAudio::Call& call : host.audioImpl.calls) tones += call.kind == RecordingAudio::Call::Tone;
    EXPECT_EQ(tones, c.tones) << c.name;
    ASSERT_FALSE(host.audioImpl.calls.empty()) << c.name;
    EXPECT_EQ(host.audioImpl.calls.back().kind, RecordingAudio::Call::Close) << c.name;
  }
}

TEST(Startup, ASignalEndsTheRunAtOnceWhereverItComes) {
  struct Case {
    const char* name;
    // Fake milliseconds from the clock's start, not real time.
    long long atMs;
    int status;
    bool printed;  // the calibration line came out before the end
  };
  // The statuses are 128 plus the signal's number, 130 for 2 and 143 for 15. At 500 ms the
  // calibration is still under way, so its line has not been printed.
  for (const Case c : {Case{"during the calibration", 500, 128 + 3, false}, Case{"on the title page", 3000, 128 + 15, true},
                       Case{"while a stone falls", 7000, 128 + 2, true}}) {
    FakeHost host;
    // j lets the human begin and 1 drops a stone in the first column, which is falling when the
    // third case ends.
    host.pump.type("j1");
    host.pump.endAt(TimePoint{} + Milliseconds(c.atMs), c.status);
    EXPECT_EQ(run(host, {}), c.status) << c.name;
    // Exact equality: once the end comes, no further wait may move the clock, not even while
    // closing down.
    EXPECT_EQ(host.clockImpl.elapsedMs(), c.atMs) << c.name;
    EXPECT_EQ(host.output.str(), c.printed ? CALIBRATION : "") << c.name;
    ASSERT_FALSE(host.audioImpl.calls.empty()) << c.name;
    EXPECT_EQ(host.audioImpl.calls.back().kind, RecordingAudio::Call::Close) << c.name;
  }
}

TEST(Startup, TheEndOfInputEndsTheRunWithTheTerminalRestoredAndTheSpeakerClosed) {
  FakeHost host;
  // After j the game asks for a move and the script has nothing more, which ends the run with 129,
  // that is 128 plus 1, the status of a hangup.
  host.pump.type("j");
  EXPECT_EQ(run(host, {}), 129);
  EXPECT_EQ(host.displayImpl.restores, 1);
  ASSERT_FALSE(host.audioImpl.calls.empty());
  EXPECT_EQ(host.audioImpl.calls.back().kind, RecordingAudio::Call::Close);
}

}  // namespace
}  // namespace gooibak
