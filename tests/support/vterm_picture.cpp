/*
 * Reads a region of the emulated terminal into text, foreground and background maps and compares
 * them with an expected picture. The expected picture is filled out to the region first and then
 * serves as the model for reading the actual one, so a blank cell borrows the wanted foreground
 * and cannot cause a mismatch. A wait repeats the whole reading on each check of its condition.
 * Snapshots have no model and smooth their blanks instead.
 */
#include "support/vterm_picture.h"

#include <chrono>

#include "support/terminal_colours.h"
#include "support/utf8.h"

namespace gooibak::testing {
namespace {

// A palette index as a PC colour digit; an eight-colour terminal shows the bright ones bold.
char colourDigit(int index, bool bold, int add = 0) {
  if (index == -1) return '-';
  // The session reports a direct RGB colour as -2, which ends here as '?' like an index above 15.
  if (index < 0 || index > 15) return '?';
  int pc = pcColourOf(index);
  if (bold && pc < 8) pc += 8;
  return picture_detail::hexDigit(pc + add);
}

bool matches(const ScreenPicture& want, const ScreenPicture& actual, const std::optional<CursorMark>& wantCursor,
             const CursorMark& actualCursor) {
  // A colour map left empty, or no wanted cursor, matches anything; the text has to be equal.
  return want.text == actual.text && (want.fg.empty() || want.fg == actual.fg) &&
         (want.bg.empty() || want.bg == actual.bg) && (!wantCursor || *wantCursor == actualCursor);
}

// Blank cells in the colour of the glyph before them (leading ones in that of the first
// glyph), so that a snapshot's maps stay short.
std::string blanksLikeTheirNeighbours(std::string fg, const std::string& text) {
  // The map has one byte per cell while a glyph may take several, so splitting the text makes c
  // mean the same cell in both.
  const std::vector<std::string> cells = glyphs(text);
  const auto blank = [&](std::size_t c) { return cells[c] == " " || cells[c] == "\u00A0"; };
  char previous = 0;
  for (std::size_t c = 0; c < fg.size(); ++c) {
    if (!blank(c)) {
      previous = fg[c];
    } else if (previous != 0) {
      fg[c] = previous;
    }
  }
  // A row of blanks takes its first colour throughout. Otherwise some glyph exists, which ends the
  // search below: text " A B" with "1234" becomes "1224" and then "2224".
  if (previous == 0) return std::string(fg.size(), fg.empty() ? '7' : fg.front());
  std::size_t first = 0;
  while (blank(first)) ++first;
  for (std::size_t c = 0; c < first; ++c) fg[c] = fg[first];
  return fg;
}

}  // namespace

ScreenPicture pictureOf(const VtermSession& s, Region region, const ScreenPicture* like) {
  const std::vector<std::string> likeFg =
      like != nullptr ? picture_detail::padMap(like->fg, region.rows, region.columns) : std::vector<std::string>{};
  ScreenPicture picture;
  for (int r = 0; r < region.rows; ++r) {
    std::string text, fg, bg;
    for (int c = 0; c < region.columns; ++c) {
      const VtermCell cell = s.cell(region.top + r, region.left + c);
      // An erased cell counts as a space, so it equals one the program wrote.
      const char32_t ch = cell.ch == 0 ? U' ' : cell.ch;
      appendUtf8(text, ch);
      const bool blank = ch == U' ' || ch == U'\u00A0';
      fg += blank && !likeFg.empty() ? likeFg[r][c] : colourDigit(cell.fg, cell.bold);
      bg += colourDigit(cell.bg, false, cell.blink ? 8 : 0);
    }
    if (likeFg.empty()) fg = blanksLikeTheirNeighbours(fg, text);
    picture.text.push_back(text);
    picture.fg.push_back(fg);
    picture.bg.push_back(bg);
  }
  return picture;
}

CursorMark cursorOf(const VtermSession& s) {
  const auto [row, column] = s.cursor();
  return {row, column, s.cursorVisible()};
}

bool showsNow(const VtermSession& s, const ScreenPicture& expected, Region region) {
  const ScreenPicture want = filledOut(expected, region);
  return matches(want, pictureOf(s, region, &want), std::nullopt, cursorOf(s));
}

::testing::AssertionResult showsPicture(VtermSession& s, const ScreenPicture& expected,
                                        VtermSession::Duration timeout, Region region,
                                        std::optional<CursorMark> cursor) {
  const ScreenPicture want = filledOut(expected, region);
  const auto start = std::chrono::steady_clock::now();
  const bool shown =
      s.waitFor([&] { return matches(want, pictureOf(s, region, &want), cursor, cursorOf(s)); }, timeout);
  if (shown) return ::testing::AssertionSuccess();
  const auto waited =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  // The screen is read again, so the report shows what stands there after the wait.
  return comparePictures(want, pictureOf(s, region, &want), region, cursor, cursorOf(s))
         << "(after waiting " << waited << " ms)\n";
}

std::string snapshot(const VtermSession& s, Region region) { return snapshot(pictureOf(s, region), cursorOf(s)); }

}  // namespace gooibak::testing
