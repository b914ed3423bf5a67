/*
 * Draws small text screens into a 720 x 400 RGBA raster and reads the cells back as pictures of
 * '#' and '.', to be compared with glyphs written out by hand. Most tests start from a blank grid,
 * set a cell or two, rasterise with a chosen blink phase and look at those cells in the two
 * colours expected. A wrong colour therefore shows as '?' and fails just as a wrong shape does.
 * The blink timing and the font table are checked on their own, without drawing.
 */
#include "platform/raster/text_raster.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/raster/vga_font.h"
#include "platform/text/cp437.h"
#include "platform/text/text_colour.h"

namespace gooibak {
namespace {

using namespace std::chrono_literals;

using Picture = std::vector<std::string>;  // one string a scan line: '#' foreground, '.' background

// Owns the pixels that rasterise fills through the view from pixels(), so it must outlive that
// view. The bytes start at zero, alpha included, and a pixel left undrawn fails the opacity check
// in at().
struct Raster {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(RASTER_BYTES);
  RasterPixels pixels() { return RasterPixels(bytes.data(), bytes.size()); }

  Rgb at(int x, int y) const {
    const auto i = static_cast<std::size_t>((y * RASTER_WIDTH + x) * RASTER_BYTES_PER_PIXEL);
    EXPECT_EQ(bytes[i + 3], 0xFF) << "not opaque at " << x << "," << y;
    return Rgb{bytes[i], bytes[i + 1], bytes[i + 2]};
  }

