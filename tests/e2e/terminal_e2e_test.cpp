// The terminal layer under a small driver program: colours, glyphs, key order, the mouse,
// the pointer overlay, suspend and the way out.
#include <gtest/gtest.h>

#include <csignal>

#include "support/terminal_colours.h"
#include "support/vterm_checks.h"
#include "support/vterm_picture.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto UP = 5s;
constexpr Region TOP_LINE{1, 1, 1, 80};  // the driver's banner, in yellow on blue

VtermOptions driver(std::string term = "xterm-256color", int rows = 25, int columns = 80) {
  VtermOptions options;
  options.program = GOOIBAK_TERMINAL_DRIVER;
  options.term = term;
  options.rows = rows;
  options.columns = columns;
  return options;
}

bool started(VtermSession& s) { return s.waitForText(25, 80, "E", UP); }

TEST(Presenter, ColoursGlyphsAndBlinkPerTerminal) {
  // PC colours 0..15 as the terminal numbers them: blue, cyan, red and brown move.
  struct Case {
    std::string term;
    bool sixteen;
  } cases[] = {{"xterm-256color", true}, {"screen", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    VtermSession s(driver(c.term));
    ASSERT_TRUE(started(s)) << s.screenText();
    EXPECT_TRUE(showsPicture(s, {{"╔══ terminal ══╗"}, {"e"}, {"1"}}, UP, TOP_LINE));
    for (int colour = 0; colour < 16; ++colour) {
      const VtermCell cell = s.cell(3, 1 + colour);
      SCOPED_TRACE(colour);
      EXPECT_EQ(cell.ch, U'#');
      EXPECT_EQ(cell.fg, c.sixteen ? ansiIndex(colour) : ansiIndex(colour & 7));
      EXPECT_EQ(cell.bold, !c.sixteen && colour >= 8);
      EXPECT_EQ(cell.bg, 4);
      EXPECT_FALSE(cell.blink);
    }
    EXPECT_TRUE(s.cell(3, 17).blink);
    EXPECT_EQ(s.cell(3, 17).fg, c.sixteen ? 9 : 1);
  }
}

TEST(Presenter, GlyphsStayUnicodeWhateverTheLocale) {
  for (const char* locale : {"C", "POSIX", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    VtermOptions options = driver();
    options.env = {{"LC_ALL", locale}};
    VtermSession s(options);
    ASSERT_TRUE(started(s));
    EXPECT_TRUE(showsPicture(s, {{"╔══ terminal ══╗"}}, UP, TOP_LINE));
  }
}

TEST(Presenter, SendsOnlyWhatChanged) {
  VtermSession s(driver());
  ASSERT_TRUE(started(s));
  ASSERT_TRUE(s.waitForSettled(UP));
  const std::size_t before = s.bytesReceived();
  s.sendKeys("a");  // the driver echoes it: two cells change
  ASSERT_TRUE(settledOn(s, 10, 1, "keys:a ", UP));
  // A repaint of the whole picture is well over a thousand bytes.
  EXPECT_LT(s.bytesReceived() - before, 80u);
}

TEST(Presenter, MonochromeUsesBoldAndReverse) {
  VtermSession s(driver("xterm-mono"));
  ASSERT_TRUE(started(s));
  for (int colour = 0; colour < 16; ++colour) {
    const VtermCell cell = s.cell(3, 1 + colour);
    EXPECT_EQ(cell.fg, -1);
    EXPECT_EQ(cell.bold, colour >= 8) << colour;
    EXPECT_TRUE(cell.reverse) << colour;  // the driver draws on blue: a lit background
  }
}

TEST(Input, KeysArriveInOrderEvenWhileTheProgramIsBusy) {
  VtermSession s(driver());
  ASSERT_TRUE(started(s));
  s.sendKeys("s");
  ASSERT_TRUE(showsPicture(s, {{"busy"}}, UP, {12, 1, 1, 80}));
  s.sendKeys("ab");
  s.sendKeys("\x1bOA");  // cursor up, as the terminal sends it in keypad mode: no character
  s.sendKeys("C");
  EXPECT_TRUE(s.waitForText(10, 1, "keys:sab.C ", UP)) << s.rowText(10);
}

TEST(Input, MouseReportsInScreenCellsWhereverTheScreenStands) {
  struct Case {
    int rows, columns;
    int row, column;  // terminal cell clicked
    std::string expected;
  } cases[] = {
      {25, 80, 12, 30, "pointer 12,30"},
      {30, 100, 12, 30, "pointer 10,20"},  // 2 rows and 10 columns of margin
      {30, 100, 1, 1, "pointer 1,1"},      // outside the screen: the nearest edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    VtermSession s(driver("xterm-256color", c.rows, c.columns));
    const int margin = (c.rows - 25) / 2;
    ASSERT_TRUE(s.waitForText(25 + margin, 80 + (c.columns - 80) / 2, "E", UP));
    s.sendKeys("p");
    ASSERT_TRUE(s.waitFor([&] { return s.mouseMode() != 0; }, UP));
    s.mouseMove(c.row, c.column);
    s.mouseButton(1, true);
    EXPECT_TRUE(s.waitForText(11 + margin, 1 + (c.columns - 80) / 2, c.expected + " P", UP))
        << s.rowText(11 + margin);
    s.mouseButton(1, false);
    EXPECT_TRUE(s.waitForText(11 + margin, 1 + (c.columns - 80) / 2, c.expected + " -R", UP))
        << s.rowText(11 + margin);
  }
}

TEST(Input, MotionModeFollowsThePointerAndDrawsItInverted) {
  VtermSession s(driver());
  ASSERT_TRUE(started(s));
  s.sendKeys("m");
  ASSERT_TRUE(s.waitFor([&] { return s.mouseMode() == 3; }, UP));
  s.mouseMove(5, 7);
  ASSERT_TRUE(s.waitForText(11, 1, "pointer 5,7 --", UP)) << s.rowText(11);
  // A blank in yellow on blue: the pointer shows it blue (14 ^ 15 = 1) on brown (1 ^ 7 = 6).
  EXPECT_EQ(s.cell(5, 7).fg, 4);
  EXPECT_EQ(s.cell(5, 7).bg, 3);
  EXPECT_EQ(s.cell(5, 8).bg, 4);
  s.mouseMove(6, 7);
  ASSERT_TRUE(s.waitForText(11, 1, "pointer 6,7 --", UP));
  EXPECT_EQ(s.cell(5, 7).bg, 4);  // gone from where it was
  s.sendKeys("o");
  EXPECT_TRUE(s.waitFor([&] { return s.mouseMode() == 0; }, UP));
}

TEST(Lifecycle, TheWayOutRestoresTheTerminal) {
  struct Case {
    const char* name;
    std::function<void(VtermSession&)> end;
    int status;
  } cases[] = {
      {"q", [](VtermSession& s) { s.sendKeys("q"); }, 0},
      {"SIGTERM", [](VtermSession& s) { s.signal(SIGTERM); }, 128 + SIGTERM},
      {"Ctrl-\\", [](VtermSession& s) { s.sendKeys("\x1c"); }, 128 + SIGQUIT},
      {"hang-up", [](VtermSession& s) { s.hangUp(); }, 128 + SIGHUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VtermSession s(driver());
    ASSERT_TRUE(started(s));
    s.sendKeys("mc");  // motion reports on and the cursor shown
    ASSERT_TRUE(s.waitFor([&] { return s.mouseMode() == 3 && s.cursorVisible(); }, UP))
        << s.mouseMode() << s.cursorVisible() << s.rowText(10);
    s.sendKeys("c");
    ASSERT_TRUE(s.waitFor([&] { return !s.cursorVisible(); }, UP));
    c.end(s);
    EXPECT_EQ(s.waitForExit(UP), c.status);
    if (c.status == 128 + SIGHUP) continue;  // nobody is left to see the terminal
    EXPECT_TRUE(terminalGivenBack(s));
  }
}

TEST(Lifecycle, StandardErrorStaysOffTheScreen) {
  VtermSession s(driver());
  ASSERT_TRUE(started(s));
  ASSERT_TRUE(s.waitForSettled(UP));
  // Only the echo of the key changes the picture; the line would be written before it.
  constexpr Region ABOVE{1, 1, 9, 80}, KEYS{10, 1, 1, 80}, BELOW{11, 1, 15, 80};
  const ScreenPicture above = pictureOf(s, ABOVE), below = pictureOf(s, BELOW);
  s.sendKeys("e");
  ASSERT_TRUE(showsPicture(s, {{"keys:e"}}, UP, KEYS));
  EXPECT_TRUE(showsPicture(s, above, 0ms, ABOVE));
  EXPECT_TRUE(showsPicture(s, below, 0ms, BELOW));
  s.sendKeys("q");
  EXPECT_EQ(s.waitForExit(UP), 0);
}

TEST(Lifecycle, SuspendGivesTheScreenBackAsItWas) {
  VtermSession s(driver());
  ASSERT_TRUE(started(s));
  s.sendKeys("m");
  ASSERT_TRUE(s.waitFor([&] { return s.mouseMode() == 3; }, UP));
  ASSERT_TRUE(s.waitForSettled(UP));
  const std::string before = s.screenText();
  ASSERT_EQ(s.altScreenEntries(), 1);
  // Ctrl-Z. Under the test there is no shell to stop the child for (its process group is
  // orphaned, so the kernel lets it run on), but it still leaves the screen and takes it
  // back, and that is what can be seen here.
  s.sendKeys("\x1a");
  EXPECT_TRUE(s.waitFor([&] { return s.altScreenEntries() == 2 && s.screenText() == before; }, UP))
      << s.altScreenEntries() << "\n" << s.screenText() << "\n" << before;
  EXPECT_TRUE(s.waitFor([&] { return s.mouseMode() == 3; }, UP));  // the mouse as it was
  EXPECT_TRUE(s.altScreen());
  EXPECT_EQ(s.cell(3, 17).fg, 9);
}

}  // namespace
}  // namespace gooibak::testing
