#include "platform/text/ascii_glyph.h"

namespace gooibak {

char asciiGlyph(char32_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7F) return static_cast<char>(glyph);
  if (glyph == 0 || glyph == 0xA0) return ' ';
  // Box drawing: horizontal and vertical runs as lines, every joint as a cross.
  switch (glyph) {
    case U'─': case U'═': return '-';
    case U'│': case U'║': return '|';
    case U'é': case U'è': case U'ê': case U'ë': return 'e';  // Dutch texts: één, geëindigd
    case U'ï': return 'i';
    case U'ö': return 'o';
    case U'ü': return 'u';
    case U'ä': return 'a';
    default: break;
  }
  if (glyph >= 0x2500 && glyph <= 0x257F) return '+';
  if (glyph >= 0x2580 && glyph <= 0x259F) return '#';  // blocks and shades
  if (glyph == U'•' || glyph == U'·' || glyph == U'∙' || glyph == U'○' || glyph == U'◘') return '*';
  return '?';
}

}  // namespace gooibak
