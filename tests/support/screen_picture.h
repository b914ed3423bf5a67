#pragma once
// Pictures of the text screen for tests: a region of a CellGrid as readable rows.
//
//   text  the glyphs as UTF-8, one string per row (rows may leave out trailing blanks)
//   fg    one hex digit per cell: the foreground colour 0..f
//   bg    one hex digit per cell: the background colour 0..7, plus 8 when the cell blinks
//         (so fg and bg are the two halves of the PC attribute byte)
//
// In an expected picture a map row shorter than the region goes on with its last character
// ("1" is a whole row of blue), a map with fewer rows goes on with its last row, and an
// empty map is not compared. EXPECT_TRUE(showsPicture(grid, region, expected)) prints the
// expected and actual pictures side by side when they differ, and the actual one ready to
// paste into the test. The terminal of the end-to-end tests has the same assertion
// (support/vterm_picture.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/cell_grid.h"
#include "platform/text/cp437.h"
#include "support/utf8.h"

namespace gooibak::testing {

struct Region {
  int top = 1;
  int left = 1;
  int rows = SCREEN_ROWS;
  int columns = SCREEN_COLUMNS;
};

// The maps may be left out ({"Beurt: 1"} alone compares the text only).
struct ScreenPicture {
  std::vector<std::string> text{};
  std::vector<std::string> fg{};
  std::vector<std::string> bg{};
};

// Where the cursor stands (1-based) and whether it shows.
struct CursorMark {
  int row = 1;
  int column = 1;
  bool visible = true;
  friend bool operator==(const CursorMark&, const CursorMark&) = default;
};

namespace picture_detail {

inline char hexDigit(int value) { return "0123456789abcdef"[value & 0x0F]; }

inline std::string padText(const std::string& row, int columns) {
  std::vector<std::string> cells = glyphs(row);
  std::string out = row;
  for (int i = static_cast<int>(cells.size()); i < columns; ++i) out += ' ';
  return out;
}

// A map filled out to the region: short rows go on with their last character, missing rows
// repeat the last row.
inline std::vector<std::string> padMap(const std::vector<std::string>& map, int rows, int columns) {
  if (map.empty()) return {};
  std::vector<std::string> out;
  for (int r = 0; r < rows; ++r) {
    std::string row = map[std::min<std::size_t>(r, map.size() - 1)];
    const char last = row.empty() ? '?' : row.back();
    if (static_cast<int>(row.size()) < columns) row.append(columns - row.size(), last);
    out.push_back(row);
  }
  return out;
}

inline std::string widen(const std::string& row, std::size_t width) {
  const std::size_t n = glyphs(row).size();
  return n < width ? row + std::string(width - n, ' ') : row;
}

// Where two pictures first differ, as "row r, column c" on the screen.
inline std::string firstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                                   Region region) {
  const std::size_t rows = std::max(expected.size(), actual.size());
  for (std::size_t r = 0; r < rows; ++r) {
    const std::vector<std::string> e = r < expected.size() ? glyphs(expected[r]) : std::vector<std::string>{};
    const std::vector<std::string> a = r < actual.size() ? glyphs(actual[r]) : std::vector<std::string>{};
    for (std::size_t c = 0; c < std::max(e.size(), a.size()); ++c) {
      if (c >= e.size() || c >= a.size() || e[c] != a[c]) {
        return "row " + std::to_string(region.top + static_cast<int>(r)) + ", column " +
               std::to_string(region.left + static_cast<int>(c));
      }
    }
  }
  return "nowhere";
}

// Both pictures next to each other, rows that differ marked with '>'; a cursor given for a
// side is marked with '^' on a line of its own under its cell.
inline std::string sideBySide(const char* title, const std::vector<std::string>& expected,
                              const std::vector<std::string>& actual, Region region,
                              std::optional<CursorMark> expectedCursor = std::nullopt,
                              std::optional<CursorMark> actualCursor = std::nullopt) {
  const auto width = static_cast<std::size_t>(region.columns);
  const auto caret = [&](const std::optional<CursorMark>& cursor, int row) {
    const int column = cursor ? cursor->column - region.left : -1;
    if (!cursor || cursor->row != row || column < 0 || column >= region.columns) return std::string(width, ' ');
    return std::string(static_cast<std::size_t>(column), ' ') + '^' + std::string(width - column - 1, ' ');
  };
  std::ostringstream out;
  out << title << ", first difference at " << firstDifference(expected, actual, region) << '\n';
  const std::size_t rows = std::max(expected.size(), actual.size());
  for (std::size_t r = 0; r < rows; ++r) {
    const std::string e = r < expected.size() ? expected[r] : "";
    const std::string a = r < actual.size() ? actual[r] : "";
    out << (e == a ? "  " : "> ") << '|' << widen(e, width) << "|  |" << widen(a, width) << "|\n";
    const int row = region.top + static_cast<int>(r);
    if ((expectedCursor && expectedCursor->row == row) || (actualCursor && actualCursor->row == row)) {
      out << "   " << caret(expectedCursor, row) << "    " << caret(actualCursor, row) << '\n';
    }
  }
  return out.str();
}

}  // namespace picture_detail

