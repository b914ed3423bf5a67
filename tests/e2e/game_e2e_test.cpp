// Whole games on the real program in a pseudo-terminal, read off the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_timing.h"
#include "platform/text/text_colour.h"
#include "support/board_picture.h"
#include "support/board_text.h"
#include "support/game_search.h"
#include "support/vterm_checks.h"
#include "support/vterm_picture.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;

std::string keysFor(const std::vector<int>& columns) {
  std::string keys;
  for (const int c : columns) keys += static_cast<char>('0' + c);
  return keys;
}

// The board's cells that blink, as (column, row).
std::vector<std::pair<int, int>> blinkingCells(const VtermSession& s) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      const CellPos onScreen = boardCellOnScreen(row, column);
      if (s.cell(onScreen.row, onScreen.column).blink) cells.emplace_back(column, row);
    }
  }
  return cells;
}

// One row of text from a column on; blanks for what must be empty.
Region at(int row, int column, int columns) { return {row, column, 1, columns}; }

// The panel's turn and the computer's column, the labels light grey, the values light cyan.
ScreenPicture panelPicture(int turn, int computerColumn) {
  const std::string label(1, picture_detail::hexDigit(colour::LIGHT_GREY));
  const char value = picture_detail::hexDigit(colour::LIGHT_CYAN);
  ScreenPicture panel;
  panel.text = {"Beurt: " + std::to_string(turn), "", "", "", "", "", "Ik neem kolom " + std::to_string(computerColumn)};
  panel.fg = {std::string(7, label[0]) + value, label, label, label, label, label, std::string(14, label[0]) + value};
  return panel;
}
constexpr Region PANEL{12, 59, 7, 22};

// Checks a finished game against the same game played by the rules alone.
void expectFinished(VtermSession& s, const RulesGame& game, const std::string& message, int stoneColour) {
  // The message blinks in light red; the blank after it does not.
  const auto length = message.size();
  EXPECT_TRUE(showsPicture(s, {{message + " "}, {"c"}, {std::string(length, '9') + "1"}}, STEP,
                           at(25, 25, static_cast<int>(length) + 1)));
  EXPECT_TRUE(showsPicture(s, panelPicture(game.turnShown, game.computerColumn), STEP, PANEL));
  EXPECT_TRUE(showsPicture(s, boardPicture(game.rules), STEP, BOARD_REGION));

  // The four of the line blink, each a stone of the winner's.
  const auto blinking = blinkingCells(s);
  ASSERT_EQ(blinking.size(), 4u);
  const Piece winner = game.outcome == Outcome::HumanWins ? HUMAN : COMPUTER;
  for (const auto& [column, row] : blinking) {
    EXPECT_EQ(game.rules.cell(row, column), winner) << column << "," << row;
    const CellPos onScreen = boardCellOnScreen(row, column);
    EXPECT_EQ(s.cell(onScreen.row, onScreen.column).fg, stoneColour);
  }
  EXPECT_TRUE(showsPicture(s, {{"Nog een keer ? "}, {"f"}}, STEP, at(6, 23, 15)));
}

