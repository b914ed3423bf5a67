// Whole games on the real program in a pseudo-terminal, read off the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_search.h"
#include "game_timing.h"
#include "support/vterm_session.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;

std::string keysFor(const std::vector<int>& columns) {
  std::string keys;
  for (const int c : columns) keys += static_cast<char>('0' + c);
  return keys;
}

// The cells from a column on, as ASCII: blanks for erased cells, '?' for other glyphs.
std::string textAt(const VtermSession& s, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length && c <= 80; ++c) {
    const char32_t ch = s.cell(row, c).ch;
    text += ch == 0 ? ' ' : ch < 128 ? static_cast<char>(ch) : '?';
  }
  return text;
}

// Waits for the text, then for the rest of the picture: the program sends a picture in
// pieces, and every place waited for is one where it then waits for a key.
bool shown(VtermSession& s, int row, int column, const std::string& text, VtermSession::Duration timeout) {
  return s.waitForText(row, column, text, timeout) && s.waitForSettled(timeout);
}

// The board's cells that blink, as (column, row).
std::vector<std::pair<int, int>> blinkingCells(const VtermSession& s) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      if (s.cell(24 - 2 * row, 6 * column + 3).blink) cells.emplace_back(column, row);
    }
  }
  return cells;
}

// Checks a finished game against the same game played by the rules alone.
void expectFinished(const VtermSession& s, const RulesGame& game, const std::string& message, int stoneColour) {
  EXPECT_EQ(textAt(s, 25, 25, static_cast<int>(message.size()) + 1), message + " ");
  const VtermCell first = s.cell(25, message[0] == ' ' ? 26 : 25);
  EXPECT_EQ(first.fg, LIGHT_RED);
  EXPECT_TRUE(first.blink);

  const std::string turn = "Beurt: " + std::to_string(game.turnShown);
  EXPECT_EQ(textAt(s, 12, 59, static_cast<int>(turn.size()) + 1), turn + " ");
  EXPECT_EQ(s.cell(12, 66).fg, LIGHT_CYAN);
  EXPECT_EQ(textAt(s, 18, 59, 16), "Ik neem kolom " + std::to_string(game.computerColumn) + " ");
  EXPECT_EQ(s.cell(18, 59).fg, LIGHT_GREY);
  EXPECT_EQ(s.cell(18, 73).fg, LIGHT_CYAN);

  const auto blinking = blinkingCells(s);
  ASSERT_EQ(blinking.size(), 4u);
  const Piece winner = game.outcome == Outcome::HumanWins ? 1 : 2;
  for (const auto& [column, row] : blinking) {
    EXPECT_EQ(game.rules.cell(row, column), winner) << column << "," << row;
    const VtermCell cell = s.cell(24 - 2 * row, 6 * column + 3);
    EXPECT_EQ(cell.ch, U'█');
    EXPECT_EQ(cell.fg, stoneColour);
  }
  EXPECT_EQ(textAt(s, 6, 23, 15), "Nog een keer ? ");
  EXPECT_EQ(s.cell(6, 23).fg, WHITE);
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
  ASSERT_TRUE(shown(s, 25, 25, "Wil jij beginnen ? ", FIRST_QUESTION)) << s.screenText();
  // The cursor waits right after each question.
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_EQ(s.cursor(), std::make_pair(25, 44));

  s.sendKeys("j");
  ASSERT_TRUE(shown(s, 12, 59, "Beurt: 1", STEP)) << s.screenText();
  EXPECT_EQ(textAt(s, 18, 57, 24), std::string(24, ' '));
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_EQ(s.cursor(), std::make_pair(21, 75));
  s.sendKeys(keysFor({win->front()}));
  ASSERT_TRUE(shown(s, 12, 59, "Beurt: 2", STEP)) << s.screenText();
  EXPECT_TRUE(shown(s, 18, 59, "Ik neem kolom " + std::to_string(afterFirstMove.computerColumn), STEP))
      << s.screenText();
  EXPECT_EQ(textAt(s, 21, 75, 1), std::to_string(win->front()));

  s.sendKeys(keysFor(std::vector<int>(win->begin() + 1, win->end())));
  ASSERT_TRUE(shown(s, 25, 25, " Jij wint!!! ", STEP)) << s.screenText();
  ASSERT_TRUE(shown(s, 6, 23, "Nog een keer ? ", STEP)) << s.screenText();
  expectFinished(s, one, " Jij wint!!! ", LIGHT_RED);

  // Replay: the question stands on the old screen, over the old result.
  s.sendKeys("j");
  ASSERT_TRUE(shown(s, 25, 25, "Wil jij beginnen ? ", STEP)) << s.screenText();
  s.sendKeys("n");
  // The computer's first move comes before any key: turn 1, then the human's turn 2.
  ASSERT_TRUE(shown(s, 12, 59, "Beurt: 2", STEP)) << s.screenText();
  EXPECT_TRUE(shown(s, 18, 59, "Ik neem kolom ", STEP)) << s.screenText();
  EXPECT_EQ(textAt(s, 25, 1, 80), std::string(80, ' '));
  s.sendKeys(keysFor(*lose));
  ASSERT_TRUE(shown(s, 25, 25, "Ik win !!!", STEP)) << s.screenText();
  ASSERT_TRUE(shown(s, 6, 23, "Nog een keer ? ", STEP)) << s.screenText();
  expectFinished(s, two, "Ik win !!!", LIGHT_CYAN);

  s.sendKeys("n");
  EXPECT_EQ(s.waitForExit(STEP), 0);
  EXPECT_FALSE(s.altScreen());
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_EQ(s.mouseMode(), 0);
}

TEST(Games, AClickThrowsTheStoneWithTheAnimationAndEEndsTheGame) {
  const RulesGame game = play(startGame('j'), {4});

  VtermSession s({.args = {"-g"}});
  ASSERT_TRUE(shown(s, 25, 25, "Wil jij beginnen ? ", FIRST_QUESTION)) << s.screenText();
  s.sendKeys("y");
  ASSERT_TRUE(shown(s, 23, 59, "Muis aktief", STEP)) << s.screenText();
  ASSERT_TRUE(shown(s, 12, 59, "Beurt: 1", STEP)) << s.screenText();
  s.mouseMove(14, 27);  // text column 27 lies in board column 4
  s.mouseButton(1, true);
  s.mouseButton(1, false);
  ASSERT_TRUE(shown(s, 12, 59, "Beurt: 2", 10s)) << s.screenText();
  EXPECT_EQ(textAt(s, 18, 59, 15), "Ik neem kolom " + std::to_string(game.computerColumn));
  EXPECT_EQ(textAt(s, 21, 75, 1), "4");
  const VtermCell human = s.cell(24 - 2 * 1, 6 * 4 + 3);
  EXPECT_EQ(human.ch, U'█');
  EXPECT_EQ(human.fg, LIGHT_RED);
  // Both ropes are reeled in to their end pieces at the screen edges.
  EXPECT_EQ(textAt(s, 6, 2, 78), std::string(78, ' '));

  s.sendKeys("e");
  ASSERT_TRUE(shown(s, 6, 23, "Nog een keer ? ", STEP)) << s.screenText();
  EXPECT_EQ(textAt(s, 25, 1, 80), std::string(80, ' '));
  s.sendKeys("n");
  EXPECT_EQ(s.waitForExit(STEP), 0);
  EXPECT_FALSE(s.altScreen());
  EXPECT_EQ(s.mouseMode(), 0);
}

}  // namespace
}  // namespace gooibak::testing
