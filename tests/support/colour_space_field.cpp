/*
 * Copies terminal output through, editing only complete control sequences. Unfinished input waits
 * in pending_ and is put before the next chunk, so chunks must be passed in order to the same
 * object.
 */
#include "support/colour_space_field.h"

namespace gooibak::testing {
namespace {

constexpr char ESC = '\x1b';

// Parameter and intermediate bytes of a control sequence; the final byte comes after them.
bool insideSequence(char c) { return c >= 0x20 && c <= 0x3F; }

void dropEmptyColourSpace(std::string& sequence) {
  for (const std::string_view form : {"38:2::", "48:2::"}) {
    for (std::size_t at = sequence.find(form); at != std::string::npos; at = sequence.find(form, at)) {
      // Removes the second of the two colons: 38:2::255:0:0 becomes 38:2:255:0:0.
      sequence.erase(at + form.size() - 1, 1);
    }
  }
}

}  // namespace

std::string ColourSpaceFieldFix::rewrite(std::string_view chunk) {
  const std::string in = pending_ + std::string(chunk);
  pending_.clear();
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    if (in[i] != ESC) {
      out += in[i++];
      continue;
    }
    if (i + 1 >= in.size()) {
      // A lone ESC at the end may begin a sequence, so it is held back too.
      pending_ = in.substr(i);
      break;
    }
    if (in[i + 1] != '[') {
      out += in[i++];
      continue;
    }
    std::size_t end = i + 2;
    while (end < in.size() && insideSequence(in[end])) ++end;
    if (end >= in.size()) {
      pending_ = in.substr(i);
      break;
    }
    std::string sequence = in.substr(i, end + 1 - i);
    dropEmptyColourSpace(sequence);
    out += sequence;
    i = end + 1;
  }
  return out;
}

}  // namespace gooibak::testing
