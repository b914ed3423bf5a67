#pragma once
// Code page 437: the glyphs of the PC text screen.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gooibak {

namespace cp437_detail {

// Glyphs of the codes 0..31 and 127..255; 32..126 are ASCII.
inline constexpr std::array<char32_t, 32> LOW = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

inline constexpr std::array<char32_t, 129> HIGH = {
    U'\u2302',  // 127
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0'};

// Decodes one UTF-8 character starting at text[i]; advances i. Malformed input gives U+FFFD.
constexpr char32_t decodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + extra >= text.size()) {
    ++i;
    return U'\uFFFD';
  }
  char32_t cp = extra == 0 ? lead : (lead & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return U'\uFFFD';
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// The code page 437 code of a character, or -1 when it has none. Characters below 128
// stand for themselves in source text (10 and 13 move the position, 7 beeps).
constexpr int codeOf(char32_t cp) {
  if (cp < 128) return static_cast<int>(cp);
  for (int c = 127; c < 256; ++c) {
    if (HIGH[c - 127] == cp) return c;
  }
  for (int c = 1; c < 32; ++c) {
    if (LOW[c] == cp) return c;
  }
  return -1;
}

// Reached only when a compile-time text holds a character without a glyph: the build fails there.
inline void noCp437Glyph() {}

// A UTF-8 string literal as a template argument.
template <std::size_t N>
struct Utf8Literal {
  std::array<char, N> text{};
  consteval Utf8Literal(const char (&utf8)[N]) {  // NOLINT(google-explicit-constructor)
    for (std::size_t i = 0; i < N; ++i) text[i] = utf8[i];
  }
};

// The code page 437 bytes of a text, converted while compiling.
template <std::size_t N>
struct Cp437Bytes {
  std::array<char, N> bytes{};
  std::size_t size = 0;
  consteval explicit Cp437Bytes(const Utf8Literal<N>& utf8) {
    const std::string_view text(utf8.text.data(), N - 1);
    for (std::size_t i = 0; i < text.size();) {
      const int code = codeOf(decodeUtf8(text, i));
      if (code < 0) noCp437Glyph();
      bytes[size++] = static_cast<char>(code);
    }
  }
};

template <Utf8Literal Text>
inline constexpr Cp437Bytes<sizeof(Text.text)> CONVERTED{Text};

}  // namespace cp437_detail

// The Unicode glyph that the PC shows for a code page 437 character (7 is "•", 0 a blank).
constexpr char32_t cp437Glyph(std::uint8_t ch) {
  if (ch < 32) return cp437_detail::LOW[ch];
  if (ch < 127) return ch;
  return cp437_detail::HIGH[ch - 127];
}

// Converts readable UTF-8 text into code page 437 bytes while the program runs. Every
// character should have a code page 437 glyph; one without becomes "?".
std::string cp437(std::string_view utf8);

// The same conversion while compiling, for the program's own texts:
//   constexpr std::string_view FRAME_TOP = "╔══╗"_cp437;
// A character without a glyph stops the build.
template <cp437_detail::Utf8Literal Text>
consteval std::string_view operator""_cp437() {
  const auto& converted = cp437_detail::CONVERTED<Text>;
  return {converted.bytes.data(), converted.size};
}

}  // namespace gooibak
