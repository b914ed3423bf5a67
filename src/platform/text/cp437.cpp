/*
 * Turns UTF-8 into one byte per decoded character.
 */
#include "platform/text/cp437.h"

namespace gooibak {

std::string cp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // decodeUtf8 moves i on, even over malformed bytes.
    const int code = cp437_detail::codeOf(cp437_detail::decodeUtf8(utf8, i));
    out.push_back(code < 0 ? '?' : static_cast<char>(code));
  }
  return out;
}

}  // namespace gooibak
