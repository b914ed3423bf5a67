#include "platform/pointer_map.h"

#include <gtest/gtest.h>

#include "platform/text/ascii_glyph.h"

namespace gooibak {
namespace {

TEST(PointerMap, TerminalCellsToScreenCells) {
  struct Case {
    int row, column;
    ScreenOffset offset;
    CellPos expected;
  } cases[] = {
      {0, 0, {0, 0}, {1, 1}},
      {24, 79, {0, 0}, {25, 80}},
      {12, 30, {2, 10}, {11, 21}},  // centred in a larger terminal
      {0, 0, {2, 10}, {1, 1}},      // in the margin: the nearest edge
      {29, 99, {2, 10}, {25, 80}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screenCellOf(c.row, c.column, c.offset), c.expected) << c.row << "," << c.column;
  }
}

TEST(PointerMap, PressesReleasesClicksAndDrags) {
  struct Step {
    bool motion;  // every movement reported
    MouseEventKind kind;
    CellPos cell;
    bool pressed, released;
  };
  const MouseEventKind press{true, false, false}, release{false, true, false}, click{false, false, true}, move{};
  const Step steps[] = {
      {true, move, {5, 5}, false, false},
      {true, press, {5, 5}, true, false},
      {true, press, {5, 6}, false, false},   // the button still down at another cell: a drag
      {true, release, {5, 6}, false, true},
      {true, click, {7, 7}, true, true},     // press and release read in one go
      {true, press, {7, 7}, true, false},
      {true, press, {7, 7}, true, false},    // its release was lost: a new press all the same
      {true, move, {8, 8}, false, false},    // a move without the button: it is up
      {true, press, {9, 9}, true, false},
      {false, press, {3, 3}, true, false},   // release lost, and no drags where only presses come
      {false, press, {4, 4}, true, false},
  };
  PointerTracker tracker;
  for (const Step& s : steps) {
    const PointerReport r = pointerReportFor(s.kind, s.cell, tracker, s.motion);
    EXPECT_EQ(r.position, s.cell);
    EXPECT_EQ(r.pressed, s.pressed) << s.cell.row << "," << s.cell.column;
    EXPECT_EQ(r.released, s.released) << s.cell.row << "," << s.cell.column;
  }
}

TEST(AsciiGlyph, StandInsForATerminalWithoutUnicode) {
  const std::pair<char32_t, char> cases[] = {
      {U'A', 'A'}, {U'─', '-'}, {U'║', '|'}, {U'╔', '+'}, {U'┘', '+'}, {U'█', '#'}, {U'•', '*'}, {0, ' '}, {U'é', 'e'}, {U'π', '?'},
  };
  for (const auto& [glyph, ascii] : cases) EXPECT_EQ(asciiGlyph(glyph), ascii) << static_cast<int>(glyph);
}

}  // namespace
}  // namespace gooibak
