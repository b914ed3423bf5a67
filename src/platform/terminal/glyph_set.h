#pragma once
// Which characters the screen's glyphs go out as: Unicode where the locale is UTF-8 (or
// none was chosen: terminals speak UTF-8 today), the terminal's own line-drawing set
// where the player chose a locale of another character set (Latin-1), ASCII stand-ins
// where neither can be had. Pure: no curses and no locale calls here.

#include <optional>
#include <string_view>

namespace gooibak {

enum class GlyphSet { Unicode, LineDrawing, Ascii };

// The locale the environment names for characters: LC_ALL, else LC_CTYPE, else LANG,
// each only when set to something; empty for none.
std::string_view characterLocaleNamed(const char* lcAll, const char* lcCtype, const char* lang);

// Whether the named locale is one the player chose, in a character set other than UTF-8:
// not C or POSIX, and either loaded (and found not to be UTF-8) or, where it is not
// installed, naming a character set that is not UTF-8 (nl_NL.ISO-8859-1).
bool choseNonUtf8Locale(std::string_view named, bool loaded);

// The letter of the VT100 line-drawing set (terminfo acsc, ncurses' ACS characters) that
// stands for a glyph: box drawing of every weight as its single-line shape, the full
// block, the shades, a few symbols; none where the set has nothing like it.
std::optional<char> lineDrawingLetter(char32_t glyph);

}  // namespace gooibak
