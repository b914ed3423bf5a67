#include "platform/terminal/colour_map.h"

#include <gtest/gtest.h>

#include "platform/text/cell_grid.h"
#include "support/contrast.h"
#include "support/terminal_colours.h"

namespace gooibak {
namespace {

constexpr int DIRECT = 0x1000000;  // COLORS of a direct-colour description

TEST(ColourMap, DepthAndVideoModeFromTheTerminalTheEnvironmentAndThePaletteChoice) {
  constexpr PaletteChoice PC = PaletteChoice::Pc;
  constexpr PaletteChoice THEME = PaletteChoice::Terminal;
  struct Case {
    const char* name;
    // In order: whether there is colour at all, the number of colours, the RGB flag, and the CO
    // count of indexed colours, -1 where the description has none.
    TerminalColours terminal;
    // nullptr stands for an unset variable; an empty one counts as unset too.
    const char* noColor;
    PaletteChoice palette;
    // A count between two depths falls to the lower one, so 88 colours give Sixteen.
    ColourDepth depth;
  } cases[] = {
      {"xterm-256color", {true, 256, false, -1}, nullptr, PC, ColourDepth::Palette256},
      {"xterm-256color, theme", {true, 256, false, -1}, nullptr, THEME, ColourDepth::Sixteen},
      {"xterm-88color", {true, 88, false, -1}, nullptr, PC, ColourDepth::Sixteen},
      {"xterm-16color", {true, 16, false, -1}, nullptr, PC, ColourDepth::Sixteen},
      {"screen", {true, 8, false, -1}, nullptr, PC, ColourDepth::Eight},
      {"xterm-mono", {false, 0, false, -1}, nullptr, PC, ColourDepth::None},
      {"NO_COLOR", {true, 256, false, -1}, "1", PC, ColourDepth::None},
      {"NO_COLOR on direct", {true, DIRECT, true, 8}, "1", PC, ColourDepth::None},
      {"NO_COLOR empty", {true, 256, false, -1}, "", PC, ColourDepth::Palette256},
      // Direct colour: colour numbers are packed RGB; only those below CO are indices.
      {"xterm-direct", {true, DIRECT, true, 8}, nullptr, PC, ColourDepth::Direct},
      {"vte-direct, no CO", {true, DIRECT, true, -1}, nullptr, PC, ColourDepth::Direct},
      {"xterm-direct16", {true, DIRECT, true, 16}, nullptr, PC, ColourDepth::Direct},
      {"xterm-direct256", {true, DIRECT, true, 256}, nullptr, PC, ColourDepth::Palette256},
      // The theme's colours on a direct terminal: only its indexed colours are the theme's.
      {"xterm-direct, theme", {true, DIRECT, true, 8}, nullptr, THEME, ColourDepth::Eight},
      {"vte-direct, theme", {true, DIRECT, true, -1}, nullptr, THEME, ColourDepth::Eight},
      {"xterm-direct16, theme", {true, DIRECT, true, 16}, nullptr, THEME, ColourDepth::Sixteen},
      // RGB without the packed range is not direct colour as curses counts it.
      {"RGB with 256", {true, 256, true, -1}, nullptr, PC, ColourDepth::Palette256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ColourDepth depth = colourDepthFor(c.terminal, c.noColor, c.palette);
    EXPECT_EQ(depth, c.depth);
    // Mode 7 is the PC's monochrome text mode, mode 3 its colour one.
    EXPECT_EQ(videoModeFor(depth), depth == ColourDepth::None ? 7 : 3);
  }
}

TEST(ColourMap, PaletteChoiceAndColourTermFromTheEnvironment) {
  EXPECT_EQ(paletteChoiceFor("terminal"), PaletteChoice::Terminal);
  // Only the exact word counts, so a capital or a trailing space gives the PC palette. The cast
  // gives the list one element type, which a bare nullptr would spoil.
  for (const char* other : {static_cast<const char*>(nullptr), "", "Terminal", "pc", "terminal "}) {
    EXPECT_EQ(paletteChoiceFor(other), PaletteChoice::Pc) << (other ? other : "unset");
  }
  EXPECT_TRUE(colourTermDeclaresDirect("truecolor"));
  EXPECT_TRUE(colourTermDeclaresDirect("24bit"));
  for (const char* other : {static_cast<const char*>(nullptr), "", "yes", "256", "rxvt-xpm"}) {
    EXPECT_FALSE(colourTermDeclaresDirect(other)) << (other ? other : "unset");
  }
}

// What follows the dash gives way to "direct", and a name without a dash has it added. An empty
// name and those already direct have no variant.
TEST(ColourMap, DirectVariantOfATerminalType) {
  struct Case {
    const char* term;
    std::optional<std::string> variant;
  } cases[] = {
      {"xterm-256color", "xterm-direct"}, {"xterm", "xterm-direct"},
      {"xterm-16color", "xterm-direct"},  {"tmux-256color", "tmux-direct"},
      {"alacritty", "alacritty-direct"},  {"xterm-direct", std::nullopt},
      {"xterm-direct2", std::nullopt},    {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(directVariantName(c.term), c.variant) << c.term;
}

// The PC keeps blue in bit 0 and red in bit 2, curses the other way round: brown, 6 or binary 110,
// becomes 3 or 011. The bright bit stays, so 14 becomes 11.
TEST(ColourMap, PcColoursInCursesOrder) {
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(cursesColour(pc), testing::ansiIndex(pc)) << pc;
}

// Entries 16 to 231 are a 6 x 6 x 6 cube: 203 - 16 = 187 = 5 * 36 + 1 * 6 + 1, and levels 5, 1, 1
// are FF, 5F, 5F. From 232 on, greys rise by 10 from 8, so 248 is 8 + 160 = 168, or A8.
TEST(ColourMap, XtermPaletteEntries) {
  struct Case {
    int index;
    Rgb rgb;
  } cases[] = {
      {16, {0x00, 0x00, 0x00}},  {19, {0x00, 0x00, 0xAF}},  {203, {0xFF, 0x5F, 0x5F}},
      {231, {0xFF, 0xFF, 0xFF}}, {232, {0x08, 0x08, 0x08}}, {248, {0xA8, 0xA8, 0xA8}},
      {255, {0xEE, 0xEE, 0xEE}},
  };
  for (const Case& c : cases) EXPECT_EQ(xterm256Rgb(c.index), c.rgb) << c.index;
}

TEST(ColourMap, NearestEntryForEachPcColour) {
  // In PC order; greys come from the grey ramp where it lies nearer than the cube.
  const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  for (int pc = 0; pc < 16; ++pc) {
    SCOPED_TRACE(pc);
    // Brown, AA5500, lies nearest to AF5F00, which is entry 16 + 3 * 36 + 1 * 6 = 130.
    const int entry = nearest256(PC_PALETTE[static_cast<std::size_t>(pc)]);
    EXPECT_EQ(entry, expected[pc]);
    // Never one of the sixteen system entries: those are the theme's.
    EXPECT_GE(entry, 16);
  }
}

TEST(ColourMap, DirectColoursAreThePcValuesAboveTheIndexedOnes) {
  for (int pc = 0; pc < 16; ++pc) {
    const Rgb rgb = PC_PALETTE[static_cast<std::size_t>(pc)];
    const int packed = (rgb.r << 16) | (rgb.g << 8) | rgb.b;
    // Black would pack to 0, which a direct terminal takes as an index; 0x000100, the least step
    // of green, is 256 and so clear of the indices.
    EXPECT_EQ(directColour(pc), pc == colour::BLACK ? 0x000100 : packed) << pc;
    EXPECT_GE(directColour(pc), 16) << pc;
  }
}

TEST(ColourMap, LookPerDepth) {
  struct Case {
    int colour, background;
    ColourDepth depth;
    CursesLook look;
    BlinkShown blink = BlinkShown::Blinking;
  } cases[] = {
      // The PC's own colours: nearest 256-colour entries, or packed RGB.
      {14, 1, ColourDepth::Palette256, {227, 19, false, false, false}},
      {28, 1, ColourDepth::Palette256, {203, 19, false, true, false}},  // blinking light red
      {0, 7, ColourDepth::Palette256, {16, 248, false, false, false}},
      {12, 1, ColourDepth::Direct, {0xFF5555, 0x0000AA, false, false, false}},
      {31, 1, ColourDepth::Direct, {0xFFFFFF, 0x0000AA, false, true, false}},
      {0, 6, ColourDepth::Direct, {0x000100, 0xAA5500, false, false, false}},
      // 16 and more colours: bright ones as 8..15, blink as the blink attribute.
      {14, 1, ColourDepth::Sixteen, {11, 4, false, false, false}},
      {28, 1, ColourDepth::Sixteen, {9, 4, false, true, false}},
      {6, 4, ColourDepth::Sixteen, {3, 1, false, false, false}},
      // Sixteen without blinking in colour (linux-16color): blink as the bright background.
      {28, 1, ColourDepth::Sixteen, {9, 12, false, false, false}, BlinkShown::BrightBackground},
      {12, 1, ColourDepth::Sixteen, {9, 4, false, false, false}, BlinkShown::BrightBackground},
      {28, 1, ColourDepth::Eight, {1, 4, true, true, false}, BlinkShown::BrightBackground},
      // The Linux console: the blink is drawn, never sent.
      {28, 1, ColourDepth::Eight, {1, 4, true, false, false}, BlinkShown::Drawn},
      {28, 1, ColourDepth::Sixteen, {9, 4, false, false, false}, BlinkShown::Drawn},
      {28, 0, ColourDepth::None, {-1, -1, true, false, false}, BlinkShown::Drawn},
      // Eight colours: the base colour in bold.
      {14, 1, ColourDepth::Eight, {3, 4, true, false, false}},
      {28, 0, ColourDepth::Eight, {1, 0, true, true, false}},
      {7, 0, ColourDepth::Eight, {7, 0, false, false, false}},
      // No colours: bright as bold, a lit background as reverse video.
      {14, 0, ColourDepth::None, {-1, -1, true, false, false}},
      {7, 0, ColourDepth::None, {-1, -1, false, false, false}},
      {28, 0, ColourDepth::None, {-1, -1, true, true, false}},
      {0, 7, ColourDepth::None, {-1, -1, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.colour << " on " << c.background << " depth " << static_cast<int>(c.depth));
    EXPECT_EQ(cursesLook(makeAttribute(c.colour, c.background), c.depth, c.blink), c.look);
  }
}

// The Linux console (and screen inside it) cannot blink: its blink is drawn, whatever its
// colours; elsewhere blink is the terminal's, or the bright background where a description
// of sixteen colours cannot blink in colour.
TEST(ColourMap, BlinkShownPerDescription) {
  struct Case {
    const char* names;
    ColourDepth depth;
    bool blinksInColour;
    BlinkShown shown;
  } cases[] = {
      {"linux|Linux console", ColourDepth::Eight, true, BlinkShown::Drawn},
      {"linux-16color|Linux console with 16 colors", ColourDepth::Sixteen, false, BlinkShown::Drawn},
      {"linux-m|Linux console no color", ColourDepth::None, true, BlinkShown::Drawn},
      {"linux2.6.26|Linux console w/o bce", ColourDepth::Eight, true, BlinkShown::Drawn},
      {"screen.linux|screen in linux console", ColourDepth::Eight, true, BlinkShown::Drawn},
      {"linux", ColourDepth::Eight, true, BlinkShown::Drawn},  // a description of one name
      {"xterm-256color|xterm with 256 colors", ColourDepth::Palette256, true, BlinkShown::Blinking},
      {"some-16color|sixteen colours that cannot blink in colour", ColourDepth::Sixteen, false,
       BlinkShown::BrightBackground},
      {"putty|PuTTY terminal emulator", ColourDepth::Eight, true, BlinkShown::Blinking},
      // Only its names count, not the words of its long one.
      {"kon|kon2|Kanji ON Linux console", ColourDepth::Eight, true, BlinkShown::Blinking},
      {"mylinux|not the console", ColourDepth::Eight, true, BlinkShown::Blinking},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(blinkShownFor(c.depth, c.blinksInColour, namesLinuxConsole(c.names)), c.shown) << c.names;
  }
}

TEST(ColourMap, LightRedOnBlueKeepsThePcsContrast) {
  using gooibak::testing::contrastRatio;
  const Rgb lightRed = PC_PALETTE[colour::LIGHT_RED];
  const Rgb blue = PC_PALETTE[colour::BLUE];
  // The PC's own figures.
  EXPECT_NEAR(contrastRatio(lightRed, blue), 4.23, 0.01);
  EXPECT_NEAR(contrastRatio(PC_PALETTE[colour::WHITE], blue), 13.29, 0.01);
  // The entries a 256-colour terminal is sent.
  const CursesLook look = cursesLook(makeAttribute(colour::LIGHT_RED, colour::BLUE), ColourDepth::Palette256);
  // These are entries 203 and 19, FF5F5F on 0000AF, whose contrast is about 4.36.
  EXPECT_GE(contrastRatio(xterm256Rgb(look.fg), xterm256Rgb(look.bg)), 4.0);
}

}  // namespace
}  // namespace gooibak
