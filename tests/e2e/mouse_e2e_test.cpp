// The mouse on the real program in a pseudo-terminal: libvterm encodes the clicks and
// moves in whatever mouse mode the program switched on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game_timing.h"
#include "support/board_picture.h"
#include "support/board_text.h"
#include "support/game_search.h"
#include "support/terminal_colours.h"
#include "support/vterm_checks.h"
#include "support/vterm_picture.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;

// libvterm's mouse modes.
constexpr int NO_MOUSE = 0;
constexpr int CLICKS = 1;
constexpr int ANY_MOTION = 3;

constexpr Region COLUMN_3_BOTTOM{22, 21, 1, 5};  // the bottom cell of board column 3
constexpr Region FIRST_QUESTION_LINE{25, 25, 1, 20};
constexpr Region TURN_LINE{12, 59, 1, 22};
constexpr Region AGAIN_LINE{6, 23, 1, 15};

VtermOptions withArgs(std::vector<std::string> args) {
  VtermOptions options;
  options.args = std::move(args);
  return options;
}

bool sameLook(const VtermCell& a, const VtermCell& b) { return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg; }

// The cell as the pointer shows it: same glyph, foreground XOR 15, background XOR 7.
bool invertedOf(const VtermCell& shown, const VtermCell& plain) {
  if (plain.fg < 0 || plain.bg < 0 || shown.fg < 0 || shown.bg < 0) return false;
  return shown.ch == plain.ch && pcColourOf(shown.fg) == (pcColourOf(plain.fg) ^ 15) &&
         pcColourOf(shown.bg) == (pcColourOf(plain.bg) ^ 7);
}

// Waits while keeping the highest mouse mode seen on the way.
bool waitNoting(VtermSession& s, int& highestMode, const std::function<bool()>& condition,
                VtermSession::Duration timeout) {
  return s.waitFor(
      [&] {
        highestMode = std::max(highestMode, s.mouseMode());
        return condition();
      },
      timeout);
}

void click(VtermSession& s, int row, int column) {
  s.mouseMove(row, column);
  s.mouseButton(1, true);
  s.mouseButton(1, false);
}

TEST(Mouse, PickAColumnByClickingWithThePointerFollowingTheMouse) {
  VtermSession s(withArgs({"-s", "-g"}));
  ASSERT_TRUE(s.waitForText(25, 25, "Wil jij beginnen ? ", FIRST_QUESTION)) << s.screenText();
  // Presses are reported from the set-up on, while no pick is under way.
  EXPECT_TRUE(s.waitFor([&] { return s.mouseMode() == CLICKS; }, STEP)) << s.mouseMode();

  s.sendKeys("j");
  ASSERT_TRUE(s.waitFor([&] { return s.mouseMode() == ANY_MOTION; }, STEP)) << s.screenText();
  ASSERT_TRUE(s.waitForText(12, 59, "Beurt: 1", STEP)) << s.screenText();
  ASSERT_TRUE(settledOn(s, 24, 8, "   1     2     3", STEP)) << s.screenText();

  // The pointer is the cell under it, inverted, and leaves the cell it was on as it was.
  const VtermCell first = s.cell(10, 20), second = s.cell(14, 30);
  s.mouseMove(10, 20);
  EXPECT_TRUE(s.waitFor([&] { return invertedOf(s.cell(10, 20), first); }, STEP));
  s.mouseMove(14, 30);
  EXPECT_TRUE(s.waitFor([&] { return invertedOf(s.cell(14, 30), second); }, STEP));
  EXPECT_TRUE(sameLook(s.cell(10, 20), first));

  // Column 2's bottom cell takes text columns 15..19 on row 22.
  click(s, 22, 16);
  ASSERT_TRUE(s.waitForText(21, 75, "2", STEP)) << s.screenText();
  ASSERT_TRUE(s.waitForText(12, 59, "Beurt: 2", STEP)) << s.screenText();
  // The stone's first cell: the mouse stays on the next one, where the pointer comes back.
  EXPECT_TRUE(showsPicture(s, {{"█"}, {"c"}, {"1"}}, STEP, {22, 15, 1, 1}));
  EXPECT_EQ(humanStones(s), 1);
  const VtermCell stone = s.cell(22, 15);
  // The next pick shows the pointer again where the mouse was left.
  EXPECT_TRUE(s.waitFor([&] { return invertedOf(s.cell(22, 16), stone); }, STEP));

  // A key typed before a click wins: "e" ends the game, no stone falls in column 5.
  const VtermCell empty = s.cell(16, 33);
  s.sendKeys("e");
  click(s, 16, 33);
  ASSERT_TRUE(s.waitForText(6, 23, "Nog een keer ? ", STEP)) << s.screenText();
  EXPECT_TRUE(s.waitFor([&] { return s.mouseMode() == CLICKS; }, STEP)) << s.mouseMode();
  ASSERT_TRUE(s.waitForSettled(STEP));
  // The pointer is gone: every cell it stood on shows as drawn.
  EXPECT_TRUE(sameLook(s.cell(16, 33), empty));
  EXPECT_TRUE(sameLook(s.cell(22, 16), stone));
  EXPECT_EQ(humanStones(s), 1);

  s.sendKeys("n");
  EXPECT_EQ(s.waitForExit(STEP), 0);
  EXPECT_EQ(s.mouseMode(), NO_MOUSE);
}