  // The 9 x 16 cell as a picture in its two colours; any other colour shows as '?'.
  Picture cell(int row, int column, Rgb foreground, Rgb background) const {
    Picture picture;
    for (int line = 0; line < CELL_HEIGHT; ++line) {
      std::string text;
      for (int dot = 0; dot < CELL_WIDTH; ++dot) {
        // Rows and columns count from 1, as on the screen: cell 12, 40 begins at x = 39 * 9 = 351
        // and y = 11 * 16 = 176.
        const Rgb rgb = at((column - 1) * CELL_WIDTH + dot, (row - 1) * CELL_HEIGHT + line);
        // The foreground is tried first, so the two colours have to differ for the picture to mean
        // anything.
        text += rgb == foreground ? '#' : rgb == background ? '.' : '?';
      }
      picture.push_back(text);
    }
    return picture;
  }
};

// Takes the plain colour number: blink belongs to the attribute, so callers leave it out here even
// for a blinking cell.
Rgb pc(int colourNumber) { return PC_PALETTE[static_cast<std::size_t>(colourNumber)]; }

// Scan lines that repeat: the line, then how many times.
Picture lines(std::initializer_list<std::pair<const char*, int>> runs) {
  Picture picture;
  for (const auto& [text, count] : runs) picture.insert(picture.end(), static_cast<std::size_t>(count), text);
  return picture;
}

// Has to stand above the pictures built from it, since objects at this level are initialised in
// the order they are written.
const std::string BLANK = ".........";

const Picture LETTER_A = {
    BLANK,       BLANK,       "...#.....", "..###....", ".##.##...", "##...##..", "##...##..", "#######..",
    "##...##..", "##...##..", "##...##..", "##...##..", BLANK,       BLANK,       BLANK,       BLANK};
// A line-drawing code: the ninth column repeats the eighth, so the lines join.
const Picture DOUBLE_HORIZONTAL = lines({{".........", 6}, {"#########", 1}, {".........", 1},
                                         {"#########", 1}, {".........", 7}});
// The ninth column follows the eighth line by line: lit in "..#######", dark in "..##.##..".
const Picture DOUBLE_DOWN_RIGHT = lines({{".........", 6}, {"..#######", 1}, {"..##.....", 1},
                                         {"..##.####", 1}, {"..##.##..", 7}});
// Outside C0h-DFh the ninth column stays background, even where the eighth is lit.
const Picture LIGHT_SHADE = lines({{"...#...#.", 1}, {".#...#...", 1}, {"...#...#.", 1}, {".#...#...", 1},
                                   {"...#...#.", 1}, {".#...#...", 1}, {"...#...#.", 1}, {".#...#...", 1},
                                   {"...#...#.", 1}, {".#...#...", 1}, {"...#...#.", 1}, {".#...#...", 1},
                                   {"...#...#.", 1}, {".#...#...", 1}, {"...#...#.", 1}, {".#...#...", 1}});
// Code DBh lies in C0h-DFh, so the block fills all nine columns and leaves no gap to its
// neighbour.
const Picture FULL_BLOCK = lines({{"#########", 16}});
const Picture ALL_BACKGROUND = lines({{BLANK.c_str(), 16}});

CellGrid blankGrid() {
  CellGrid grid;
  grid.fill(Cell{' ', makeAttribute(colour::LIGHT_GREY, colour::BLACK)});
  return grid;
}

TEST(TextRaster, GlyphsAndColoursPixelForPixel) {
  struct Case {
    std::uint8_t ch;
    int colour;
    int background;
    const Picture& picture;
  };
  const Case cases[] = {
      {'A', colour::YELLOW, colour::BLUE, LETTER_A},
      {0xCD, colour::LIGHT_RED, colour::BLUE, DOUBLE_HORIZONTAL},
      {0xC9, colour::WHITE, colour::RED, DOUBLE_DOWN_RIGHT},
      {0xB0, colour::LIGHT_CYAN, colour::BROWN, LIGHT_SHADE},
      {0xDB, colour::DARK_GREY, colour::LIGHT_GREY, FULL_BLOCK},
      {' ', colour::WHITE, colour::MAGENTA, ALL_BACKGROUND},
  };
  CellGrid grid = blankGrid();
  int column = 1;
  // The cases sit side by side in row 3, each on its own background, so a glyph drawn a column too
  // wide or out of place spoils the next cell.
  for (const Case& c : cases) grid.at(3, column++) = Cell{c.ch, makeAttribute(c.colour, c.background)};
  Raster raster;
  // The frame is the grid, the cursor's cell, whether the cursor shows, the pointer's cell if
  // there is one, and the pointer's shape. The argument after it is the blink phase, true while
  // blinking characters are seen.
  rasterise(Frame{grid, {}, false, std::nullopt, {}}, true, raster.pixels());

  column = 1;
  for (const Case& c : cases) {
    EXPECT_EQ(raster.cell(3, column++, pc(c.colour), pc(c.background)), c.picture) << "code " << int{c.ch};
  }
  EXPECT_EQ(raster.cell(1, 1, pc(colour::LIGHT_GREY), pc(colour::BLACK)), ALL_BACKGROUND);
  EXPECT_EQ(raster.cell(25, 80, pc(colour::LIGHT_GREY), pc(colour::BLACK)), ALL_BACKGROUND);
}

TEST(TextRaster, LightRedIsThePcsNotATerminalsRed) {
  CellGrid grid = blankGrid();
  grid.at(25, 80) = Cell{0xDB, makeAttribute(colour::LIGHT_RED, colour::BLUE)};
  Raster raster;
  rasterise(Frame{grid, {}, false, std::nullopt, {}}, true, raster.pixels());
  // Written out as numbers, because a comparison through pc() would also pass with a wrong
  // palette. The raster's last pixel is the ninth column of cell 25, 80, which the full block
  // lights.
  EXPECT_EQ(raster.at(RASTER_WIDTH - 1, RASTER_HEIGHT - 1), (Rgb{0xFF, 0x55, 0x55}));
}

TEST(TextRaster, BlinkingCellsLoseTheirForegroundInTheOffPhase) {
  CellGrid grid = blankGrid();
  grid.at(5, 10) = Cell{'A', makeAttribute(colour::YELLOW | colour::BLINK, colour::BLUE)};
  grid.at(5, 11) = Cell{'A', makeAttribute(colour::YELLOW, colour::BLUE)};
  const Frame frame{grid, {}, false, std::nullopt, {}};
  for (const bool blinkOn : {true, false}) {
    Raster raster;
    rasterise(frame, blinkOn, raster.pixels());
    EXPECT_EQ(raster.cell(5, 10, pc(colour::YELLOW), pc(colour::BLUE)), blinkOn ? LETTER_A : ALL_BACKGROUND);
    EXPECT_EQ(raster.cell(5, 11, pc(colour::YELLOW), pc(colour::BLUE)), LETTER_A) << "a steady cell";
  }
}

TEST(TextRaster, PointerShowsTheCellThroughItsShape) {
  CellGrid grid = blankGrid();
  grid.at(12, 40) = Cell{'A', makeAttribute(colour::YELLOW | colour::BLINK, colour::BLUE)};
  const Frame frame{grid, {}, false, CellPos{12, 40}, PointerShape{}};
  Raster raster;
  // The default shape inverts the colours without blink or intensity: blue on brown.
  rasterise(frame, false, raster.pixels());
  // Yellow is 14; without its intensity it is 6, brown, and the swap makes that the background.
  // The letter shows although this is the off phase, because the pointer has taken the blink away.
  EXPECT_EQ(raster.cell(12, 40, pc(colour::BLUE), pc(colour::BROWN)), LETTER_A);
  EXPECT_FALSE(frameBlinks(frame)) << "the only blinking cell is under the pointer";
  EXPECT_TRUE(frameBlinks(Frame{grid, {}, false, std::nullopt, {}}));

  // A shape that keeps the cell and replaces its character with a full block.
  const Frame block{grid, {}, false, CellPos{1, 1}, PointerShape{0xFF00, 0x00DB}};
  rasterise(block, true, raster.pixels());
  // Light grey on black is attribute 07h, so the blank cell is 0720h. Keeping FF00h of it leaves
  // 0700h, and 00DBh then puts in the block's code with the colours unchanged.
  EXPECT_EQ(raster.cell(1, 1, pc(colour::LIGHT_GREY), pc(colour::BLACK)), FULL_BLOCK);
}

TEST(TextRaster, VisibleCursorUnderlinesItsCellInTheForeground) {
  CellGrid grid = blankGrid();
  grid.at(20, 5) = Cell{'A', makeAttribute(colour::WHITE, colour::RED)};
  Picture underlined = LETTER_A;
  // The cursor covers the last two of the 16 scan lines over the full nine columns. Both are blank
  // in the letter, so the cursor cannot hide behind it.
  underlined[14] = underlined[15] = "#########";
  for (const bool visible : {true, false}) {
    Raster raster;
    rasterise(Frame{grid, CellPos{20, 5}, visible, std::nullopt, {}}, true, raster.pixels());
    EXPECT_EQ(raster.cell(20, 5, pc(colour::WHITE), pc(colour::RED)), visible ? underlined : LETTER_A);
  }
}

TEST(TextRaster, BlinkSwitchesEverySixteenFramesOfSeventyHertz) {
  struct Case {
    std::chrono::nanoseconds since;
    bool on;
  };
  // 16 / 70 s = 228.571 ms a phase.
  for (const Case c : {Case{0ns, true}, Case{228ms, true}, Case{229ms, false}, Case{457ms, false},
                       Case{458ms, true}, Case{10s, false}, Case{10'100ms, true}}) {
    // Even phases are on, odd ones off. 10 s / 228.571 ms is 43.75, phase 43 and off; 10.1 s gives
    // 44.19, phase 44 and on.
    EXPECT_EQ(blinkPhaseAt(c.since), c.on) << c.since.count();
  }
  EXPECT_EQ(nextBlinkSwitchAfter(0ns), BLINK_SWITCH_PERIOD);
  EXPECT_EQ(nextBlinkSwitchAfter(BLINK_SWITCH_PERIOD - 1ns), BLINK_SWITCH_PERIOD);
  // At the very moment of a switch the answer is the one after it; returning the same moment would
  // leave a waiting caller with no time to wait.
  EXPECT_EQ(nextBlinkSwitchAfter(BLINK_SWITCH_PERIOD), 2 * BLINK_SWITCH_PERIOD);
  // The moment returned must already lie in the new phase. Rounded down to just before it, a
  // redraw at that time would show the old phase again.
  EXPECT_NE(blinkPhaseAt(nextBlinkSwitchAfter(300ms)), blinkPhaseAt(300ms));
}

TEST(VgaFont, EveryGlyphIsTheOneOfItsCodePage437Character) {
  // Counts in an int, as an eight-bit counter would wrap from 255 to 0 and the loop would not end.
  for (int code = 0; code < 256; ++code) {
    // Compares the character each glyph was taken for, not its dots, so a shifted table is caught
    // at the first code that is off.
    EXPECT_EQ(VGA_FONT_SOURCE[static_cast<std::size_t>(code)], cp437Glyph(static_cast<std::uint8_t>(code)))
        << "code " << code;
  }
  EXPECT_EQ(VGA_FONT[0], Glyph{}) << "code 0 is blank";
  EXPECT_EQ(VGA_FONT[0xFF], VGA_FONT[' ']) << "the no-break space looks like a space";
  EXPECT_NE(VGA_FONT[0x10], Glyph{}) << "the pointer glyphs come from their equivalents";
}

}  // namespace
}  // namespace gooibak
