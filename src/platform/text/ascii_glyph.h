#pragma once
// For a terminal that cannot show Unicode: a plain ASCII stand-in for a glyph.

namespace gooibak {

char asciiGlyph(char32_t glyph);

}  // namespace gooibak
