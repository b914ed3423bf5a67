// A Latin-1 locale on a terminal that speaks Latin-1: the frames and blocks come from the
// terminal's own line-drawing set, the Dutch letters as Latin-1, and no byte of UTF-8.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_timing.h"
#include "play_steps.h"
#include "support/board_text.h"
#include "support/vterm_checks.h"
#include "support/vterm_picture.h"

namespace gooibak::testing {
namespace {

constexpr char LOCALE[] = "nl_NL.ISO-8859-1";

// The locale compiled into a folder of the test's own (Debian's `locales` holds its
// sources), so that nothing installed by hand is needed.
class Latin1 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char folder[] = "/tmp/gooibak-locale-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    localeFolder_ = folder;
    const std::string command =
        "localedef -c -i nl_NL -f ISO-8859-1 " + localeFolder_ + "/" + LOCALE + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(localeFolder_); }

  VtermOptions options() const {
    return {.args = {"-m", "-s", "-g"},
            .term = "xterm-256color",
            .env = {{"LANG", LOCALE}, {"LOCPATH", localeFolder_}},
            .utf8 = false};
  }

  static std::string localeFolder_;
};
std::string Latin1::localeFolder_;

// The board's frame as the single lines of the line-drawing set.
ScreenPicture singleLineFrame() {
  ScreenPicture frame;
  const auto row = [](std::string_view left, std::string_view fill, std::string_view joint, std::string_view right) {
    std::string text(left);
    for (int column = 1; column <= 8; ++column) {
      for (int i = 0; i < 5; ++i) text += fill;
      text += column < 8 ? joint : right;
    }
    return text;
  };
  frame.text = {row("┌", "─", "┬", "┐"), row("│", " ", "│", "│"), row("├", "─", "┼", "┤")};
  frame.fg = {"a", "a", "a"};
  return frame;
}

TEST_F(Latin1, FramesAndStonesInTheTerminalsLineDrawingSet) {
  VtermSession s(options());
  ASSERT_TRUE(settledOn(s, 25, 25, "Wil jij beginnen ? ", FIRST_QUESTION)) << s.screenText();
  EXPECT_TRUE(showsPicture(s, {{"Heeft één van de spelers"}}, STEP, {12, 10, 1, 24}));
  s.sendKeys("j");
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 1", STEP)) << s.screenText();
  EXPECT_TRUE(showsPicture(s, singleLineFrame(), STEP, {7, 8, 3, 49}));
  s.sendKeys("4");
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 2", STEP)) << s.screenText();
  const CellPos stone = boardCellOnScreen(1, 4);
  // xterm's line-drawing set has no full block: curses' ASCII for it.
  EXPECT_TRUE(showsPicture(s, {{"#####"}, {"c"}}, STEP, {stone.row, stone.column, 1, 5}));
  endAndExpectRestored(s);
  // The line-drawing set switched on, and not one character sent as UTF-8.
  EXPECT_NE(s.received().find("\x1b(0"), std::string::npos);
  for (const char c : s.received()) {
    ASSERT_FALSE(static_cast<unsigned char>(c) >= 0x80 && c != '\xe9') << "a byte of UTF-8: " << int(c & 0xFF);
  }
}

}  // namespace
}  // namespace gooibak::testing
