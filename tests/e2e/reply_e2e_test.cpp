// Long terminal replies on the real program: a sixel picture, the clipboard, a graphics
// answer, from a few kB to a megabyte, full of digits and of the letters that are keys
// during a turn. They arrive at the column question and during a drop; none of it may
// play, and the game keeps its pace and its memory while reading them.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <ostream>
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
using SteadyClock = std::chrono::steady_clock;

constexpr std::size_t REPLY_SIZES[] = {5'000, 100'000, 1'000'000};
// Reading a megabyte takes a few seconds, longer under the sanitizers.
constexpr auto LONG_REPLY = 120s;
// A drop read beside a reply may last this much longer than the game's own timing of it.
constexpr double PACE_MARGIN = 1.25;
constexpr int PACE_COLUMN = 8;  // the longest way for the human's stone
constexpr Region PANEL_TURN{12, 59, 1, 9};
constexpr std::size_t AFTER_SIGNAL_BYTES = 128 * 1024;

struct ReplyKind {
  const char* name;
  std::string opening;
  std::string closing;
};

const ReplyKind KINDS[] = {
    {"DCS", "\x1bPq", "\x1b\\"},             // a sixel picture
    {"OSC", "\x1b]52;c;", "\x07"},           // the clipboard, ended as xterm ends it
    {"APC", "\x1b_Gi=1;", "\x1b\\"},         // a graphics protocol's answer
    {"SOS", "\x1bX", "\x1b\\"},
    {"PM", "\x1b^", "\x1b\\"},
};

void PrintTo(const ReplyKind& kind, std::ostream* out) { *out << kind.name; }

std::string reply(const ReplyKind& kind, std::size_t size) {
  const std::string pattern = "#1;2;3j4n5e6g7s8q9~0@ab";
  std::string text = kind.opening;
  while (text.size() < kind.opening.size() + size) text += pattern;
  text.resize(kind.opening.size() + size);
  return text + kind.closing;
}

// The most memory the program has held, in kB.
long peakMemoryKb(const VtermSession& s) {
  std::ifstream status("/proc/" + std::to_string(s.pid()) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

bool computerDropBegins(const VtermSession& s) { return s.cell(2, 74).ch == FULL_BLOCK; }

class LongReply : public ::testing::TestWithParam<ReplyKind> {};

TEST_P(LongReply, PlaysNothingAndKeepsThePace) {
  const ReplyKind& kind = GetParam();
  VtermSession s({.args = {"-m", "-g"}});
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  const long memoryBefore = peakMemoryKb(s);

  // At the question: nothing of it is a key, nor does it end the game.
  for (const std::size_t size : REPLY_SIZES) {
    SCOPED_TRACE(std::to_string(size) + " bytes at the question");
    s.sendWhileReading(reply(kind, size));
    ASSERT_TRUE(s.waitFor([&] { return s.allSent(); }, LONG_REPLY));
    ASSERT_TRUE(s.waitForSettled(LONG_REPLY));
    EXPECT_EQ(humanStones(s), 0) << s.screenText();
    EXPECT_TRUE(showsPicture(s, {{"Beurt: 1 "}}, STEP, PANEL_TURN));
    EXPECT_TRUE(showsPicture(s, boardPicture(startGame('j').rules), STEP, BOARD_REGION));
  }
  // Nothing of the reply is kept.
  EXPECT_LT(peakMemoryKb(s) - memoryBefore, static_cast<long>(REPLY_SIZES[2] / 1024 / 4));

  // Right behind a typed column, so that it comes in during the drop: the drop lasts as the
  // game times it, and the board after the computer's answer holds only the two stones.
  RulesGame game = startGame('j');
  for (const std::size_t size : REPLY_SIZES) {
    SCOPED_TRACE(std::to_string(size) + " bytes during a drop");
    const int row = game.rules.columnHeight[PACE_COLUMN] + 1;
    const auto planned = static_cast<double>(dropPlanFor(PACE_COLUMN, row, HUMAN, true).total());
    const auto typed = SteadyClock::now();
    s.sendKeys(std::to_string(PACE_COLUMN));
    s.sendWhileReading(reply(kind, size));
    ASSERT_TRUE(s.waitFor([&] { return computerDropBegins(s); }, LONG_REPLY)) << s.screenText();
    const double took = std::chrono::duration<double, std::milli>(SteadyClock::now() - typed).count();
    EXPECT_LT(took / planned, PACE_MARGIN) << took << " ms for a drop the game times at " << planned << " ms";
    game = play(game, {PACE_COLUMN});
    ASSERT_TRUE(s.waitFor([&] { return s.allSent(); }, LONG_REPLY));
    ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: " + std::to_string(game.turnShown + 1), LONG_REPLY)) << s.screenText();
    EXPECT_TRUE(showsPicture(s, boardPicture(game.rules), STEP, BOARD_REGION));
  }
  endAndExpectRestored(s);
}

TEST(LongReply, ASignalEndsTheProgramInTheMiddleOfOne) {
  VtermSession s({.args = {"-m", "-s", "-g"}});
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  // Far more than the program reads in the time it is given here.
  s.sendWhileReading(reply(KINDS[0], 20'000'000));
  s.waitFor([] { return false; }, 300ms);
  const std::size_t unsentAtSignal = s.bytesUnsent();
  s.signal(SIGTERM);
  // Sends on while the program lives: it reads little more before it ends, no more than
  // the terminal's buffers hold besides a moment's reading.
  s.waitFor([&] { return s.allSent(); }, LONG_REPLY);
  EXPECT_EQ(s.waitForExit(STEP), 128 + SIGTERM);
  EXPECT_LT(unsentAtSignal - s.bytesUnsent(), AFTER_SIGNAL_BYTES);
  EXPECT_TRUE(terminalGivenBack(s));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LongReply, ::testing::ValuesIn(KINDS),
                         [](const ::testing::TestParamInfo<ReplyKind>& kind) { return std::string(kind.param.name); });

}  // namespace
}  // namespace gooibak::testing
