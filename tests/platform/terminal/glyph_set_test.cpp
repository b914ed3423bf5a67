// Which glyph set the locale asks for, and the line-drawing letters the glyphs go out as.
#include "platform/terminal/glyph_set.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp437.h"

namespace gooibak {
namespace {

TEST(GlyphSet, TheLocaleNamedByTheEnvironmentInItsOrder) {
  EXPECT_EQ(characterLocaleNamed("C", "nl_NL", "en_GB.UTF-8"), "C");
  EXPECT_EQ(characterLocaleNamed("", "nl_NL", "en_GB.UTF-8"), "nl_NL");
  EXPECT_EQ(characterLocaleNamed(nullptr, nullptr, "en_GB.UTF-8"), "en_GB.UTF-8");
  EXPECT_EQ(characterLocaleNamed(nullptr, "", ""), "");
}

TEST(GlyphSet, OnlyALocaleChosenInAnotherCharacterSetLeavesUnicode) {
  struct Case {
    const char* named;
    bool loaded;
    bool chosen;
  } cases[] = {
      {"nl_NL.ISO-8859-1", true, true},
      {"nl_NL", true, true},                  // installed: its character set is Latin-1
      {"nl_NL.ISO-8859-15@euro", false, true},  // not installed, but says what it is
      {"de_DE.iso88591", false, true},
      {"en_US", false, false},                // not installed, and says nothing
      {"en_US.UTF-8", false, false},
      {"en_US.utf8", false, false},
      {"C", true, false},
      {"POSIX", true, false},
      {"", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.named) + (c.loaded ? ", loaded" : ", not installed"));
    EXPECT_EQ(choseNonUtf8Locale(c.named, c.loaded), c.chosen);
  }
}

TEST(GlyphSet, FramesAndBlocksOfTheGameHaveALineDrawingLetter) {
  struct Case {
    const char* glyphs;  // UTF-8, as the screens are written
    char letter;
  } cases[] = {
      {"─═", 'q'}, {"│║", 'x'}, {"┌╔", 'l'}, {"┐╗", 'k'}, {"└╚", 'm'}, {"┘╝", 'j'},
      {"├╟╞╠", 't'}, {"┤╢╡╣", 'u'}, {"┬╤", 'w'}, {"┴╧", 'v'}, {"┼╪╬", 'n'},
      {"█", '0'}, {"░▒▓", 'a'},
  };
  for (const Case& c : cases) {
    for (const char code : cp437(c.glyphs)) {
      SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(code)));
      EXPECT_EQ(lineDrawingLetter(cp437Glyph(static_cast<std::uint8_t>(code))), c.letter);
    }
  }
  // Half blocks and letters have none: the locale's own characters or ASCII stand in.
  for (const char32_t glyph : {U'▀', U'▄', U'é', U'A'}) EXPECT_EQ(lineDrawingLetter(glyph), std::nullopt);
}

}  // namespace
}  // namespace gooibak
