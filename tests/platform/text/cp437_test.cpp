/*
 * Checks the conversion between code page 437 and Unicode in both directions: a code to its glyph,
 * and UTF-8 text to one byte per character. The _cp437 literal must give the same bytes as the
 * function, which the static assertions prove while compiling.
 */
#include "platform/text/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "support/utf8.h"

namespace gooibak {
namespace {

TEST(Cp437, KnownGlyphs) {
  struct Case {
    int code;
    char32_t glyph;
  };
  for (const Case c : {Case{0, U' '}, Case{1, U'☺'}, Case{7, U'•'}, Case{10, U'◙'}, Case{13, U'♪'},
                       Case{'A', U'A'}, Case{127, U'⌂'}, Case{130, U'é'}, Case{176, U'░'}, Case{179, U'│'},
                       Case{181, U'╡'}, Case{186, U'║'}, Case{198, U'╞'}, Case{205, U'═'}, Case{219, U'█'},
                       Case{220, U'▄'}, Case{223, U'▀'}, Case{255, U'\u00A0'}}) {
    EXPECT_EQ(cp437Glyph(static_cast<std::uint8_t>(c.code)), c.glyph) << c.code;
  }
}

TEST(Cp437, EveryCodeHasItsOwnGlyph) {
  std::set<char32_t> glyphs;
  // Starts at 1 because code 0 shows as a blank. 255 different glyphs for 255 codes means no two
  // share one.
  for (int code = 1; code < 256; ++code) glyphs.insert(cp437Glyph(static_cast<std::uint8_t>(code)));
  EXPECT_EQ(glyphs.size(), 255u);
}

TEST(Cp437, ConvertsReadableSourceText) {
  EXPECT_EQ(cp437("Heeft één"), "Heeft \x82\x82n");
  EXPECT_EQ(cp437("╔═╗║█░"), "\xC9\xCD\xBB\xBA\xDB\xB0");
  // Line feed and bell pass through as controls, although codes 10 and 7 have glyphs too.
  EXPECT_EQ(cp437("a\nb\a"), "a\nb\a");
  EXPECT_EQ(cp437("•"), "\x07");
}

// The program's own texts are converted while compiling, to the same bytes.
static_assert("Heeft één"_cp437 == "Heeft \x82\x82n");
static_assert("╔═╗║█░"_cp437 == "\xC9\xCD\xBB\xBA\xDB\xB0");
static_assert("a\nb\a•"_cp437 == std::string_view("a\nb\a\x07"));
static_assert(""_cp437.empty());

TEST(Cp437, EveryGlyphConvertsBackToItsCode) {
  for (int code = 128; code < 256; ++code) {
    const char32_t glyph = cp437Glyph(static_cast<std::uint8_t>(code));
    EXPECT_EQ(cp437(testing::utf8Of(glyph)), std::string(1, static_cast<char>(code))) << code;
  }
}

TEST(Cp437, TextWithoutAGlyphBecomesAQuestionMark) {
  EXPECT_EQ(cp437("€x"), "?x");
  // The bad byte costs one question mark and reading resumes at the a.
  EXPECT_EQ(cp437("\xFF" "a"), "?a");  // malformed UTF-8
}

}  // namespace
}  // namespace gooibak
