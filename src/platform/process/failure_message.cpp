#include "platform/process/failure_message.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <system_error>

namespace gooibak {
namespace {

constexpr std::string_view PREFIX = "gooibak: ";
constexpr char32_t FIRST_PRINTABLE_BEYOND_ASCII = 0xA0;  // past the C1 controls

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 sequence of a printable character at the start of `text`, or 0
// when it starts with a byte that is no such character.
std::size_t printableLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;  // the smallest code point that needs this many bytes
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!isContinuation(byte)) return 0;
    code = (code << 6) | (byte & 0x3F);
  }
  const bool valid = code >= least && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  return valid && code >= FIRST_PRINTABLE_BEYOND_ASCII ? length : 0;
}

}  // namespace

std::string failureLines(std::string_view dutch, std::string_view english) {
  std::string lines;
  lines.append(PREFIX).append(dutch).append("\n");
  lines.append(PREFIX).append(english).append("\n");
  return lines;
}

std::string systemFailureLines(std::string_view reason) {
  const std::string shown = shownAsText(reason);
  return failureLines("gestopt, het systeem weigerde: " + shown, "stopped, the system refused: " + shown);
}

std::string stackExhaustedLines(std::size_t limitBytes) {
  // In kilobytes, as ulimit -s counts it.
  const std::string kilobytes = std::to_string(limitBytes / 1024);
  std::string dutch = "gestopt, de stack is op: de limiet is ";
  dutch.append(kilobytes).append(" KB (ulimit -s); verhoog die, bijvoorbeeld met ulimit -s 8192");
  std::string english = "stopped, the stack ran out: its limit is ";
  english.append(kilobytes).append(" KB (ulimit -s); raise it, for example with ulimit -s 8192");
  return failureLines(dutch, english);
}

// Appended piece by piece: GCC 12 at -O3 takes "'" + std::string for an overlapping copy.
std::string quotedAsText(std::string_view text) {
  std::string quoted = "'";
  quoted += shownAsText(text);
  quoted += '\'';
  return quoted;
}

std::string reasonOf(const std::exception& failure) {
  if (const auto* system = dynamic_cast<const std::system_error*>(&failure)) return system->code().message();
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return std::strerror(ENOMEM);
  return failure.what();
}

std::string shownAsText(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    std::size_t length = printableLength(text);
    if (length > 0) {
      shown.append(text.substr(0, length));
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[0]));
      shown.append(escaped);
      length = 1;
    }
    text.remove_prefix(length);
  }
  return shown;
}

}  // namespace gooibak
