// Keys and replies over a slow link that splits them: the rest of a sequence comes long
// after its ESC, or a byte at a time, or after a pause longer than the patience. None of it
// may throw a stone, end the game or move the pointer; a key typed after a reply that never
// ends still counts; and while a sequence waits for its rest the game goes on as ever.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "game_timing.h"
#include "play_steps.h"
#include "support/board_picture.h"
#include "support/drop_plan.h"
#include "support/game_search.h"
#include "support/vterm_checks.h"
#include "support/vterm_picture.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;

constexpr Region TURN_LINE{12, 59, 1, 22};

// Bytes sent one piece after the other, each after its pause.
struct Piece {
  VtermSession::Duration pauseBefore;
  std::string bytes;
};

struct Split {
  std::string name;
  std::vector<Piece> pieces;
};

void send(VtermSession& s, const Split& split) {
  for (const Piece& piece : split.pieces) {
    s.drain(piece.pauseBefore);  // the terminal goes on reading meanwhile
    s.sendKeys(piece.bytes);
  }
}

// Each byte after the one before by `gap`.
Split byteByByte(std::string name, std::string_view bytes, VtermSession::Duration gap) {
  Split split{std::move(name), {}};
  for (const char c : bytes) split.pieces.push_back({split.pieces.empty() ? 0ms : gap, std::string(1, c)});
  return split;
}

// The game still at its first column question with an empty board: nothing was played.
void expectNothingPlayed(VtermSession& s, const RulesGame& start) {
  ASSERT_TRUE(s.waitForSettled(STEP));
  EXPECT_EQ(humanStones(s), 0) << s.screenText();
  EXPECT_TRUE(showsPicture(s, {{"Beurt: 1"}}, STEP, TURN_LINE));
  EXPECT_TRUE(showsPicture(s, boardPicture(start.rules), STEP, BOARD_REGION));
}

// A digit typed `pause` after half a reply plays its column, as the rules have it.
void expectDigitPlaysAfterHalfAReply(VtermSession& s, const RulesGame& start, int column) {
  s.sendKeys("\x1b[?62;2");
  s.drain(2s);
  s.sendKeys(std::to_string(column));
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 2", STEP)) << s.screenText();
  EXPECT_TRUE(showsPicture(s, boardPicture(play(start, {column}).rules), STEP, BOARD_REGION));
}

// At the first column question: none of the splits plays, then a digit typed after half a
// reply does.
void expectOnlyTheDigitPlays(VtermSession& s, const std::vector<Split>& splits, int column) {
  const RulesGame start = startGame('j');
  for (const Split& split : splits) {
    SCOPED_TRACE(split.name);
    send(s, split);
    expectNothingPlayed(s, start);
  }
  expectDigitPlaysAfterHalfAReply(s, start, column);
  endAndExpectRestored(s);
}

TEST(SlowLink, KeysCutAfterTheirEscapeOrSentAByteAtATimeThrowNoStone) {
  std::vector<Split> splits;
  for (const auto gap : {500ms, 1000ms, 2000ms}) {
    const std::string after = " after " + std::to_string(gap.count()) + " ms";
    splits.push_back({"Ctrl-Up" + after, {{0ms, "\x1b"}, {gap, "[1;5A"}}});
    splits.push_back({"F5" + after, {{0ms, "\x1b"}, {gap, "[15~"}}});
    splits.push_back({"F12" + after, {{0ms, "\x1b"}, {gap, "[24~"}}});
  }
  splits.push_back(byteByByte("Ctrl-Up a byte every 450 ms", "\x1b[1;5A", 450ms));
  VtermSession s({.args = {"-m", "-s", "-g"}});
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  expectOnlyTheDigitPlays(s, splits, 6);
}

TEST(SlowLink, RepliesCutAfterTheirEscapeNeitherPlayNorEndTheGame) {
  const std::vector<Split> splits = {
      {"device attributes after 1 s", {{0ms, "\x1b"}, {1s, "[?62;22c"}}},
      {"XTVERSION after 1 s", {{0ms, "\x1b"}, {1s, "P>|XTerm(379)\x1b\\"}}},
      {"a colour answer after 2 s", {{0ms, "\x1b"}, {2s, "]11;rgb:0000/0000/aaaa\x1b\\"}}},
      byteByByte("device attributes a byte every 450 ms", "\x1b[?62;22c", 450ms),
  };
  VtermSession s({.args = {"-m", "-s", "-g"}});
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  expectOnlyTheDigitPlays(s, splits, 3);
}