// The region of the grid as a picture with full rows (trailing blanks kept).
inline ScreenPicture pictureOf(const CellGrid& grid, Region region = {}) {
  ScreenPicture picture;
  for (int r = region.top; r < region.top + region.rows; ++r) {
    std::string text, fg, bg;
    for (int c = region.left; c < region.left + region.columns; ++c) {
      const Cell& cell = grid.at(r, c);
      appendUtf8(text, cp437Glyph(cell.ch));
      fg += picture_detail::hexDigit(cell.foreground());
      bg += picture_detail::hexDigit(cell.background() + (cell.blink() ? 8 : 0));
    }
    picture.text.push_back(text);
    picture.fg.push_back(fg);
    picture.bg.push_back(bg);
  }
  return picture;
}

// A picture as C++ source, ready to paste into a test: rows without their trailing blanks,
// maps shortened by the rules above.
inline std::string snapshot(const ScreenPicture& picture, std::optional<CursorMark> cursor = std::nullopt) {
  const auto shortMap = [](std::vector<std::string> map) {
    for (std::string& row : map) {
      while (row.size() > 1 && row[row.size() - 2] == row.back()) row.pop_back();
    }
    while (map.size() > 1 && map[map.size() - 2] == map.back()) map.pop_back();
    return map;
  };
  const auto quoted = [](const std::vector<std::string>& rows, bool trimBlanks) {
    std::string out = "{\n";
    for (std::string row : rows) {
      if (trimBlanks) row.erase(row.find_last_not_of(' ') + 1);
      std::string escaped;
      for (const char c : row) escaped += c == '"' || c == '\\' ? std::string{'\\', c} : std::string{c};
      out += "        \"" + escaped + "\",\n";
    }
    return out + "    }";
  };
  std::string out = "ScreenPicture{\n    " + quoted(picture.text, true) + ",\n    " + quoted(shortMap(picture.fg), false) +
                    ",\n    " + quoted(shortMap(picture.bg), false) + "}";
  if (cursor) {
    out += "\ncursor: CursorMark{" + std::to_string(cursor->row) + ", " + std::to_string(cursor->column) + ", " +
           (cursor->visible ? "true" : "false") + "}";
  }
  return out + "\n";
}

// The expected picture filled out to the whole region, as pictureOf gives the actual one.
inline ScreenPicture filledOut(const ScreenPicture& expected, Region region) {
  ScreenPicture want;
  for (const std::string& row : expected.text) want.text.push_back(picture_detail::padText(row, region.columns));
  want.fg = picture_detail::padMap(expected.fg, region.rows, region.columns);
  want.bg = picture_detail::padMap(expected.bg, region.rows, region.columns);
  return want;
}

// Compares a filled-out expected picture with the actual one; on failure, both side by side
// (the cursor marked with ^ under its cell when one is expected) and the actual one to paste.
inline ::testing::AssertionResult comparePictures(const ScreenPicture& want, const ScreenPicture& actual, Region region,
                                                  std::optional<CursorMark> wantCursor = std::nullopt,
                                                  std::optional<CursorMark> actualCursor = std::nullopt) {
  using namespace picture_detail;
  const bool textSame = want.text == actual.text;
  const bool fgSame = want.fg.empty() || want.fg == actual.fg;
  const bool bgSame = want.bg.empty() || want.bg == actual.bg;
  const bool cursorSame = !wantCursor || wantCursor == actualCursor;
  if (textSame && fgSame && bgSame && cursorSame) return ::testing::AssertionSuccess();

  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "region at row " << region.top << ", column " << region.left << ", " << region.rows << " x "
          << region.columns << " (expected left, actual right)\n";
  if (!textSame || !cursorSame) {
    failure << sideBySide("text", want.text, actual.text, region, wantCursor, wantCursor ? actualCursor : std::nullopt);
  }
  if (!cursorSame) {
    const auto describe = [](const std::optional<CursorMark>& cursor) {
      if (!cursor) return std::string("unknown");
      return "row " + std::to_string(cursor->row) + ", column " + std::to_string(cursor->column) +
             (cursor->visible ? ", shown" : ", hidden");
    };
    failure << "cursor expected at " << describe(wantCursor) << ", is at " << describe(actualCursor) << '\n';
  }
  if (!fgSame) failure << sideBySide("foreground", want.fg, actual.fg, region);
  if (!bgSame) failure << sideBySide("background + 8 for blink", want.bg, actual.bg, region);
  failure << "actual, ready to paste:\n" << snapshot(actual, wantCursor ? actualCursor : std::nullopt);
  return failure;
}

// Whether the region of the grid shows the expected picture; on failure, both pictures.
inline ::testing::AssertionResult showsPicture(const CellGrid& grid, Region region, const ScreenPicture& expected) {
  return comparePictures(filledOut(expected, region), pictureOf(grid, region), region);
}

}  // namespace gooibak::testing
