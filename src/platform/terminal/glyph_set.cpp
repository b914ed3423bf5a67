/*
 * Reads a character set choice out of locale names and, separately, turns Unicode glyphs into
 * VT100 line-drawing letters. The name that characterLocaleNamed picks is what choseNonUtf8Locale
 * judges, falling back on the codeset spelled in it when the locale did not load. Glyphs are
 * looked up in one constant table, and no state is kept between calls.
 */
#include "platform/terminal/glyph_set.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace gooibak {
namespace {

// The VT100 line-drawing letters, by shape.
constexpr char HORIZONTAL = 'q';
constexpr char VERTICAL = 'x';
constexpr char DOWN_RIGHT = 'l';  // upper left corner
constexpr char DOWN_LEFT = 'k';
constexpr char UP_RIGHT = 'm';
constexpr char UP_LEFT = 'j';
constexpr char VERTICAL_RIGHT = 't';
constexpr char VERTICAL_LEFT = 'u';
constexpr char HORIZONTAL_DOWN = 'w';
constexpr char HORIZONTAL_UP = 'v';
constexpr char CROSS = 'n';
constexpr char BLOCK = '0';
constexpr char CHECKERBOARD = 'a';
constexpr char DIAMOND = '`';
constexpr char DEGREE = 'f';
constexpr char PLUS_MINUS = 'g';
constexpr char BULLET = '~';

constexpr std::pair<std::u32string_view, char> SHAPES[] = {
    {U"─═", HORIZONTAL},          {U"│║", VERTICAL},           {U"┌╔╓╒", DOWN_RIGHT},
    {U"┐╗╖╕", DOWN_LEFT},         {U"└╚╙╘", UP_RIGHT},         {U"┘╝╜╛", UP_LEFT},
    {U"├╠╟╞", VERTICAL_RIGHT},    {U"┤╣╢╡", VERTICAL_LEFT},    {U"┬╦╥╤", HORIZONTAL_DOWN},
    {U"┴╩╨╧", HORIZONTAL_UP},     {U"┼╬╫╪", CROSS},            {U"█", BLOCK},
    {U"░▒▓", CHECKERBOARD},       {U"◆♦", DIAMOND},            {U"°", DEGREE},
    {U"±", PLUS_MINUS},           {U"·∙•", BULLET},
};

// language[_territory][.codeset][@modifier]: the codeset, lower case; empty for none.
std::string codesetOf(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {};
  // Without an '@' the length comes out huge and substr cuts it at the end of the name;
  // "nl_NL.ISO-8859-1@euro" gives 16 - 5 - 1 = 10 characters, "ISO-8859-1".
  std::string codeset(name.substr(dot + 1, name.find('@', dot) - dot - 1));
  std::transform(codeset.begin(), codeset.end(), codeset.begin(), [](unsigned char c) { return std::tolower(c); });
  return codeset;
}

}  // namespace

std::string_view characterLocaleNamed(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* name : {lcAll, lcCtype, lang}) {
    // The view returned points into the caller's string, so it must not outlive that variable's
    // value.
    if (name != nullptr && name[0] != '\0') return name;
  }
  return {};
}

bool choseNonUtf8Locale(std::string_view named, bool loaded) {
  if (named.empty() || named == "C" || named == "POSIX") return false;
  // The codeset is not looked at here: the caller must already have ruled out UTF-8 for a loaded
  // locale.
  if (loaded) return true;
  const std::string codeset = codesetOf(named);
  return !codeset.empty() && codeset != "utf-8" && codeset != "utf8";
}

std::optional<char> lineDrawingLetter(char32_t glyph) {
  for (const auto& [glyphs, letter] : SHAPES) {
    if (glyphs.find(glyph) != std::u32string_view::npos) return letter;
  }
  return std::nullopt;
}

}  // namespace gooibak
