/*
 * Drives a text-mode screen of 25 rows by 80 columns, counted from 1, in front of a fake display.
 * Writing, clearing and colour calls are checked in the screen's own grid, and what reaches the
 * display is checked after present() or restoreVideoMode(). A cell pairs a character with an
 * attribute byte: foreground in bits 0 to 3, background in bits 4 to 6, blink in bit 7. The
 * pointer's masks are tested on bare cells, without a screen.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include "platform/text/cp437.h"
#include "platform/text/text_colour.h"
#include "support/fake_host.h"

namespace gooibak {
namespace {

struct TextScreenTest : ::testing::Test {
  // Must stay declared before the screen: members are built in this order, and the screen is built
  // from it.
  testing::FakeDisplay terminal;
  TextScreen screen{terminal};
};

TEST_F(TextScreenTest, PositionOffTheScreenIsTakenAsTheNearestEdge) {
  struct Case {
    int row, column, wantRow, wantColumn;
  };
  // Row and column are clamped separately, so {-5, 40} keeps its column and {12, 200} its row.
  for (const Case c : {Case{0, 0, 1, 1}, Case{-5, 40, 1, 40}, Case{26, 81, 25, 80}, Case{12, 200, 12, 80},
                       Case{25, 1, 25, 1}}) {
    screen.setTextPosition(c.row, c.column);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(screen.textPosition(), (CellPos{c.wantRow, c.wantColumn})) << c.row << "," << c.column;
  }
}

TEST_F(TextScreenTest, OutTextWritesInTheTextColourOnTheBackgroundAndMovesRight) {
  screen.setBackgroundColour(colour::BLUE);
  screen.setTextColour(colour::LIGHT_RED + colour::BLINK);
  screen.setTextPosition(25, 20);
  screen.outText("ab");
  // 0x9C is blink 0x80, blue 1 shifted to 0x10, and light red 0x0C.
  EXPECT_EQ(screen.grid().at(25, 20), (Cell{'a', 0x9C}));
  EXPECT_EQ(screen.grid().at(25, 21), (Cell{'b', 0x9C}));
  EXPECT_TRUE(screen.grid().at(25, 21).blink());
  EXPECT_EQ(screen.grid().at(25, 21).foreground(), colour::LIGHT_RED);
  EXPECT_EQ(screen.grid().at(25, 21).background(), colour::BLUE);
  EXPECT_EQ(screen.textPosition(), (CellPos{25, 22}));
  EXPECT_EQ(screen.getTextColour(), colour::LIGHT_RED + colour::BLINK);
}

TEST_F(TextScreenTest, LineFeedAndCarriageReturnMoveTheTextPosition) {
  screen.setTextPosition(3, 10);
  // The line feed also returns to column 1: x leaves the position at (3, 11), yet y lands at (4,
  // 1) and (4, 11) stays blank.
  screen.outText("x\ny\rz");
  EXPECT_EQ(screen.grid().at(3, 10).ch, 'x');
  EXPECT_EQ(screen.grid().at(4, 1).ch, 'z');  // y at (4, 1), then overwritten after 13
  EXPECT_EQ(screen.grid().at(4, 11).ch, ' ');
  EXPECT_EQ(screen.textPosition(), (CellPos{4, 2}));
}

TEST_F(TextScreenTest, CharacterSevenIsAGlyphNotABell) {
  screen.setTextPosition(25, 33);
  screen.outText(cp437("Dat kan niet!\a"));
  // The 13 characters before it fill columns 33 to 45. Unlike 10 and 13, code 7 is stored in a
  // cell and takes up a column.
  EXPECT_EQ(screen.grid().at(25, 46).ch, 7);
  EXPECT_EQ(cp437Glyph(screen.grid().at(25, 46).ch), U'•');
}

TEST_F(TextScreenTest, TextRunningPastTheLastColumnGoesOnInTheNextRowAndNeverScrolls) {
  screen.setTextPosition(6, 79);
  screen.outText("abc");
  EXPECT_EQ(screen.grid().at(6, 79).ch, 'a');
  EXPECT_EQ(screen.grid().at(6, 80).ch, 'b');
  EXPECT_EQ(screen.grid().at(7, 1).ch, 'c');

  screen.setTextPosition(25, 80);
  screen.outText("xy");
  // With no row below, y overwrites x in the last cell; it neither scrolls the screen nor wraps to
  // (1, 1).
  EXPECT_EQ(screen.grid().at(25, 80).ch, 'y');
  EXPECT_EQ(screen.grid().at(1, 1).ch, ' ');
}

TEST_F(TextScreenTest, ClearFillsWithBlanksInTheCurrentColoursAndHomesThePosition) {
  screen.setTextPosition(10, 10);
  screen.outText("zzz");
  screen.setBackgroundColour(colour::BLUE);
  screen.setTextColour(colour::YELLOW);
  screen.clearScreen();
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      // 0x1E is yellow 14 on blue 1. ASSERT ends the test at the first wrong cell instead of
      // reporting each one.
      ASSERT_EQ(screen.grid().at(row, column), (Cell{' ', 0x1E})) << row << "," << column;
    }
  }
  EXPECT_EQ(screen.textPosition(), (CellPos{1, 1}));
}

TEST_F(TextScreenTest, BackgroundTakesOnlyTheLowThreeBitsAndLeavesShownCellsAlone) {
  screen.setTextColour(colour::LIGHT_GREY);
  screen.outText("a");
  screen.setBackgroundColour(0x0109);  // low three bits: 1
  screen.outText("b");
  // The colour is fixed in a cell when it is written, so the earlier a keeps background 0.
  EXPECT_EQ(screen.grid().at(1, 1).background(), 0);
  EXPECT_EQ(screen.grid().at(1, 2).background(), 1);
  EXPECT_EQ(screen.backgroundColour(), 1);
}

TEST_F(TextScreenTest, VideoModeComesFromTheTerminal) {
  for (const int mode : {3, 7}) {
    // Set after the screen was built, so the mode has to be read from the terminal at each query.
    terminal.mode = mode;
    VideoConfig config;
    screen.queryVideoMode(config);
    EXPECT_EQ(config.mode, mode);
  }
}

TEST_F(TextScreenTest, PresentShowsGridCursorAndPointerAndRestoreHandsTheTerminalBack) {
  screen.setTextPosition(21, 75);
  screen.outText("5");
  screen.setPointer(CellPos{8, 9});
  screen.present();
  EXPECT_EQ(terminal.grid.at(21, 75).ch, '5');
  EXPECT_EQ(terminal.cursor, (CellPos{21, 76}));
  EXPECT_TRUE(terminal.cursorVisible);
  EXPECT_EQ(terminal.pointer, (CellPos{8, 9}));

  screen.setCursorType(0x1F1F);
  // No present() follows, so the hidden cursor and the blank grid must have reached the terminal
  // by the time restoreVideoMode() returns.
  screen.clearScreen();
  screen.restoreVideoMode();
  EXPECT_FALSE(terminal.cursorVisible);
  EXPECT_EQ(terminal.grid.at(21, 75).ch, ' ');
  EXPECT_EQ(terminal.restores, 1);
}

TEST(PointerShape, MasksTheCellUnderThePointer) {
  struct Case {
    PointerShape shape;
    Cell under, shown;
  };
  // The cell is taken as a word, attribute high and character low, ANDed with the first mask, then
  // XORed with the second. First row: 0x1A61 AND 0xFFFF, XOR 0x7F00 gives 0x6561. In the last row
  // the zero mask wipes the cell, leaving 0x7F18.
  const Case cases[] = {
      {{0xFFFF, 0x7F00}, {'a', 0x1A}, {'a', 0x65}},     // light green on blue: magenta on brown
      {{0xFFFF, 0x7F00}, {219, 0x9C}, {219, 0xE3}},     // blinking light red: the blink stays
      {{}, {219, 0x9C}, {219, 0x63}},                   // the driver's first shape drops blink and intensity
      {{0x0000, 0x7F18}, {'x', 0x1E}, {0x18, 0x7F}},    // a pointer of its own character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.shape.over(c.under), c.shown) << std::hex << int(c.under.attr);
  }
}

TEST_F(TextScreenTest, ACursorAtTheRightEdgeIsShownOnTheLastColumn) {
  screen.setTextPosition(6, 79);
  screen.outText("ab");
  screen.present();
  // The wrap waits for the next character: after b fills column 80 the cursor stays in row 6,
  // though a further character would go to (7, 1).
  EXPECT_EQ(terminal.cursor, (CellPos{6, 80}));
}

}  // namespace
}  // namespace gooibak
