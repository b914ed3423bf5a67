/*
 * Draws the game screen, the banner alone and the stones on a fake display, and compares the
 * resulting grid and text colour with what is expected. A picture holds the characters, the
 * foreground colours and the background separately. The full colour screen with the mouse in use
 * is the base picture, and the other variants are made from it by replacing whole rows and the
 * background, so a change in the layout has to be made in the base and in the replaced rows too.
 */
#include "screen/board_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "platform/text/text_colour.h"
#include "support/fake_host.h"
#include "support/screen_picture.h"

namespace gooibak {
namespace {

using testing::Region;
using testing::ScreenPicture;
using testing::showsPicture;

// The game screen in colour with the mouse in use, row by row.
const ScreenPicture& boardScreenInColour() {
  // Foreground colours are hex digits, one for a cell: c is the light red of the human's stone, b
  // the light cyan of the computer's. The lone 7 of a blank row and the lone 1 of the background
  // stand for more cells than they have characters.
  static const ScreenPicture picture{
      {
          " █████ ╔═════════════════════════════════════════════════════════════╗   █████",
          "       ║              █▀▀▀ █▀▀█ █▀▀█ █   █▀▀▄ ▄▀▀▄ █ ▄▀              ║",
          "       ║              █ ▀█ █  █ █  █ █   █▀▀▄ █▄▄█ █▀▄               ║",
          "       ║              █▄▄█ █▄▄█ █▄▄█ █   █▄▄▀ █  █ █ ▀▄              ║",
          "       ╚═════════════════════════════════════════════════════════════╝",
          "",
          "       ╔═════╤═════╤═════╤═════╤═════╤═════╤═════╤═════╗",
          "       ║     │     │     │     │     │     │     │     ║  █████ speler",
          "       ╟─────┼─────┼─────┼─────┼─────┼─────┼─────┼─────╢",
          "       ║     │     │     │     │     │     │     │     ║  █████ computer",
          "       ╟─────┼─────┼─────┼─────┼─────┼─────┼─────┼─────╢",
          "       ║     │     │     │     │     │     │     │     ║  Beurt:",
          "       ╟─────┼─────┼─────┼─────┼─────┼─────┼─────┼─────╢",
          "       ║     │     │     │     │     │     │     │     ║",
          "       ╟─────┼─────┼─────┼─────┼─────┼─────┼─────┼─────╢",
          "       ║     │     │     │     │     │     │     │     ║",
          "       ╟─────┼─────┼─────┼─────┼─────┼─────┼─────┼─────╢",
          "       ║     │     │     │     │     │     │     │     ║",
          "       ╟─────┼─────┼─────┼─────┼─────┼─────┼─────┼─────╢",
          "       ║     │     │     │     │     │     │     │     ║  in welke kolom",
          "       ╟─────┼─────┼─────┼─────┼─────┼─────┼─────┼─────╢  wil je gooien ?",
          "       ║     │     │     │     │     │     │     │     ║",
          "       ╚═════╧═════╧═════╧═════╧═════╧═════╧═════╧═════╝  Muis aktief",
          "          1     2     3     4     5     6     7     8",
          ""
      },
      {
          "7ccccc7ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc777bbbbb7",
          "7777777c7eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee77777777777777c7",
          "7777777c7eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee777777777777777c7",
          "7777777c7eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee77777777777777c7",
          "7777777ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc7",
          "7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa77cccccccccccc7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa77bbbbbbbbbbbbbb7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa7",
          "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa7",
          "7",
          "7"
      },
      {"1"}};
  return picture;
}

struct RowChange {
  // Counted from 1, as on the text screen; it must be a row the picture has, since it is used as
  // an index unchecked.
  int row;
  std::string text;
  std::string fg;
};

// Takes the picture by value, so the shared base stays as it is. Text and colours of a row are
// both replaced, even where just one differs, and bg becomes the single entry for the whole
// picture.
ScreenPicture changed(ScreenPicture picture, const std::vector<RowChange>& changes, std::string bg) {
  for (const RowChange& c : changes) {
    picture.text[c.row - 1] = c.text;
    picture.fg[c.row - 1] = c.fg;
  }
  picture.bg = {bg};
  return picture;
}

struct BoardScreenCase {
  const char* name;
  std::int16_t colourScreen;
  std::int16_t noMouse;
  // Set on the screen before drawing, so it has to agree with the picture's bg: BLUE goes with
  // "1", BLACK with "0".
  int background;
  ScreenPicture expected;
};

TEST(BoardScreen, DrawsTheWholeScreen) {
  const ScreenPicture& colour = boardScreenInColour();
  const RowChange noMouseLabel{
      23, "       ╚═════╧═════╧═════╧═════╧═════╧═════╧═════╧═════╝",
      "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa7"};
  // Without colour: white stones and labels, the human's in light shade.
  const std::vector<RowChange> monochrome = {
      {1, " ░░░░░ ╔═════════════════════════════════════════════════════════════╗   █████",
       "7fffff7ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc777fffff7"},
      {8, "       ║     │     │     │     │     │     │     │     ║  ░░░░░ speler",
       "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa77ffffffffffff7"},
      {10, "       ║     │     │     │     │     │     │     │     ║  █████ computer",
       "7777777aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa77ffffffffffffff7"},
  };
  // Rows 1, 8 and 10 lose their colour and row 23 its mouse label; no row is in both sets, so
  // their order does not matter.
  std::vector<RowChange> monochromeNoMouse = monochrome;
  monochromeNoMouse.push_back(noMouseLabel);

  const BoardScreenCase cases[] = {
      {"colour, mouse in use", 1, 0, colour::BLUE, colour},
      {"colour, no mouse", 1, 1, colour::BLUE, changed(colour, {noMouseLabel}, "1")},
      {"monochrome, mouse in use", 0, 0, colour::BLACK, changed(colour, monochrome, "0")},
      {"monochrome, no mouse", 0, 1, colour::BLACK, changed(colour, monochromeNoMouse, "0")},
  };
  for (const BoardScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeDisplay terminal;
    TextScreen screen{terminal};
    Settings settings;
    settings.colourScreen = c.colourScreen;
    settings.noMouse = c.noMouse;
    screen.setBackgroundColour(c.background);
    screen.setTextColour(colour::LIGHT_GREY);
    // Whatever was there before is gone.
    screen.setTextPosition(6, 1);
    // Row 6 is blank in every expected picture, between the banner and the board. Drawing over the
    // frames alone would leave these 80 characters standing and fail the comparison.
    screen.outText(std::string(80, 'x'));
    drawBoardScreen(screen, settings);
    EXPECT_TRUE(showsPicture(screen.grid(), Region{}, c.expected));
    // The drawing uses several colours on its way but must end with light grey, 7, as the text
    // colour.
    EXPECT_EQ(screen.getTextColour(), 7);
  }
}

TEST(BoardScreen, BannerOnTheRulesPageStandsAtColumnNineRowFour) {
  testing::FakeDisplay terminal;
  TextScreen screen{terminal};
  screen.setBackgroundColour(colour::BLUE);
  screen.setTextColour(colour::LIGHT_GREY);
  // Cleared after the colours are set, because the picture expects the blank cells round the
  // banner in colour 7 on background 1.
  screen.clearScreen();
  drawBanner(screen, 9, 4);
  // One row and column of margin all round: nothing is written outside the frame.
  const ScreenPicture expected{
      {"",
       " ╔═════════════════════════════════════════════════════════════╗",
       " ║              █▀▀▀ █▀▀█ █▀▀█ █   █▀▀▄ ▄▀▀▄ █ ▄▀              ║",
       " ║              █ ▀█ █  █ █  █ █   █▀▀▄ █▄▄█ █▀▄               ║",
       " ║              █▄▄█ █▄▄█ █▄▄█ █   █▄▄▀ █  █ █ ▀▄              ║",
       " ╚═════════════════════════════════════════════════════════════╝",
       ""},
      {"7",
       "7ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc7",
       "7c7eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee77777777777777c7",
       "7c7eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee777777777777777c7",
       "7c7eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee77777777777777c7",
       "7ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc7",
       "7"},
      {"1"}};
  // The frame is 63 columns by 5 rows, so from column 9 and row 4 it reaches column 71 and row 8.
  // With the margin that makes 65 columns from column 8 and 7 rows from row 3. Region takes the
  // row first, drawBanner the column.
  EXPECT_TRUE(showsPicture(screen.grid(), Region{3, 8, 7, 65}, expected));
  // Unlike drawBoardScreen, drawBanner leaves its own colour behind: 14, the e of the letters in
  // the picture. A caller that writes on has to set its colour again.
  EXPECT_EQ(screen.getTextColour(), 14);
}

// stoneGlyph does two things at once: it returns the characters and changes the screen's text
// colour, so it has to be called before the stone is written. Without colour both players are
// white, and just the light shade tells the human's stones from the computer's.
TEST(BoardScreen, StoneGlyphSetsTheStonesColour) {
  struct Case {
    std::int16_t colourScreen;
    Piece piece;
    const char* glyph;
    int colour;
  } cases[] = {
      {1, HUMAN, "█████", colour::LIGHT_RED},
      {1, COMPUTER, "█████", colour::LIGHT_CYAN},
      {0, HUMAN, "░░░░░", colour::WHITE},
      {0, COMPUTER, "█████", colour::WHITE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "colourScreen " << c.colourScreen << ", piece " << int{c.piece});
    testing::FakeDisplay terminal;
    TextScreen screen{terminal};
    Settings settings;
    settings.colourScreen = c.colourScreen;
    // Light grey is none of the expected colours, so a call that left the text colour alone would
    // fail in each case.
    screen.setTextColour(colour::LIGHT_GREY);
    // The literals here are UTF-8, while stoneGlyph returns code page 437 bytes, hence the
    // conversion before comparing.
    EXPECT_EQ(stoneGlyph(screen, settings, c.piece), cp437(c.glyph));
    EXPECT_EQ(screen.getTextColour(), c.colour);
  }
}

}  // namespace
}  // namespace gooibak
