#include "platform/colour_map.h"

#include <gtest/gtest.h>

#include "platform/cell_grid.h"
#include "support/terminal_colours.h"

namespace gooibak {
namespace {

TEST(ColourMap, DepthAndVideoModeFromTheTerminalAndNoColor) {
  struct Case {
    bool hasColours;
    int colours;
    const char* noColor;
    ColourDepth depth;
    int mode;
  } cases[] = {
      {true, 256, nullptr, ColourDepth::Sixteen, 3},
      {true, 16, nullptr, ColourDepth::Sixteen, 3},
      {true, 8, nullptr, ColourDepth::Eight, 3},
      {false, 0, nullptr, ColourDepth::None, 7},
      {true, 256, "1", ColourDepth::None, 7},
      {true, 256, "", ColourDepth::Sixteen, 3},  // set but empty: as if not set
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colours);
    const ColourDepth depth = colourDepthFor(c.hasColours, c.colours, c.noColor);
    EXPECT_EQ(depth, c.depth);
    EXPECT_EQ(videoModeFor(depth), c.mode);
  }
}

TEST(ColourMap, PcColoursInCursesOrder) {
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(cursesColour(pc), testing::ansiIndex(pc)) << pc;
}

TEST(ColourMap, LookPerDepth) {
  struct Case {
    int colour, background;
    ColourDepth depth;
    CursesLook look;
  } cases[] = {
      // 16 and more colours: bright ones as 8..15, blink as the blink attribute.
      {14, 1, ColourDepth::Sixteen, {11, 4, false, false, false}},
      {28, 1, ColourDepth::Sixteen, {9, 4, false, true, false}},  // blinking light red
      {6, 4, ColourDepth::Sixteen, {3, 1, false, false, false}},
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
    EXPECT_EQ(cursesLook(makeAttribute(c.colour, c.background), c.depth), c.look);
  }
}

}  // namespace
}  // namespace gooibak
