// The title and rules pages of the real program, as a colour terminal receives them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "screen/title_pages.h"
#include "support/vterm_session.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr auto START = 10s;  // calibration (about a second) and the first picture

// The terminal's palette index of a PC colour: the PC and ANSI orders differ in red and blue.
int paletteIndex(int pc) {
  constexpr int ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return ANSI[pc & 7] + (pc & 8);
}

int hexValue(char digit) { return digit <= '9' ? digit - '0' : digit - 'a' + 10; }

// The first cell of rows 1..rows where the terminal differs from the picture, or "" when it
// shows it: every glyph and background, and the foreground of every cell not blank.
std::string differenceFrom(const VtermSession& s, const ScreenPicture& picture, int rows) {
  const std::vector<std::string> fg = picture_detail::padMap(picture.fg, SCREEN_ROWS, SCREEN_COLUMNS);
  const std::vector<std::string> bg = picture_detail::padMap(picture.bg, SCREEN_ROWS, SCREEN_COLUMNS);
  for (int row = 1; row <= rows; ++row) {
    const std::string want = picture_detail::padText(picture.text[row - 1], SCREEN_COLUMNS);
    if (s.rowText(row) != want) return "text of row " + std::to_string(row) + ": " + s.rowText(row);
    const std::vector<std::string> glyphs = picture_detail::glyphs(want);
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      const VtermCell cell = s.cell(row, column);
      const int background = hexValue(bg[row - 1][column - 1]);
      const std::string where = " at row " + std::to_string(row) + ", column " + std::to_string(column);
      if (cell.bg != paletteIndex(background & 7)) return "background" + where + ": " + std::to_string(cell.bg);
      if (cell.blink != (background >= 8)) return "blink" + where;
      if (glyphs[column - 1] == " ") continue;
      if (cell.fg != paletteIndex(hexValue(fg[row - 1][column - 1]))) {
        return "foreground" + where + ": " + std::to_string(cell.fg);
      }
    }
  }
  return "";
}

TEST(TitleOnTheTerminal, TitleHeldForTheWholePauseThenRulesWithTheCursorShown) {
  VtermSession s({});
  const ScreenPicture& title = titlePagePicture();
  ASSERT_TRUE(s.waitFor([&] { return differenceFrom(s, title, SCREEN_ROWS).empty(); }, START))
      << differenceFrom(s, title, SCREEN_ROWS) << '\n'
      << s.screenText();
  const SteadyClock::time_point shown = SteadyClock::now();
  EXPECT_FALSE(s.cursorVisible());

  // Keys that answer nothing must not cut the title short; whatever arrives before 4.5 s
  // is looked at, so not even a passing picture may differ.
  std::string changed;
  const auto holdsUntil = [&](std::chrono::milliseconds sinceShown) {
    const auto left = sinceShown - std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - shown);
    s.waitFor(
        [&] {
          if (changed.empty()) changed = differenceFrom(s, title, SCREEN_ROWS);
          return false;
        },
        left);
  };
  holdsUntil(500ms);
  s.sendKeys("x5 ");
  holdsUntil(4500ms);
  EXPECT_EQ(changed, "") << "before 4.5 s";
  EXPECT_EQ(differenceFrom(s, title, SCREEN_ROWS), "") << "at 4.5 s";
  EXPECT_FALSE(s.cursorVisible());

  // Row 25 belongs to the first question, written onto the rules page at once.
  const ScreenPicture& rules = rulesPagePicture();
  ASSERT_TRUE(s.waitFor([&] { return differenceFrom(s, rules, SCREEN_ROWS - 1).empty(); }, 3s))
      << differenceFrom(s, rules, SCREEN_ROWS - 1) << '\n'
      << s.screenText();
  EXPECT_GE(SteadyClock::now() - shown, 4700ms);
  EXPECT_TRUE(s.cursorVisible());
}

}  // namespace
}  // namespace gooibak::testing
