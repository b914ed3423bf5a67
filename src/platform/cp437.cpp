/*
 * Translates between code page 437 bytes and Unicode through two glyph tables, with 32..126
 * passing unchanged. Byte to glyph is a plain index; the other way decodes UTF-8 one character at
 * a time and searches the tables, writing '?' for what neither holds.
 */
#include "platform/cp437.h"

#include <array>

namespace gooibak {
namespace {

// Glyphs of the codes 0..31 and 127..255; 32..126 are ASCII.
constexpr std::array<char32_t, 32> LOW = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

constexpr std::array<char32_t, 129> HIGH = {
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
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  // A stray continuation byte or a sequence cut off by the end of the text uses up one byte, so
  // decoding always advances.
  if (extra < 0 || i + extra >= text.size()) {
    ++i;
    return U'\uFFFD';
  }
  // The mask keeps the lead byte's payload: for E2 96 91, extra is 2 and the mask 0x0F, so cp
  // grows 0x2, 0x96, 0x2591, which is code 176.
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

}  // namespace

char32_t cp437Glyph(std::uint8_t ch) {
  if (ch < 32) return LOW[ch];
  if (ch < 127) return ch;
  return HIGH[ch - 127];
}

std::string cp437(std::string_view utf8) {
  std::string out;
  // Each character gives one byte, so the UTF-8 length is enough.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = decodeUtf8(utf8, i);
    if (cp < 128) {
      // Control characters stand for themselves in source text (10 and 13 move the position).
      out.push_back(static_cast<char>(cp));
      continue;
    }
    char code = '?';
    for (int c = 127; c < 256; ++c) {
      if (HIGH[c - 127] == cp) {
        code = static_cast<char>(c);
        break;
      }
    }
    // Here '?' can only mean "not found": a real one was copied as ASCII above. The search skips
    // LOW[0], a space, for the same reason.
    if (code == '?') {
      for (int c = 1; c < 32; ++c) {
        if (LOW[c] == cp) {
          code = static_cast<char>(c);
          break;
        }
      }
    }
    out.push_back(code);
  }
  return out;
}

}  // namespace gooibak