TEST(Mouse, AClickAfterAStrayKeyPicksItsColumnInThisTurn) {
  constexpr int COLUMN = 6;
  const RulesGame answered = play(startGame('j'), {COLUMN});
  VtermSession s(withArgs({"-s", "-g"}));
  ASSERT_TRUE(s.waitForText(25, 25, "Wil jij beginnen ? ", FIRST_QUESTION)) << s.screenText();
  s.sendKeys("j");
  ASSERT_TRUE(s.waitFor([&] { return s.mouseMode() == ANY_MOTION; }, STEP)) << s.screenText();
  ASSERT_TRUE(s.waitForText(12, 59, "Beurt: 1", STEP)) << s.screenText();
  ASSERT_TRUE(s.waitForSettled(STEP));

  s.sendKeys("x");  // means nothing at the column question
  ASSERT_TRUE(s.waitForSettled(STEP));
  const CellPos onBoard = boardCellOnScreen(5, COLUMN);
  click(s, onBoard.row, onBoard.column);
  ASSERT_TRUE(s.waitForText(12, 59, "Beurt: 2", STEP)) << s.screenText();
  ASSERT_TRUE(s.waitForSettled(STEP));
  EXPECT_TRUE(showsPicture(s, {{std::to_string(COLUMN)}, {"b"}}, STEP, {21, 75, 1, 1}));
  EXPECT_TRUE(showsPicture(s, boardPicture(answered.rules), STEP, BOARD_REGION));
  // At the next pick, waiting: no stone thrown without input.
  EXPECT_EQ(s.mouseMode(), ANY_MOTION);
  EXPECT_TRUE(showsPicture(s, {{"Beurt: 2 "}}, STEP, {12, 59, 1, 9}));
  EXPECT_TRUE(showsPicture(s, boardPicture(answered.rules), STEP, BOARD_REGION));

  s.sendKeys("e");
  ASSERT_TRUE(s.waitForText(6, 23, "Nog een keer ? ", STEP)) << s.screenText();
  EXPECT_TRUE(showsPicture(s, boardPicture(answered.rules), STEP, BOARD_REGION));
  s.sendKeys("n");
  EXPECT_EQ(s.waitForExit(STEP), 0);
}

// With the mouse off a real terminal sends nothing for a click (libvterm would send its
// old encoding all the same), so only the switches are watched here.
// The wheel and the other buttons answer nothing and end nothing, however often they come.
TEST(Mouse, WheelAndOtherButtonsAreIgnored) {
  VtermSession s(withArgs({"-s", "-g"}));
  ASSERT_TRUE(s.waitForText(25, 25, "Wil jij beginnen ? ", FIRST_QUESTION)) << s.screenText();
  ASSERT_TRUE(s.waitFor([&] { return s.mouseMode() == CLICKS; }, STEP)) << s.mouseMode();
  const auto others = [&] {
    for (int i = 0; i < 3; ++i) {
      for (const int button : {4, 5, 3, 2}) {
        s.mouseButton(button, true);
        s.mouseButton(button, false);
      }
    }
  };
  s.mouseMove(16, 33);
  others();
  s.sendKeys("j");
  ASSERT_TRUE(s.waitForText(12, 59, "Beurt: 1", STEP)) << s.screenText();
  ASSERT_TRUE(s.waitFor([&] { return s.mouseMode() == ANY_MOTION; }, STEP)) << s.screenText();
  others();
  s.sendKeys("3");
  ASSERT_TRUE(showsPicture(s, {{"█████"}, {"c"}}, STEP, COLUMN_3_BOTTOM));
  EXPECT_EQ(humanStones(s), 1);
  ASSERT_TRUE(s.waitForText(12, 59, "Beurt: 2", STEP)) << s.screenText();
  s.sendKeys("en");
  EXPECT_EQ(s.waitForExit(STEP), 0);
}

TEST(Mouse, WithoutTheMouseNoReportingIsEverSwitchedOn) {
  VtermSession s(withArgs({"-m", "-s", "-g"}));
  int highestMode = 0;
  const auto showing = [&](const std::string& text, Region region) {
    return [&s, text, region] { return showsNow(s, {{text}}, region); };
  };
  ASSERT_TRUE(waitNoting(s, highestMode, showing("Wil jij beginnen ?", FIRST_QUESTION_LINE), FIRST_QUESTION))
      << s.screenText();
  s.sendKeys("j");
  ASSERT_TRUE(waitNoting(s, highestMode, showing("Beurt: 1", TURN_LINE), STEP)) << s.screenText();
  s.sendKeys("3");
  ASSERT_TRUE(waitNoting(s, highestMode, showing("Beurt: 2", TURN_LINE), STEP)) << s.screenText();
  EXPECT_TRUE(showsPicture(s, {{"█████"}, {"c"}, {"1"}}, STEP, COLUMN_3_BOTTOM));
  EXPECT_EQ(humanStones(s), 1);
  s.sendKeys("e");
  ASSERT_TRUE(waitNoting(s, highestMode, showing("Nog een keer ?", AGAIN_LINE), STEP)) << s.screenText();
  s.sendKeys("n");
  EXPECT_EQ(s.waitForExit(STEP), 0);
  EXPECT_EQ(highestMode, NO_MOUSE);
}

}  // namespace
}  // namespace gooibak::testing
