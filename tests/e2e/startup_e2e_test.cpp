// The real program in a pseudo-terminal: options, no terminal, signals, resizing, colours.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <regex>

#include "support/piped_run.h"
#include "support/vterm_checks.h"
#include "support/vterm_picture.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto START = 10s;  // calibration (about a second) and the first picture
constexpr auto RULES = 15s;  // the title page stands for five seconds
constexpr Region TITLE_VERSION{16, 53, 1, 4};  // "V2.1", right of the title's letters
const char* const CALIBRATION = R"(elapsed count = \d+ Time constant = \d+)";
const char* const RULES_LINE = "Dit spel wordt gespeeld tussen een speler en de computer.";
const std::vector<std::string> USAGE = {
    "GOOIBAK [opties]",
    "Opties zijn : -m    gebruik geen muis",
    "              -g    maak geen geluid",
    "              -s    snel display",
    "              -w    eigen venster",
};

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(Options, EndBeforeTheScreenIsTaken) {
  struct Case {
    std::string arg;
    int status;
  } cases[] = {{"-?", 0}, {"-mx", 1}, {"-m?", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    VtermSession s({.args = {c.arg}});
    ASSERT_EQ(s.waitForExit(START), c.status);
    EXPECT_TRUE(std::regex_match(trimmed(s.rowText(1)), std::regex(CALIBRATION))) << s.rowText(1);
    std::size_t written = trimmed(s.rowText(1)).size() + 2;  // the terminal writes \r\n
    for (std::size_t i = 0; i < USAGE.size(); ++i) {
      EXPECT_EQ(trimmed(s.rowText(static_cast<int>(i) + 2)), USAGE[i]);
      written += USAGE[i].size() + 2;
    }
    // Nothing else reached the terminal: no screen taken and given back.
    EXPECT_EQ(s.bytesReceived(), written);
    EXPECT_TRUE(terminalGivenBack(s));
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
  EXPECT_EQ(run.err, "");
}

TEST(NoTerminal, StdoutNotATerminalEndsWithStatus2) {
  const PipedRun run = runPiped({});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(std::regex_match(run.out, std::regex(std::string(CALIBRATION) + "\n"))) << run.out;
  EXPECT_EQ(run.err, "gooibak: geen bruikbare terminal gevonden\n");
}

TEST(NoTerminal, UnusableTermLeavesTheTerminalAlone) {
  struct Case {
    std::string term;
    std::string message;
  } cases[] = {
      {"gooibak-no-such-terminal", "gooibak: onbekend terminaltype (TERM)"},
      {"dumb", "gooibak: deze terminal kan de cursor niet plaatsen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    VtermSession s({.term = c.term});
    ASSERT_EQ(s.waitForExit(START), 2);
    EXPECT_TRUE(std::regex_match(trimmed(s.rowText(1)), std::regex(CALIBRATION)));
    EXPECT_EQ(trimmed(s.rowText(2)), c.message);
    EXPECT_EQ(s.bytesReceived(), trimmed(s.rowText(1)).size() + 2 + c.message.size() + 2);
  }
}

TEST(Start, ShowsTitleThenRulesAndEndsRestoredOnSigterm) {
  VtermSession s({});
  ASSERT_TRUE(showsPicture(s, {{"V2.1"}}, START, TITLE_VERSION));
  EXPECT_TRUE(s.altScreen());
  ASSERT_TRUE(s.waitForText(10, 10, RULES_LINE, RULES)) << s.screenText();
  s.signal(SIGTERM);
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

TEST(Start, EndOfInputEndsTheProgram) {
  VtermSession s({});
  ASSERT_TRUE(s.waitForText(10, 10, RULES_LINE, RULES));
  s.hangUp();
  EXPECT_EQ(s.waitForExit(5s), 128 + SIGHUP);
}

TEST(Resize, SmallerShowsTheNoticeAndTheScreenComesBackUnchanged) {
  VtermSession s({});
  ASSERT_TRUE(settledOn(s, 10, 10, RULES_LINE, RULES));
  const std::string before = s.screenText();
  const VtermCell colourBefore = s.cell(10, 10);

  s.resize(20, 70);
  ScreenPicture notice{std::vector<std::string>(20)};
  notice.text[9] = std::string(15, ' ') + "Maak het venster minstens 80 x 25 groot";
  notice.text[10] = std::string(19, ' ') + "Make the window at least 80 x 25";
  EXPECT_TRUE(showsPicture(s, notice, 5s, {1, 1, 20, 70}));
  s.resize(25, 80);
  EXPECT_TRUE(s.waitFor([&] { return s.screenText() == before; }, 5s)) << s.screenText();
  EXPECT_EQ(s.cell(10, 10).fg, colourBefore.fg);
  EXPECT_EQ(s.cell(10, 10).bg, colourBefore.bg);
}

TEST(Resize, LargerTerminalShowsTheScreenCentred) {
  VtermSession s({.rows = 30, .columns = 100});
  // (30 - 25) / 2 = 2 rows and (100 - 80) / 2 = 10 columns of margin.
  ASSERT_TRUE(s.waitForText(10 + 2, 10 + 10, RULES_LINE, RULES)) << s.screenText();
  EXPECT_EQ(s.cell(1, 1).ch, 0u);
  EXPECT_EQ(s.cell(12, 19).bg, 4);  // the screen's own blue background starts at column 11
  EXPECT_EQ(s.cell(12, 10).bg, -1);
  s.resize(25, 80);
  EXPECT_TRUE(s.waitForText(10, 10, RULES_LINE, 5s)) << s.screenText();
}

TEST(Colours, TitleInYellowOnBlueAsTheTerminalCan) {
  struct Case {
    std::string term;
    std::vector<std::pair<std::string, std::string>> env;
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
    SCOPED_TRACE(c.term + (c.env.empty() ? "" : " NO_COLOR=" + c.env[0].second));
    VtermSession s({.term = c.term, .env = c.env});
    ASSERT_TRUE(showsPicture(s, {{"V2.1"}}, START, TITLE_VERSION));
    ASSERT_TRUE(s.waitForSettled(START));
    const VtermCell cell = s.cell(TITLE_VERSION.top, TITLE_VERSION.left);
    EXPECT_EQ(cell.ch, U'V');
    EXPECT_EQ(cell.fg, c.fg);
    EXPECT_EQ(cell.bg, c.bg);
    EXPECT_EQ(cell.bold, c.bold);
    EXPECT_FALSE(cell.reverse);
    s.signal(SIGTERM);
    EXPECT_EQ(s.waitForExit(5s), 128 + SIGTERM);
  }
}

}  // namespace
}  // namespace gooibak::testing
