// The real program in a pseudo-terminal: options, no terminal, signals, resizing, colours.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <regex>
#include <thread>

#include "support/piped_run.h"
#include "support/vterm_checks.h"
#include "support/vterm_picture.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;

// Also the limit for the runs that end by themselves, with the usage or an error, where no picture
// follows the calibration.
constexpr auto START = 10s;  // calibration (about a second) and the first picture
constexpr auto RULES = 15s;  // the title page stands for five seconds
// Row 16, column 53, one row high and four columns wide. The Colours test reads the cell at its
// top left corner, so that corner has to stay on the "V".
constexpr Region TITLE_VERSION{16, 53, 1, 4};  // "V2.1", right of the title's letters
// Used with regex_match, which needs the whole string to fit: callers first cut off the padding
// blanks or the newline.
const char* const CALIBRATION = R"(elapsed count = \d+ Time constant = \d+)";
const char* const RULES_LINE = "Dit spel wordt gespeeld tussen een speler en de computer.";
// Kept without line ends, because a terminal adds \r\n and a pipe a bare \n. The texts are plain
// ASCII, so size() is both the columns a line takes and the bytes it costs.
const std::vector<std::string> USAGE = {
    "GOOIBAK [opties]",
    "Opties zijn : -m    gebruik geen muis",
    "              -g    maak geen geluid",
    "              -s    snel display",
    "              -w    eigen venster",
};

// Strips blanks at the end alone; the indentation in front stays, since the usage lines are
// compared with theirs.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A failure at start-up: what was found, then what to do, in Dutch and then in English.
struct Failure {
  std::string dutch;
  std::string english;
  // Exactly what standard error gets on a pipe. It holds two \n, so on a terminal the same text
  // costs text().size() + 2 bytes, one \r more for each line.
  std::string text() const { return "gooibak: " + dutch + "\ngooibak: " + english + "\n"; }
};

// `shown` is the letter as the message prints it, not as it was typed: a control byte is passed in
// already written out, such as \x1B.
Failure unknownLetter(const std::string& shown) {
  return {"onbekende optieletter '" + shown + "'; kies een van de opties hieronder",
          "unknown option letter '" + shown + "'; choose one of the options below"};
}

// "-h" and a long option look like a request for help: the lines point at --help.
Failure pointingAtHelp(Failure unknown) {
  // Works on its own copy of the failure and extends both languages alike, behind the text that
  // names the option.
  unknown.dutch += ", of gooibak --help voor hulp";
  unknown.english += ", or gooibak --help for help";
  return unknown;
}

constexpr int WIDE = 160;  // a terminal wide enough for each message to keep to one row

