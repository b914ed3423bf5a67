// The title and rules pages of the real program, as a colour terminal receives them.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/title_pages.h"
#include "support/vterm_picture.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr auto START = 10s;  // calibration (about a second) and the first picture
// Most of the title's pause of five seconds, measured from when the test saw the title:
// a second is left for the test's own lateness in seeing it. Its exact length is the
// screen test's, on the fake clock.
constexpr auto HELD = 4s;

// The picture without its last rows.
ScreenPicture firstRows(ScreenPicture picture, int rows) {
  for (std::vector<std::string>* part : {&picture.text, &picture.fg, &picture.bg}) {
    if (static_cast<int>(part->size()) > rows) part->resize(static_cast<std::size_t>(rows));
  }
  return picture;
}

TEST(TitleOnTheTerminal, TitleHeldForTheWholePauseThenRulesWithTheCursorShown) {
  VtermSession s({});
  const ScreenPicture& title = titlePagePicture();
  ASSERT_TRUE(showsPicture(s, title, START));
  const SteadyClock::time_point shown = SteadyClock::now();
  EXPECT_FALSE(s.cursorVisible());

  // Keys that answer nothing must not cut the title short; whatever arrives before HELD
  // is looked at, so not even a passing picture may differ.
  const ScreenPicture whole = filledOut(title, Region{});
  std::optional<ScreenPicture> changed;
  const auto holdsUntil = [&](std::chrono::milliseconds sinceShown) {
    const auto left = sinceShown - std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - shown);
    s.waitFor(
        [&] {
          if (ScreenPicture now = pictureOf(s, Region{}, &whole); !changed && !comparePictures(whole, now, Region{})) {
            changed = std::move(now);
          }
          return false;
        },
        left);
  };
  holdsUntil(500ms);
  s.sendKeys("x5 ");
  holdsUntil(HELD);
  if (changed) ADD_FAILURE() << "before " << HELD.count() << " s: " << comparePictures(whole, *changed, Region{}).message();
  EXPECT_TRUE(showsPicture(s, title, 0ms)) << "at " << HELD.count() << " s";
  EXPECT_FALSE(s.cursorVisible());

  // Row 25 belongs to the first question, written onto the rules page at once.
  constexpr Region ABOVE_THE_QUESTION{1, 1, SCREEN_ROWS - 1, SCREEN_COLUMNS};
  ASSERT_TRUE(showsPicture(s, firstRows(rulesPagePicture(), SCREEN_ROWS - 1), 3s, ABOVE_THE_QUESTION));
  EXPECT_TRUE(s.cursorVisible());
}

}  // namespace
}  // namespace gooibak::testing
