#pragma once
// The graphic rendition a terminal draws new text in, as select-graphic-rendition (SGR)
// sequences set it, and the fewest bytes that take a terminal from one to another.

#include <cstdint>
#include <string>
#include <string_view>

namespace gooibak {

enum RenditionFlag : std::uint8_t {
  BOLD = 1 << 0,
  FAINT = 1 << 1,
  ITALIC = 1 << 2,
  UNDERLINE = 1 << 3,
  BLINK = 1 << 4,
  REVERSE = 1 << 5,
  INVISIBLE = 1 << 6,
  CROSSED_OUT = 1 << 7,
};

struct Rendition {
  // False when the terminal may be in any rendition (nothing seen yet, or a parameter
  // that is not understood); the other fields mean nothing then.
  bool known = false;
  std::uint8_t flags = 0;
  // A colour as its parameters were sent ("38;5;203", "38:2::0:0:170", "31"), so that
  // it goes out again exactly so; empty for the terminal's default.
  std::string fg;
  std::string bg;
  friend bool operator==(const Rendition&, const Rendition&) = default;

  static Rendition normal() { return Rendition{true, 0, {}, {}}; }
};

// Applies the parameters of one SGR sequence (what stands between CSI and the final 'm').
// An unknown rendition stays unknown until a reset. False when a parameter is not
// understood: the rendition is unknown then.
bool applySgr(Rendition& rendition, std::string_view parameters);

// The parameters of an SGR sequence with each extended colour in the colon form
// (38:2::r:g:b, 38:2:r:g:b, 48:5:n) in the semicolon form (38;2;r;g;b), which every
// terminal that takes such colours reads; everything else as it is.
std::string withSemicolonColours(std::string_view parameters);

// The shortest whole SGR sequence that takes a terminal in `from` to `to` (known):
// empty when they are the same. From an unknown rendition everything goes out behind a
// reset.
std::string sgrBetween(const Rendition& from, const Rendition& to);

}  // namespace gooibak
