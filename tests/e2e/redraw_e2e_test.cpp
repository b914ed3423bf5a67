// Every cell ends in the same rendition whichever way it was drawn: the screen after a
// game of drops, pointer moves and clicks, cell by cell against a fresh full draw of it,
// on terminals of 8, 16 and 256 colours and of direct colour.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "game_timing.h"
#include "play_steps.h"
#include "support/board_text.h"
#include "support/game_search.h"
#include "support/vterm_checks.h"
#include "support/vterm_session.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;

struct Mode {
  const char* name;
  std::string term;
};

void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

// The PC's own colours where the terminal has more than sixteen.
const Mode MODES[] = {
    {"Eight", "xterm"},
    {"Sixteen", "xterm-16color"},
    {"Palette256", "xterm-256color"},
    {"Direct", "xterm-direct"},
};

struct SeenCell {
  char32_t ch = 0;
  VtermCellColours colours;
  bool bold = false, blink = false, reverse = false;
};

std::vector<SeenCell> screenCells(const VtermSession& s) {
  std::vector<SeenCell> cells;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const VtermCell cell = s.cell(row, column);
      cells.push_back({cell.ch, s.cellColours(row, column), cell.bold, cell.blink, cell.reverse});
    }
  }
  return cells;
}

// The cells that differ, as "row,column: what" lines; empty when none does.
std::string differences(const std::vector<SeenCell>& drawn, const std::vector<SeenCell>& fresh) {
  std::string found;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const SeenCell& a = drawn[i];
    const SeenCell& b = fresh[i];
    std::string what;
    // An erased cell and a blank are the same to the eye.
    const char32_t ca = a.ch == 0 ? U' ' : a.ch, cb = b.ch == 0 ? U' ' : b.ch;
    if (ca != cb) what += " character";
    if (!(a.colours.fg == b.colours.fg) && ca != U' ') what += " foreground";
    if (!(a.colours.bg == b.colours.bg)) what += " background";
    if (a.bold != b.bold) what += a.bold ? " bold" : " not bold";
    if (a.blink != b.blink) what += a.blink ? " blinking" : " not blinking";
    if (a.reverse != b.reverse) what += " reverse";
    if (!what.empty()) found += std::to_string(i / 80 + 1) + "," + std::to_string(i % 80 + 1) + ":" + what + "\n";
  }
  return found;
}

void click(VtermSession& s, CellPos at) {
  s.mouseMove(at.row, at.column);
  s.mouseButton(1, true);
  s.mouseButton(1, false);
}

class Redraw : public ::testing::TestWithParam<Mode> {};

TEST_P(Redraw, TheScreenAfterAGameIsWhatAFreshDrawShows) {
  const RulesGame start = startGame('j');
  const auto win = findMoves(start, [](const RulesGame& g) { return g.outcome == Outcome::HumanWins; }, 8);
  ASSERT_TRUE(win);

  VtermSession s({.args = {"-g"}, .term = GetParam().term, .env = {{"GOOIBAK_PALETTE", ""}}});
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  RulesGame game = start;
  for (std::size_t move = 0; move < win->size(); ++move) {
    const int column = (*win)[move];
    // The pointer wanders over the frame, the numbers and the panel first.
    ASSERT_TRUE(s.waitFor([&] { return s.mouseMode() == 3; }, STEP));
    for (const auto& [row, textColumn] : {std::pair{13, 41}, std::pair{16, 40}, std::pair{12, 66}, std::pair{24, 11}}) {
      s.mouseMove(row, textColumn);
      ASSERT_TRUE(s.waitForSettled(STEP));
    }
    // Keys and clicks by turns; each stone falls with its animation.
    if (move % 2 == 0) {
      s.mouseMove(2, 80);
      s.sendKeys(std::to_string(column));
    } else {
      click(s, boardCellOnScreen(8, column));
    }
    game = play(game, {column});
    if (game.outcome != Outcome::Open) break;
    ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: " + std::to_string(game.turnShown + 1), 30s)) << s.screenText();
  }
  ASSERT_TRUE(settledOn(s, 6, 23, "Nog een keer ? ", 30s)) << s.screenText();
  const std::vector<SeenCell> drawn = screenCells(s);

  // A resize of the same size: the program paints the whole screen from a cleared one.
  const std::size_t before = s.bytesReceived();
  s.signal(SIGWINCH);
  ASSERT_TRUE(s.waitFor([&] { return s.bytesReceived() > before + 2000; }, STEP));
  ASSERT_TRUE(s.waitForSettled(STEP));
  EXPECT_EQ(differences(drawn, screenCells(s)), "");

  s.sendKeys("n");
  EXPECT_EQ(s.waitForExit(STEP), 0);
  EXPECT_TRUE(terminalGivenBack(s));
}

INSTANTIATE_TEST_SUITE_P(Terminals, Redraw, ::testing::ValuesIn(MODES),
                         [](const ::testing::TestParamInfo<Mode>& mode) { return std::string(mode.param.name); });

}  // namespace
}  // namespace gooibak::testing