// Checks the text row by row and then the total of bytes received. The rows alone would not show
// control sequences that leave no text behind; the total does, because it leaves no room for a
// byte beyond the expected lines.
TEST(Options, EndBeforeTheScreenIsTaken) {
  struct Case {
    std::string arg;
    // A request for the usage ends with 0 and an unknown letter with 1. The "m" in front is a
    // valid option, so these cases also cover a letter that is not the first.
    int status;
    std::optional<Failure> failure;  // between the calibration line and the usage
  } cases[] = {{"-?", 0, std::nullopt}, {"-mx", 1, unknownLetter("x")}, {"-m?", 0, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    VtermSession s({.args = {c.arg}, .columns = WIDE});
    ASSERT_EQ(s.waitForExit(START), c.status);
    EXPECT_TRUE(std::regex_match(trimmed(s.rowText(1)), std::regex(CALIBRATION))) << s.rowText(1);
    // The length of the calibration line differs from run to run with its numbers, so it is taken
    // from the screen. It is ASCII, one byte for each cell.
    std::size_t written = trimmed(s.rowText(1)).size() + 2;  // the terminal writes \r\n
    int row = 2;
    // `row` moves on with each line read, so the usage is expected from row 2 without a failure
    // and from row 4 after its two lines.
    if (c.failure) {
      EXPECT_EQ(trimmed(s.rowText(row++)), "gooibak: " + c.failure->dutch);
      EXPECT_EQ(trimmed(s.rowText(row++)), "gooibak: " + c.failure->english);
      written += c.failure->text().size() + 2;
    }
    for (const std::string& line : USAGE) {
      EXPECT_EQ(trimmed(s.rowText(row++)), line);
      written += line.size() + 2;
    }
    // Nothing else reached the terminal: no screen taken and given back.
    EXPECT_EQ(s.bytesReceived(), written);
    EXPECT_TRUE(terminalGivenBack(s));
  }
}

// Through pipes the two streams can be told apart, which a terminal does not allow. Both are
// compared whole, so a line on the wrong stream fails the test.
TEST(Options, ABadLetterIsNamedOnStandardErrorAndTheUsageStaysOnStandardOutput) {
  std::string usage;
  for (const std::string& line : USAGE) usage += line + "\n";
  // The expected text names just the first unknown letter. For "-m", ESC and "[2J" that is the
  // ESC, written as \x1B, and the characters behind it are not mentioned.
  struct Case {
    std::string arg;
    Failure failure;
  } cases[] = {
      {"-x", unknownLetter("x")},
      {"-mZ", unknownLetter("Z")},
      {"-g\u00e9", unknownLetter("\u00e9")},  // a letter of two bytes, named whole
      {"-\u4e2d", unknownLetter("\u4e2d")},
      {"-m\x1b[2J", unknownLetter("\\x1B")},  // nothing that acts on the terminal
      {"-h", pointingAtHelp(unknownLetter("h"))},
      {"--hlep", pointingAtHelp({"onbekende optie '--hlep'; kies een van de opties hieronder",
                                 "unknown option '--hlep'; choose one of the options below"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    const PipedRun run = runPiped({c.arg});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.failure.text());
    // The calibration line varies and needs the pattern; what follows its newline is fixed and is
    // compared exactly.
    const std::size_t firstLineEnd = run.out.find('\n');
    ASSERT_NE(firstLineEnd, std::string::npos) << run.out;
    EXPECT_TRUE(std::regex_match(run.out.substr(0, firstLineEnd), std::regex(CALIBRATION))) << run.out;
    EXPECT_EQ(run.out.substr(firstLineEnd + 1), usage);
  }
}

TEST(Options, HelpOnAPipePrintsOnlyTheLines) {
  const PipedRun run = runPiped({"-?"});
  EXPECT_EQ(run.status, 0);
  const std::size_t firstLineEnd = run.out.find('\n');
  ASSERT_NE(firstLineEnd, std::string::npos) << run.out;
  EXPECT_TRUE(std::regex_match(run.out.substr(0, firstLineEnd), std::regex(CALIBRATION))) << run.out;
  std::string usage;
  for (const std::string& line : USAGE) usage += line + "\n";
  EXPECT_EQ(run.out.substr(firstLineEnd + 1), usage);
  // Asked for, the usage is no failure: standard error stays empty, unlike with a bad letter,
  // where the usage is the same.
  EXPECT_EQ(run.err, "");
}

// The common end of the messages in the next two tests. It starts with a blank because it is
// joined straight onto a verb such as "moeten" or "be".
const std::string MUST_BE_A_TERMINAL_DUTCH = " een terminal zijn, of gebruik gooibak -w voor een venster";
const std::string MUST_BE_A_TERMINAL_ENGLISH = " a terminal, or use gooibak -w for a window";

// With both streams on pipes one message covers the two together. Status 2 sets a missing or
// unusable terminal apart from a bad option, which gives 1.
TEST(NoTerminal, NeitherStandardInputNorOutputATerminalEndsWithStatus2) {
  const PipedRun run = runPiped({});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(std::regex_match(run.out, std::regex(std::string(CALIBRATION) + "\n"))) << run.out;
  const Failure failure{"standaardinvoer en -uitvoer zijn geen terminal; beide moeten" + MUST_BE_A_TERMINAL_DUTCH,
                        "standard input and output are not a terminal; both must be" + MUST_BE_A_TERMINAL_ENGLISH};
  EXPECT_EQ(run.err, failure.text());
}

// One descriptor is closed while the other stays on the terminal, so the message has to name the
// one at fault. It can still be read from the screen in both cases, even with standard output
// closed.
TEST(NoTerminal, AClosedStandardInputOrOutputIsNoTerminal) {
  struct Case {
    int closed;
    std::string dutch, english;
    bool calibrationShown;  // a closed standard output shows nothing of it
  } cases[] = {
      {STDIN_FILENO, "standaardinvoer", "standard input", true},
      {STDOUT_FILENO, "standaarduitvoer", "standard output", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    VtermSession s({.columns = WIDE, .closedDescriptors = {c.closed}});
    ASSERT_EQ(s.waitForExit(START), 2);
    // The messages stand on rows 2 and 3 below the calibration line, but on rows 1 and 2 when
    // standard output is closed and that line is not shown.
    int row = 1;
    if (c.calibrationShown) {
      EXPECT_TRUE(std::regex_match(trimmed(s.rowText(row++)), std::regex(CALIBRATION)));
    }
    EXPECT_EQ(trimmed(s.rowText(row++)), "gooibak: " + c.dutch +
                                             " is geen terminal; standaardinvoer en -uitvoer moeten allebei" +
                                             MUST_BE_A_TERMINAL_DUTCH);
    EXPECT_EQ(trimmed(s.rowText(row++)), "gooibak: " + c.english +
                                             " is not a terminal; standard input and output must both be" +
                                             MUST_BE_A_TERMINAL_ENGLISH);
    // `row` now points just below the last message: no usage text follows.
    EXPECT_EQ(trimmed(s.rowText(row)), "");
    EXPECT_TRUE(terminalGivenBack(s));
  }
}

// An unknown, an empty and a too limited TERM each have their own message, with the same advice
// behind it. An ESC in the name is shown as \x1B, so printing the name cannot clear the screen.
TEST(NoTerminal, AnUnusableTermIsNamedAndLeavesTheTerminalAlone) {
  const std::string TRY_DUTCH = "; probeer TERM=xterm-256color, of gooibak -w voor een venster";
  const std::string TRY_ENGLISH = "; try TERM=xterm-256color, or gooibak -w for a window";
  struct Case {
    std::string term;
    Failure failure;
  } cases[] = {
      {"gooibak-no-such-terminal",
       {"onbekend terminaltype 'gooibak-no-such-terminal' (TERM)" + TRY_DUTCH,
        "unknown terminal type 'gooibak-no-such-terminal' (TERM)" + TRY_ENGLISH}},
      {"", {"geen terminaltype (TERM is niet gezet)" + TRY_DUTCH, "no terminal type (TERM is not set)" + TRY_ENGLISH}},
      {"no\x1b[2Jsuch",
       {"onbekend terminaltype 'no\\x1B[2Jsuch' (TERM)" + TRY_DUTCH,
        "unknown terminal type 'no\\x1B[2Jsuch' (TERM)" + TRY_ENGLISH}},
      {"dumb",
       {"terminaltype 'dumb' (TERM) kan de cursor niet plaatsen" + TRY_DUTCH,
        "terminal type 'dumb' (TERM) cannot place the cursor" + TRY_ENGLISH}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    VtermSession s({.term = c.term, .columns = WIDE});
    ASSERT_EQ(s.waitForExit(START), 2);
    EXPECT_TRUE(std::regex_match(trimmed(s.rowText(1)), std::regex(CALIBRATION)));
    EXPECT_EQ(trimmed(s.rowText(2)), "gooibak: " + c.failure.dutch);
    EXPECT_EQ(trimmed(s.rowText(3)), "gooibak: " + c.failure.english);
    // The calibration line and the two lines, each ended by the terminal's \r\n.
    EXPECT_EQ(s.bytesReceived(), trimmed(s.rowText(1)).size() + 2 + c.failure.text().size() + 2);
  }
}

TEST(Start, ShowsTitleThenRulesAndEndsRestoredOnSigterm) {
  VtermSession s({});
  ASSERT_TRUE(showsPicture(s, {{"V2.1"}}, START, TITLE_VERSION));
  // Looked at while the title is up, so that the check after the signal is about a screen that
  // really was taken.
  EXPECT_TRUE(s.altScreen());
  ASSERT_TRUE(s.waitForText(10, 10, RULES_LINE, RULES)) << s.screenText();
  s.signal(SIGTERM);
  // A shell's convention for an end by a signal: 128 plus its number, for SIGTERM 128 + 15 = 143.
  EXPECT_EQ(s.waitForExit(5s), 128 + SIGTERM);
  EXPECT_TRUE(terminalGivenBack(s));
}

TEST(Start, PlainStartRunsToTheEndWithStatus0) {
  VtermSession s({});
  ASSERT_TRUE(s.waitForText(10, 10, RULES_LINE, RULES)) << s.screenText();
  ASSERT_TRUE(s.waitForText(25, 25, "Wil jij beginnen ? ", 5s)) << s.screenText();
  s.sendKeys("je");  // begin, and end the game at the first turn
  ASSERT_TRUE(s.waitForText(6, 23, "Nog een keer ? ", 30s)) << s.screenText();
  s.sendKeys("n");
  EXPECT_EQ(s.waitForExit(10s), 0);
  EXPECT_TRUE(terminalGivenBack(s));
}

TEST(Start, EndsAtOnceOnTerminatingSignals) {
  struct Case {
    const char* name;
    // Called once the title shows. Ctrl-C goes in as the byte 3 through the terminal, and has to
    // give the same status as SIGINT sent directly, 128 + 2 = 130.
    std::function<void(VtermSession&)> end;
    int status;
  } cases[] = {
      {"SIGINT", [](VtermSession& s) { s.signal(SIGINT); }, 128 + SIGINT},
      {"Ctrl-C typed", [](VtermSession& s) { s.sendKeys("\x03"); }, 128 + SIGINT},
      {"SIGHUP", [](VtermSession& s) { s.signal(SIGHUP); }, 128 + SIGHUP},
      {"SIGQUIT", [](VtermSession& s) { s.signal(SIGQUIT); }, 128 + SIGQUIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VtermSession s({});
    ASSERT_TRUE(showsPicture(s, {{"V2.1"}}, START, TITLE_VERSION));
    c.end(s);
    EXPECT_EQ(s.waitForExit(5s), c.status);
    EXPECT_TRUE(terminalGivenBack(s));
  }
}

// Echo off while the program has written nothing yet: during the calibration.
bool echoOffDuringTheCalibration(VtermSession& s) {
  const auto deadline = std::chrono::steady_clock::now() + START;
  while (std::chrono::steady_clock::now() < deadline && !s.hasWritten()) {
    // hasWritten() is asked again after echoes(): the first output may have come between the two
    // calls, and then echo off would say nothing about the calibration.
    if (!s.echoes()) return !s.hasWritten();
    std::this_thread::sleep_for(1ms);
  }
  // Reached when output came while echo was still on, or when the time ran out.
  return false;
}

TEST(Calibration, KeysTypedMeanwhileAreNotEchoedAndEchoComesBackOnEveryPath) {
  {
    SCOPED_TRACE("a key and a terminal's answer typed during the calibration, then a game");
    VtermSession s({.args = {"-m", "-s", "-g"}});
    ASSERT_TRUE(echoOffDuringTheCalibration(s)) << "echo stayed on during the calibration";
    // Neither may show up later or count as an answer: the game must still stop at its question
    // and take the "j" sent there.
    s.sendKeys("x\x1b[?62;22c");
    ASSERT_TRUE(settledOn(s, 25, 25, "Wil jij beginnen ? ", RULES)) << s.screenText();
    s.sendKeys("je");
    ASSERT_TRUE(settledOn(s, 6, 23, "Nog een keer ? ", START)) << s.screenText();
    s.sendKeys("n");
    EXPECT_EQ(s.waitForExit(5s), 0);
    EXPECT_TRUE(terminalGivenBack(s));
    // The shell's screen: the calibration line alone, nothing typed before it.
    EXPECT_TRUE(std::regex_match(trimmed(s.rowText(1)), std::regex(CALIBRATION))) << s.rowText(1);
    EXPECT_EQ(trimmed(s.rowText(2)), "");
  }
  // Ways to end before a game starts. The last two need nothing done to them, as the program stops
  // by itself once the calibration is over; hence their empty functions.
  struct Case {
    const char* name;
    VtermOptions options;
    std::function<void(VtermSession&)> during;
    int status;
  } cases[] = {
      {"a signal", {}, [](VtermSession& s) { s.signal(SIGTERM); }, 128 + SIGTERM},
      {"Ctrl-C typed", {}, [](VtermSession& s) { s.sendKeys("\x03"); }, 128 + SIGINT},
      {"an unknown terminal type", {.term = "gooibak-no-such-terminal", .columns = WIDE}, [](VtermSession&) {}, 2},
      {"the usage text", {.args = {"-?"}}, [](VtermSession&) {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VtermSession s(c.options);
    // Has to come before during(): it makes sure that the signal or the key arrives while echo is
    // off, the state that must be undone.
    ASSERT_TRUE(echoOffDuringTheCalibration(s));
    c.during(s);
    EXPECT_EQ(s.waitForExit(START), c.status);
    EXPECT_TRUE(s.echoes());
  }
}

TEST(Start, EndOfInputEndsTheProgram) {
  VtermSession s({});
  ASSERT_TRUE(s.waitForText(10, 10, RULES_LINE, RULES));
  s.hangUp();
  // The same status as for a SIGHUP sent to the program, 128 + 1 = 129.
  EXPECT_EQ(s.waitForExit(5s), 128 + SIGHUP);
}

TEST(Resize, SmallerShowsTheNoticeAndTheScreenComesBackUnchanged) {
  VtermSession s({});
  // Waits for a settled screen, because the text saved next is compared whole later; a half drawn
  // page would never match.
  ASSERT_TRUE(settledOn(s, 10, 10, RULES_LINE, RULES));
  const std::string before = s.screenText();
  const VtermCell colourBefore = s.cell(10, 10);

  // Too small both ways, 20 rows for 25 and 70 columns for 80.
  s.resize(20, 70);
  // Twenty empty rows, one for each row of the small terminal, so the picture covers the whole of
  // it and not just the notice.
  ScreenPicture notice{std::vector<std::string>(20)};
  // Centred: the text has 39 characters, (70 - 39) / 2 = 15 blanks rounded down, and the English
  // line has 32, (70 - 32) / 2 = 19. Two lines in 20 rows leave 9 above, so the first is index 9,
  // row 10.
  notice.text[9] = std::string(15, ' ') + "Maak het venster minstens 80 x 25 groot";
  notice.text[10] = std::string(19, ' ') + "Make the window at least 80 x 25";
  EXPECT_TRUE(showsPicture(s, notice, 5s, {1, 1, 20, 70}));
  s.resize(25, 80);
  EXPECT_TRUE(s.waitFor([&] { return s.screenText() == before; }, 5s)) << s.screenText();
  // screenText() carries no colours, so one cell of the rules line is compared for them as well.
  EXPECT_EQ(s.cell(10, 10).fg, colourBefore.fg);
  EXPECT_EQ(s.cell(10, 10).bg, colourBefore.bg);
}

TEST(Resize, LargerTerminalShowsTheScreenCentred) {
  VtermSession s({.rows = 30, .columns = 100});
  // (30 - 25) / 2 = 2 rows and (100 - 80) / 2 = 10 columns of margin.
  ASSERT_TRUE(s.waitForText(10 + 2, 10 + 10, RULES_LINE, RULES)) << s.screenText();
  EXPECT_EQ(s.cell(1, 1).ch, 0u);
  EXPECT_EQ(s.cell(12, 19).bg, 4);  // the screen's own blue background starts at column 11
  // Column 10 is the last of the left margin; -1 is the terminal's default colour, so the blue
  // does not spill over.
  EXPECT_EQ(s.cell(12, 10).bg, -1);
  // At exactly 80 x 25 the margins are gone, and the line moves from row 12, column 20 back to row
  // 10, column 10.
  s.resize(25, 80);
  EXPECT_TRUE(s.waitForText(10, 10, RULES_LINE, 5s)) << s.screenText();
}

TEST(Colours, TitleInYellowOnBlueAsTheTerminalCan) {
  struct Case {
    std::string term;
    std::vector<std::pair<std::string, std::string>> env;
    // Colour numbers as the terminal holds them, -1 for its default. Where bright yellow is not to
    // be had, bold stands in for the brightness.
    int fg, bg;
    bool bold;
  } cases[] = {
      {"xterm-256color", {}, 11, 4, false},  // bright yellow as colour 11
      {"screen", {}, 3, 4, true},            // eight colours: brown in bold
      {"xterm-mono", {}, -1, -1, true},      // no colours: bright as bold, black background
      {"xterm-256color", {{"NO_COLOR", "1"}}, -1, -1, true},
      {"xterm-256color", {{"NO_COLOR", ""}}, 11, 4, false},  // empty counts as not set
  };
  for (const Case& c : cases) {
    // The conditional keeps env[0] from being read in the cases that set no variable.
    SCOPED_TRACE(c.term + (c.env.empty() ? "" : " NO_COLOR=" + c.env[0].second));
    VtermSession s({.term = c.term, .env = c.env});
    ASSERT_TRUE(showsPicture(s, {{"V2.1"}}, START, TITLE_VERSION));
    ASSERT_TRUE(s.waitForSettled(START));
    const VtermCell cell = s.cell(TITLE_VERSION.top, TITLE_VERSION.left);
    EXPECT_EQ(cell.ch, U'V');
    EXPECT_EQ(cell.fg, c.fg);
    EXPECT_EQ(cell.bg, c.bg);
    EXPECT_EQ(cell.bold, c.bold);
    // Without colours the title is set off by bold alone, not by reverse video.
    EXPECT_FALSE(cell.reverse);
    s.signal(SIGTERM);
    EXPECT_EQ(s.waitForExit(5s), 128 + SIGTERM);
  }
}

}  // namespace
}  // namespace gooibak::testing
