#pragma once
// Code page 437: the glyphs of the PC text screen.

#include <cstdint>
#include <string>
#include <string_view>

namespace gooibak {

// The Unicode glyph that the PC shows for a code page 437 character (7 is "•", 0 a blank).
char32_t cp437Glyph(std::uint8_t ch);

// Converts readable UTF-8 source text into code page 437 bytes. Every character of the
// text must have a code page 437 glyph; one without becomes "?".
std::string cp437(std::string_view utf8);

}  // namespace gooibak
