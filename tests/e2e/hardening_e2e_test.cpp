// The game as terminals and links really behave: sequences it cannot decode, pastes,
// mouse reports nobody asked for, a terminal that stops reading, a window too small,
// a size in the environment, a tap without motion, signals that come together. Every
// case ends by looking at the terminal the program leaves behind.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "game_timing.h"
#include "play_steps.h"
#include "support/board_picture.h"
#include "support/board_text.h"
#include "support/game_search.h"
#include "support/vterm_checks.h"
#include "support/vterm_picture.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;

constexpr Region TURN_LINE{12, 59, 1, 22};

VtermOptions game(std::vector<std::string> args) {
  VtermOptions options;
  options.args = std::move(args);
  return options;
}

TEST(Hardening, SequencesPastesAndStrayMouseReportsThrowNoStone) {
  // Each is sent on its own at the column question; none may throw a stone. "~" marks a
  // pause of that many milliseconds within the sequence, as over a slow link.
  struct Piece {
    std::string bytes;
    int pauseAfterMs = 0;
  };
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
  } cases[] = {
      {"F1 of PuTTY and the Linux console", {{"\x1b[11~"}}},
      {"Home", {{"\x1b[1~"}}},
      {"F4 of the Linux console", {{"\x1b[14~"}}},
      {"a CSI-u key", {{"\x1b[57;5u"}}},
      {"Ctrl-Up split after 5 by 60 ms", {{"\x1b[1;5", 60}, {"A"}}},
      {"Ctrl-Up split after 5 by 300 ms", {{"\x1b[1;5", 300}, {"A"}}},
      {"cut after the introducer", {{"\x1b[", 150}, {"24~"}}},
      {"SS3 with parameters", {{"\x1bO1;5P"}}},
      {"an OSC answer", {{"\x1b]11;rgb:0000/0000/0000\x1b\\"}}},
      {"a DCS answer", {{"\x1bP1$r0m\x1b\\"}}},
      {"Alt-3", {{"\x1b" "3"}}},
      {"an unasked SGR mouse report", {{"\x1b[<0;11;10M\x1b[<0;11;10m"}}},
      {"an unasked X10 mouse report", {{"\x1b[M 14\x1b[M#14"}}},
      {"8-bit CSI", {{"\xc2\x9b" "12~"}}},
  };
  VtermSession s(game({"-m", "-s", "-g"}));
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  EXPECT_TRUE(s.bracketedPaste());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Piece& piece : c.pieces) {
      s.sendKeys(piece.bytes);
      if (piece.pauseAfterMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(piece.pauseAfterMs));
    }
    ASSERT_TRUE(s.waitForSettled(STEP));
    EXPECT_EQ(humanStones(s), 0) << s.screenText();
    EXPECT_TRUE(showsPicture(s, {{"Beurt: 1"}}, STEP, TURN_LINE));
  }
  {
    SCOPED_TRACE("a paste of 3");
    s.paste("3");
    ASSERT_TRUE(s.waitForSettled(STEP));
    EXPECT_EQ(humanStones(s), 0) << s.screenText();
  }
  // Typed keys still count, the first right after a sequence.
  s.sendKeys("\x1b[11~");
  std::this_thread::sleep_for(450ms);
  s.sendKeys("5");
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 2", STEP)) << s.screenText();
  EXPECT_EQ(humanStonesPerColumn(s)[5], 1);
  EXPECT_EQ(humanStones(s), 1);
  endAndExpectRestored(s);
}

TEST(Hardening, StrayMouseReportsThrowNoStoneWhereTheOldEncodingIsDeclared) {
  // screen declares the X10 reports, so curses takes their start as a key of its own.
  VtermOptions options = game({"-m", "-s", "-g"});
  options.term = "screen";
  VtermSession s(options);
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  for (const char* report : {"\x1b[M 14", "\x1b[M#14", "\x1b[<0;11;10M\x1b[<0;11;10m"}) {
    SCOPED_TRACE(report);
    s.sendKeys(report);
    ASSERT_TRUE(s.waitForSettled(STEP));
    EXPECT_EQ(humanStones(s), 0) << s.screenText();
  }
  s.sendKeys("6");
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 2", STEP)) << s.screenText();
  EXPECT_EQ(humanStonesPerColumn(s)[6], 1);
  endAndExpectRestored(s);
}

TEST(Hardening, CtrlSIsAKeyAndFlowControlComesBack) {
  VtermSession s(game({"-m", "-s", "-g"}));
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  EXPECT_FALSE(s.flowControl());
  s.sendKeys("\x13");  // Ctrl-S: with flow control the terminal would stop showing
  s.sendKeys("4");
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 2", STEP)) << s.screenText();
  EXPECT_EQ(humanStonesPerColumn(s)[4], 1);
  endAndExpectRestored(s);
}

// Stops reading the terminal while the program has far more to show than the terminal's
// buffer holds: every resize makes it paint the whole screen again.
void stopReadingWhileItPaints(VtermSession& s) {
  for (int i = 0; i < 60; ++i) {
    s.resize(i % 2 == 0 ? 30 : 25, i % 2 == 0 ? 100 : 80);
    std::this_thread::sleep_for(10ms);
  }
  std::this_thread::sleep_for(100ms);
}

// How soon it ends is measured by bench/stalled-exit.
TEST(Hardening, ATerminalThatStopsReadingStillLetsASignalEndTheProgram) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    VtermSession s(game({"-m", "-s", "-g"}));
    ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
    stopReadingWhileItPaints(s);
    s.signal(sig);
    EXPECT_EQ(s.waitForExitUnread(STEP), 128 + sig);
    // The line discipline is given back even where the last bytes could not go out.
    EXPECT_TRUE(s.flowControl());
  }
}

