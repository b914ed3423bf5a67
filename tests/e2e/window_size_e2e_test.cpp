// A window too small for the screen, as most terminals open: the program asks it once to
// grow to 80 x 25, plays once it has, and asks for the old size back at the end if the
// window still has the size asked for; where it does not grow, the notice stands.
#include <gtest/gtest.h>

#include <csignal>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "game_timing.h"
#include "play_steps.h"
#include "support/vterm_checks.h"
#include "support/vterm_picture.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;

const std::string GROW = "\x1b[8;25;80t";
const std::string BACK_TO_24_ROWS = "\x1b[8;24;80t";
const std::string NOTICE = "Maak het venster minstens 80 x 25 groot";

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Requests for any size: CSI 8 ; rows ; columns t.
std::size_t resizeRequests(const std::string& text) {
  static const std::regex request("\x1b\\[8;[0-9]+;[0-9]+t");
  const auto found = std::distance(std::sregex_iterator(text.begin(), text.end(), request), std::sregex_iterator());
  return static_cast<std::size_t>(found);
}

VtermOptions oneRowShort(std::vector<std::pair<std::string, std::string>> env = {}) {
  return {.args = {"-m", "-s", "-g"}, .rows = 24, .columns = 80, .env = std::move(env)};
}

// The notice alone in the middle of a window of 24 rows.
ScreenPicture noticeOf24Rows() {
  ScreenPicture notice{std::vector<std::string>(24)};
  notice.text[11] = std::string(20, ' ') + NOTICE;
  notice.text[12] = std::string(24, ' ') + "Make the window at least 80 x 25";
  return notice;
}

TEST(WindowSize, AWindowOneRowShortIsAskedToGrowAndGetsItsSizeBack) {
  VtermSession s(oneRowShort());
  ASSERT_TRUE(s.waitFor([&] { return s.received().find(GROW) != std::string::npos; }, FIRST_QUESTION))
      << s.screenText();
  // Asked before anything of the notice is drawn.
  const std::size_t asked = s.received().find(GROW);
  EXPECT_LT(asked, s.received().find(NOTICE));
  s.resize(25, 80);  // as gnome-terminal, konsole or urxvt do
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  EXPECT_EQ(count(s.received(), GROW), 1u);
  endAndExpectRestored(s);
  // After the program's last picture: the window back to the size it was found in.
  EXPECT_EQ(count(s.received(), BACK_TO_24_ROWS), 1u);
  EXPECT_GT(s.received().rfind(BACK_TO_24_ROWS), s.received().rfind("\x1b[?1049l"));
}

TEST(WindowSize, AWindowThatDoesNotGrowShowsTheNoticeAndOneResizedSinceStaysAsItIs) {
  VtermSession s(oneRowShort());
  ASSERT_TRUE(showsPicture(s, noticeOf24Rows(), FIRST_QUESTION, {1, 1, 24, 80}));
  EXPECT_EQ(count(s.received(), GROW), 1u);
  // The player makes it larger by hand: the game is played in the middle of it.
  s.resize(30, 100);
  ASSERT_TRUE(settledOn(s, 27, 35, "Wil jij beginnen ? ", FIRST_QUESTION)) << s.screenText();
  s.signal(SIGTERM);
  EXPECT_EQ(s.waitForExit(STEP), 128 + SIGTERM);
  EXPECT_TRUE(terminalGivenBack(s));
  EXPECT_EQ(count(s.received(), GROW), 1u);
  EXPECT_EQ(resizeRequests(s.received()), 1u) << "a size the player chose was undone";
}

// Where the player says so, and in konsole, which grows its pty at the request but not its
// window (the top row would be hidden, and the notice never show): the notice at once.
TEST(WindowSize, NothingIsAskedWhenGooibakResizeIsOffOrInKonsole) {
  const std::pair<std::string, std::string> settings[] = {
      {"GOOIBAK_RESIZE", "off"},
      {"KONSOLE_VERSION", "221203"},
      {"KONSOLE_DBUS_SESSION", "/Sessions/1"},
  };
  for (const auto& setting : settings) {
    SCOPED_TRACE(setting.first);
    VtermSession s(oneRowShort({setting}));
    ASSERT_TRUE(showsPicture(s, noticeOf24Rows(), FIRST_QUESTION, {1, 1, 24, 80}));
    s.resize(25, 80);
    ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
    endAndExpectRestored(s);
    EXPECT_EQ(resizeRequests(s.received()), 0u);
  }
}

}  // namespace
}  // namespace gooibak::testing
