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
// expected and actual pictures side by side when they differ.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cell_grid.h"
#include "platform/cp437.h"

namespace gooibak::testing {

struct Region {
  int top = 1;
  int left = 1;
  int rows = SCREEN_ROWS;
  int columns = SCREEN_COLUMNS;
};

struct ScreenPicture {
  std::vector<std::string> text;
  std::vector<std::string> fg;
  std::vector<std::string> bg;
};

namespace picture_detail {

inline void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The glyphs of a UTF-8 row, one string each, so that rows can be compared cell by cell.
inline std::vector<std::string> glyphs(const std::string& utf8) {
  std::vector<std::string> out;
  for (const char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !out.empty()) {
      out.back() += c;
    } else {
      out.emplace_back(1, c);
    }
  }
  return out;
}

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

// Both pictures next to each other, rows that differ marked with '>'.
inline std::string sideBySide(const char* title, const std::vector<std::string>& expected,
                              const std::vector<std::string>& actual, Region region) {
  const auto width = static_cast<std::size_t>(region.columns);
  std::ostringstream out;
  out << title << ", first difference at " << firstDifference(expected, actual, region) << '\n';
  const std::size_t rows = std::max(expected.size(), actual.size());
  for (std::size_t r = 0; r < rows; ++r) {
    const std::string e = r < expected.size() ? expected[r] : "";
    const std::string a = r < actual.size() ? actual[r] : "";
    out << (e == a ? "  " : "> ") << '|' << widen(e, width) << "|  |" << widen(a, width) << "|\n";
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
      picture_detail::appendUtf8(text, cp437Glyph(cell.ch));
      fg += picture_detail::hexDigit(cell.foreground());
      bg += picture_detail::hexDigit(cell.background() + (cell.blink() ? 8 : 0));
    }
    picture.text.push_back(text);
    picture.fg.push_back(fg);
    picture.bg.push_back(bg);
  }
  return picture;
}

// Whether the region of the grid shows the expected picture; on failure, both pictures.
inline ::testing::AssertionResult showsPicture(const CellGrid& grid, Region region, const ScreenPicture& expected) {
  using namespace picture_detail;
  const ScreenPicture actual = pictureOf(grid, region);
  ScreenPicture want;
  for (const std::string& row : expected.text) want.text.push_back(padText(row, region.columns));
  want.fg = padMap(expected.fg, region.rows, region.columns);
  want.bg = padMap(expected.bg, region.rows, region.columns);

  const bool textSame = want.text == actual.text;
  const bool fgSame = want.fg.empty() || want.fg == actual.fg;
  const bool bgSame = want.bg.empty() || want.bg == actual.bg;
  if (textSame && fgSame && bgSame) return ::testing::AssertionSuccess();

  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "region at row " << region.top << ", column " << region.left << ", " << region.rows << " x "
          << region.columns << " (expected left, actual right)\n";
  if (!textSame) failure << sideBySide("text", want.text, actual.text, region);
  if (!fgSame) failure << sideBySide("foreground", want.fg, actual.fg, region);
  if (!bgSame) failure << sideBySide("background + 8 for blink", want.bg, actual.bg, region);
  return failure;
}

}  // namespace gooibak::testing