TEST(Games, EachSideWinsOneThenTheProgramEndsRestored) {
  // The human begins and wins; the next game the computer begins and wins. The computer's
  // random state carries over from the first game to the second, as in the program.
  const RulesGame startOne = startGame('j');
  const auto win = findMoves(startOne, [](const RulesGame& g) { return g.outcome == Outcome::HumanWins; }, 8);
  ASSERT_TRUE(win);
  const RulesGame one = play(startOne, *win);
  const RulesGame startTwo = startGame('n', one.rules.randomState);
  const auto lose = findMoves(startTwo, [](const RulesGame& g) { return g.outcome == Outcome::ComputerWins; }, 8);
  ASSERT_TRUE(lose);
  const RulesGame two = play(startTwo, *lose);
  const RulesGame afterFirstMove = play(startOne, {win->front()});

  VtermSession s({.args = {"-s", "-g", "-m"}});
  ASSERT_TRUE(settledOn(s, 25, 25, "Wil jij beginnen ? ", FIRST_QUESTION)) << s.screenText();
  // The cursor waits right after each question.
  EXPECT_TRUE(showsPicture(s, {{"Wil jij beginnen ? "}, {"f"}}, STEP, at(25, 25, 20), CursorMark{25, 44, true}));

  s.sendKeys("j");
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 1", STEP)) << s.screenText();
  EXPECT_TRUE(showsPicture(s, {{""}}, STEP, at(18, 57, 24), CursorMark{21, 75, true}));
  s.sendKeys(keysFor({win->front()}));
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 2", STEP)) << s.screenText();
  EXPECT_TRUE(settledOn(s, 18, 59, "Ik neem kolom " + std::to_string(afterFirstMove.computerColumn), STEP))
      << s.screenText();
  EXPECT_TRUE(showsPicture(s, {{std::to_string(win->front())}, {"b"}}, STEP, at(21, 75, 1)));
  EXPECT_TRUE(showsPicture(s, boardPicture(afterFirstMove.rules), STEP, BOARD_REGION));

  s.sendKeys(keysFor(std::vector<int>(win->begin() + 1, win->end())));
  ASSERT_TRUE(settledOn(s, 25, 25, " Jij wint!!! ", STEP)) << s.screenText();
  ASSERT_TRUE(settledOn(s, 6, 23, "Nog een keer ? ", STEP)) << s.screenText();
  expectFinished(s, one, " Jij wint!!! ", LIGHT_RED);

  // Replay: the question stands on the old screen, over the old result.
  s.sendKeys("j");
  ASSERT_TRUE(settledOn(s, 25, 25, "Wil jij beginnen ? ", STEP)) << s.screenText();
  s.sendKeys("n");
  // The computer's first move comes before any key: turn 1, then the human's turn 2.
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 2", STEP)) << s.screenText();
  EXPECT_TRUE(settledOn(s, 18, 59, "Ik neem kolom ", STEP)) << s.screenText();
  EXPECT_TRUE(showsPicture(s, {{""}}, STEP, at(25, 1, 80)));
  s.sendKeys(keysFor(*lose));
  ASSERT_TRUE(settledOn(s, 25, 25, "Ik win !!!", STEP)) << s.screenText();
  ASSERT_TRUE(settledOn(s, 6, 23, "Nog een keer ? ", STEP)) << s.screenText();
  expectFinished(s, two, "Ik win !!!", LIGHT_CYAN);

  s.sendKeys("n");
  EXPECT_EQ(s.waitForExit(STEP), 0);
  EXPECT_TRUE(terminalGivenBack(s));
}

TEST(Games, AClickThrowsTheStoneWithTheAnimationAndEEndsTheGame) {
  const RulesGame game = play(startGame('j'), {4});

  VtermSession s({.args = {"-g"}});
  ASSERT_TRUE(settledOn(s, 25, 25, "Wil jij beginnen ? ", FIRST_QUESTION)) << s.screenText();
  s.sendKeys("y");
  ASSERT_TRUE(settledOn(s, 23, 59, "Muis aktief", STEP)) << s.screenText();
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 1", STEP)) << s.screenText();
  s.mouseMove(14, 27);  // text column 27 lies in board column 4
  s.mouseButton(1, true);
  s.mouseButton(1, false);
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 2", 10s)) << s.screenText();
  EXPECT_TRUE(showsPicture(s, panelPicture(2, game.computerColumn), STEP, PANEL));
  EXPECT_TRUE(showsPicture(s, {{"4"}, {"b"}}, STEP, at(21, 75, 1)));
  EXPECT_TRUE(showsPicture(s, boardPicture(game.rules), STEP, BOARD_REGION));
  // Both ropes are reeled in to their end pieces at the screen edges.
  EXPECT_TRUE(showsPicture(s, {{"╡" + std::string(78, ' ') + "╞"}, {"f"}}, STEP, at(6, 1, 80)));

  s.sendKeys("e");
  ASSERT_TRUE(settledOn(s, 6, 23, "Nog een keer ? ", STEP)) << s.screenText();
  EXPECT_TRUE(showsPicture(s, {{""}}, STEP, at(25, 1, 80)));
  s.sendKeys("n");
  EXPECT_EQ(s.waitForExit(STEP), 0);
  EXPECT_TRUE(terminalGivenBack(s));
}

}  // namespace
}  // namespace gooibak::testing