TEST(Hardening, ATerminalThatReadsAgainSoonGetsItsScreenBack) {
  VtermSession s(game({"-m", "-s", "-g"}));
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  stopReadingWhileItPaints(s);
  s.signal(SIGTERM);
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(s.waitForExit(STEP), 128 + SIGTERM);
  EXPECT_TRUE(terminalGivenBack(s));
}

TEST(Hardening, KeysTypedWhileTheWindowIsTooSmallPlayNothing) {
  VtermSession s(game({"-m", "-s", "-g"}));
  ASSERT_TRUE(settledOn(s, 25, 25, "Wil jij beginnen ? ", FIRST_QUESTION)) << s.screenText();
  s.resize(24, 80);
  // The notice alone in the middle: Dutch, then English on its own line.
  ScreenPicture notice{std::vector<std::string>(24)};
  notice.text[11] = std::string(20, ' ') + "Maak het venster minstens 80 x 25 groot";
  notice.text[12] = std::string(24, ' ') + "Make the window at least 80 x 25";
  ASSERT_TRUE(showsPicture(s, notice, STEP, {1, 1, 24, 80}));
  s.sendKeys("j4");
  ASSERT_TRUE(s.waitForSettled(STEP));
  s.resize(25, 80);
  ASSERT_TRUE(settledOn(s, 25, 25, "Wil jij beginnen ? ", STEP)) << s.screenText();
  EXPECT_EQ(s.cell(25, 44).ch, 0u) << "an answer was echoed";
  s.sendKeys("j");
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 1", STEP)) << s.screenText();
  EXPECT_EQ(humanStones(s), 0);
  endAndExpectRestored(s);
}

TEST(Hardening, ATapWithoutMotionPicksItsColumnAfterAnAnimatedMove) {
  VtermSession s(game({"-g"}));
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  ASSERT_TRUE(s.waitFor([&] { return s.mouseMode() == 3; }, STEP));
  // Press and release at text column 11 (board column 1), then at 53 (column 8), each
  // with no motion report before it, as a tap on a touch screen comes.
  const auto tap = [&](int column) {
    s.sendKeys("\x1b[<0;" + std::to_string(column) + ";20M");
    std::this_thread::sleep_for(80ms);
    s.sendKeys("\x1b[<0;" + std::to_string(column) + ";20m");
  };
  tap(11);
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 2", 15s)) << s.screenText();
  EXPECT_EQ(humanStonesPerColumn(s)[1], 1);
  ASSERT_TRUE(s.waitFor([&] { return s.mouseMode() == 3; }, STEP));
  tap(53);
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 3", 15s)) << s.screenText();
  EXPECT_EQ(humanStonesPerColumn(s)[8], 1) << s.screenText();
  endAndExpectRestored(s);
}

TEST(Hardening, TheWindowSizeCountsNotTheEnvironment) {
  for (const auto& [columns, lines] : {std::pair{"10", "5"}, std::pair{"100000", "100000"}}) {
    SCOPED_TRACE(std::string(columns) + " x " + lines);
    VtermOptions options = game({"-m", "-s", "-g"});
    options.env = {{"COLUMNS", columns}, {"LINES", lines}};
    VtermSession s(options);
    ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
    EXPECT_TRUE(showsPicture(s, boardPicture(boardFromText(EMPTY_BOARD)), STEP, BOARD_REGION));
    endAndExpectRestored(s);
  }
}

TEST(Hardening, ASuspendAndAResizeInOneWaitAreBothSeen) {
  VtermOptions options;
  options.program = GOOIBAK_TERMINAL_DRIVER;
  VtermSession s(options);
  ASSERT_TRUE(settledOn(s, 25, 80, "E", STEP));
  ASSERT_EQ(s.altScreenEntries(), 1);
  s.sendKeys("s");  // busy until both signals are there: they wait for the next wait
  ASSERT_TRUE(showsPicture(s, {{"busy"}}, STEP, {12, 1, 1, 80}));
  s.signal(SIGTSTP);
  s.resize(30, 100);
  // The suspend left the screen and took it back; the new size centres the picture.
  EXPECT_TRUE(s.waitFor([&] { return s.altScreenEntries() == 2; }, STEP)) << s.altScreenEntries();
  EXPECT_TRUE(s.waitForText(27, 90, "E", STEP)) << s.screenText();
  s.sendKeys("q");
  EXPECT_EQ(s.waitForExit(STEP), 0);
  EXPECT_TRUE(terminalGivenBack(s));
}

TEST(Hardening, AWholeGameIsPlayedWithStandardErrorClosed) {
  // As a shell's 2>&- starts it: the program's own pipes and files must not take its place.
  const RulesGame start = startGame('j');
  const auto win = findMoves(start, [](const RulesGame& g) { return g.outcome == Outcome::HumanWins; }, 8);
  ASSERT_TRUE(win);
  VtermOptions options = game({"-s"});
  options.closedDescriptors = {STDERR_FILENO};
  VtermSession s(options);
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  std::string keys;
  for (const int column : *win) keys += static_cast<char>('0' + column);
  s.sendKeys(keys);
  ASSERT_TRUE(settledOn(s, 6, 23, "Nog een keer ? ", STEP)) << s.screenText();
  EXPECT_TRUE(showsPicture(s, boardPicture(play(start, *win).rules), STEP, BOARD_REGION));
  EXPECT_TRUE(s.waitForText(25, 25, " Jij wint!!! ", STEP)) << s.screenText();
  s.sendKeys("n");
  EXPECT_EQ(s.waitForExit(STEP), 0);
  EXPECT_TRUE(terminalGivenBack(s));
}

}  // namespace
}  // namespace gooibak::testing