TEST(SlowLink, AMotionReportCutAfterItsEscapeThrowsNoStone) {
  VtermSession s({.args = {"-s", "-g"}});
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  ASSERT_TRUE(s.waitFor([&] { return s.mouseMode() == 3; }, STEP));
  // The pointer off the board, where the board's picture does not see it.
  s.mouseMove(2, 80);
  ASSERT_TRUE(showsPicture(s, boardPicture(startGame('j').rules), STEP, BOARD_REGION));
  // Motion to text row 10, column 35 and on to row 12, column 41: the digits of either
  // would be columns if read as keys.
  std::vector<Split> splits;
  for (const std::string report : {"[<35;35;10M", "[<35;41;12M"}) {
    splits.push_back({report, {{0ms, "\x1b"}, {1s, report}}});
  }
  expectOnlyTheDigitPlays(s, splits, 2);
}

TEST(SlowLink, RepliesCutInTheMiddleByMoreThanThePatienceThrowNoStone) {
  // Their rest comes in one piece, long after the first part: it is recognised as such.
  std::vector<Split> splits;
  for (const auto gap : {1500ms, 3000ms}) {
    const std::string after = " cut for " + std::to_string(gap.count()) + " ms";
    splits.push_back({"a cursor position report" + after, {{0ms, "\x1b[24;3"}, {gap, "2R"}}});
    splits.push_back({"device attributes" + after, {{0ms, "\x1b[?62;"}, {gap, "22;4c"}}});
    splits.push_back({"an OSC colour answer" + after, {{0ms, "\x1b]11;rgb:1"}, {gap, "111/2222/3333\x07"}}});
    splits.push_back({"a DCS answer" + after, {{0ms, "\x1bP>|XTerm(3"}, {gap, "79)\x1b\\"}}});
  }
  VtermSession s({.args = {"-m", "-s", "-g"}});
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  expectOnlyTheDigitPlays(s, splits, 4);
}

bool computerDropBegins(const VtermSession& s) { return s.cell(2, 74).ch == FULL_BLOCK; }

TEST(SlowLink, AMouseReportCutShortKeepsNeitherTheDropNorTheKeysAfterIt) {
  VtermSession s({.args = {"-g"}});
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  ASSERT_TRUE(s.waitFor([&] { return s.mouseMode() != 0; }, STEP));
  s.mouseMove(2, 80);  // off the board, where its picture does not see the pointer
  RulesGame game = startGame('j');
  // A column typed, and half a press report right behind it: the drop goes on meanwhile
  // and the computer answers in the time the game gives its drop.
  constexpr int COLUMN = 8;
  const auto planned = dropPlanFor(COLUMN, 1, HUMAN, true).total();
  const auto typed = std::chrono::steady_clock::now();
  s.sendKeys(std::to_string(COLUMN));
  s.sendKeys("\x1b[<0;1");
  ASSERT_TRUE(s.waitFor([&] { return computerDropBegins(s); }, STEP)) << s.screenText();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - typed);
  EXPECT_LT(took.count(), planned * 5 / 4) << took.count() << " ms for a drop the game times at " << planned << " ms";
  game = play(game, {COLUMN});
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 2", STEP)) << s.screenText();
  // Past the patience a digit is a key, and what would have finished the report is not.
  s.drain(1500ms);
  s.sendKeys("5");
  game = play(game, {5});
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 3", STEP)) << s.screenText();
  s.sendKeys(";10M");
  ASSERT_TRUE(s.waitForSettled(STEP));
  EXPECT_TRUE(showsPicture(s, {{"Beurt: 3"}}, STEP, TURN_LINE));
  EXPECT_TRUE(showsPicture(s, boardPicture(game.rules), STEP, BOARD_REGION));
  endAndExpectRestored(s);
}

TEST(SlowLink, ASignalEndsTheGameAtOnceWhileAMouseReportWaitsForItsRest) {
  VtermSession s({.args = {"-g"}});
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  ASSERT_TRUE(s.waitFor([&] { return s.mouseMode() != 0; }, STEP));
  s.sendKeys("\x1b[<0;1");
  s.drain(300ms);
  s.signal(SIGTERM);
  EXPECT_EQ(s.waitForExit(1s), 128 + SIGTERM);
  EXPECT_TRUE(terminalGivenBack(s));
}

}  // namespace
}  // namespace gooibak::testing
