/*
 * Follows the attributes and colours that SGR parameters set on a terminal, and writes the
 * sequence that leads from one such state to another. applySgr reads a parameter list into a
 * Rendition, keeping each colour as the text of the parameters that set it. sgrBetween puts that
 * text back into a sequence, so a colour goes out in the form it came in. withSemicolonColours
 * works on the parameter text alone and needs no Rendition. Both directions share one table of
 * codes for the flags.
 */
#include "platform/terminal/rendition.h"

#include <array>
#include <optional>
#include <vector>

namespace gooibak {
namespace {

// One bit of Rendition::flags with the SGR codes that set and clear it.
struct FlagCodes {
  std::uint8_t flag;
  int on;
  int off;
};

// 22 ends bold and faint together.
constexpr std::array<FlagCodes, 8> FLAG_CODES{{{BOLD, 1, 22},
                                               {FAINT, 2, 22},
                                               {ITALIC, 3, 23},
                                               {UNDERLINE, 4, 24},
                                               {BLINK, 5, 25},
                                               {REVERSE, 7, 27},
                                               {INVISIBLE, 8, 28},
                                               {CROSSED_OUT, 9, 29}}};
constexpr int RESET = 0;
constexpr int NORMAL_INTENSITY = 22;
constexpr int FG_EXTENDED = 38;
constexpr int FG_DEFAULT = 39;
constexpr int BG_EXTENDED = 48;
constexpr int BG_DEFAULT = 49;
// The number after 38 or 48, which says how the colour is given: one index, or three components.
constexpr int INDEXED = 5;
constexpr int RGB = 2;
constexpr int MAX_COMPONENT = 255;

// A parameter's number: empty counts as 0, as terminals take it. None for anything but
// a few digits.
std::optional<int> number(std::string_view text) {
  // Five digits at most keep the sum below 100000, so it cannot overflow an int.
  if (text.size() > 5) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// 0 to 255. An empty text is refused here, though number() reads it as 0.
bool isComponent(std::string_view text) {
  const std::optional<int> value = number(text);
  return !text.empty() && value && *value <= MAX_COMPONENT;
}

// Gives at least one part: an empty text yields one empty part, and "1;" yields "1" and "". The
// parts are views into `text`, so its characters must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// 38:5:n or 38:2:space:r:g:b, all in one parameter.
bool isColonColour(std::string_view parameter) {
  const std::vector<std::string_view> fields = split(parameter, ':');
  // fields[1] exists only because the caller has already found a colon in the parameter.
  const std::optional<int> kind = number(fields[1]);
  if (fields.size() == 3 && kind == INDEXED) return isComponent(fields[2]);
  if (fields.size() == 6 && kind == RGB) {
    return number(fields[2]) && isComponent(fields[3]) && isComponent(fields[4]) && isComponent(fields[5]);
  }
  return false;
}

// How many parameters after 38 or 48 the colour takes in the semicolon form (5;n or
// 2;r;g;b); none when they are not all there or out of range.
std::optional<std::size_t> semicolonColourLength(const std::vector<std::string_view>& parameters, std::size_t at) {
  if (at + 1 >= parameters.size()) return std::nullopt;
  const std::optional<int> kind = number(parameters[at + 1]);
  const std::size_t length = kind == INDEXED ? 2 : kind == RGB ? 4 : 0;
  // `at + length` is the last component's index and must lie within the list: "38;5;196" has 38 at
  // 0 and needs index 2.
  if (length == 0 || at + length >= parameters.size()) return std::nullopt;
  for (std::size_t i = at + 2; i <= at + length; ++i) {
    if (!isComponent(parameters[i])) return std::nullopt;
  }
  return length;
}

// An empty list gives an empty string, since "\x1b[m" would reset everything instead of changing
// nothing.
std::string join(const std::vector<std::string>& parameters) {
  if (parameters.empty()) return {};
  std::string sequence = "\x1b[";
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0) sequence += ';';
    sequence += parameters[i];
  }
  return sequence + 'm';
}

std::string defaultOr(const std::string& colour, int defaultCode) {
  return colour.empty() ? std::to_string(defaultCode) : colour;
}

// What has to follow a reset to reach `to`; the 0 itself is put in front by sgrBetween.
std::vector<std::string> fromReset(const Rendition& to) {
  std::vector<std::string> parameters;
  for (const FlagCodes& codes : FLAG_CODES) {
    if ((to.flags & codes.flag) != 0) parameters.push_back(std::to_string(codes.on));
  }
  if (!to.fg.empty()) parameters.push_back(to.fg);
  if (!to.bg.empty()) parameters.push_back(to.bg);
  return parameters;
}

std::vector<std::string> changes(const Rendition& from, const Rendition& to) {
  std::vector<std::string> parameters;
  std::uint8_t flags = from.flags;
  constexpr std::uint8_t intensity = BOLD | FAINT;
  // Losing either of bold and faint takes 22, which ends both, so the one still wanted is set
  // again by the loop below. From bold to faint gives "22;2", from both to bold "22;1".
  if ((flags & intensity & ~to.flags) != 0) {
    parameters.push_back(std::to_string(NORMAL_INTENSITY));
    flags &= static_cast<std::uint8_t>(~intensity);
  }
  for (const FlagCodes& codes : FLAG_CODES) {
    const bool has = (flags & codes.flag) != 0;
    const bool wanted = (to.flags & codes.flag) != 0;
    if (has != wanted) parameters.push_back(std::to_string(wanted ? codes.on : codes.off));
  }
  if (from.fg != to.fg) parameters.push_back(defaultOr(to.fg, FG_DEFAULT));
  if (from.bg != to.bg) parameters.push_back(defaultOr(to.bg, BG_DEFAULT));
  return parameters;
}

}  // namespace

// Takes the bare parameters, without the escape and the final m. "1;38:2::10:20:30" becomes
// "1;38;2;10;20;30"; a colon parameter other than 38 or 48, such as "4:3", stays as it is.
// Components are not checked.
std::string withSemicolonColours(std::string_view parameters) {
  std::string rewritten;
  const std::vector<std::string_view> list = split(parameters, ';');
  for (std::size_t at = 0; at < list.size(); ++at) {
    const std::string_view parameter = list[at];
    if (at > 0) rewritten += ';';
    const std::optional<int> code = number(parameter.substr(0, parameter.find(':')));
    if (parameter.find(':') == std::string_view::npos || (code != FG_EXTENDED && code != BG_EXTENDED)) {
      rewritten += parameter;
      continue;
    }
    std::vector<std::string_view> fields = split(parameter, ':');
    // 38:2:space:r:g:b names a colour space, empty or not: the semicolon form has none.
    if (fields.size() == 6 && number(fields[1]) == RGB) fields.erase(fields.begin() + 2);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) rewritten += ';';
      rewritten += fields[i];
    }
  }
  return rewritten;
}

// Goes through the parameters from left to right. One it does not understand sets the rendition to
// Rendition{} and returns false, leaving those after it unread. An empty list counts as a single 0
// and so resets.
bool applySgr(Rendition& rendition, std::string_view parameters) {
  const std::vector<std::string_view> list = split(parameters, ';');
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string_view parameter = list[i];
    const std::string_view code = parameter.substr(0, parameter.find(':'));
    const std::optional<int> value = number(code);
    const bool colon = code.size() != parameter.size();
    const bool extended = value == FG_EXTENDED || value == BG_EXTENDED;
    // A colon is accepted only with 38 or 48: "4:3" is refused, not read as a plain 4.
    if (!value || (colon && !extended)) {
      rendition = Rendition{};
      return false;
    }
    std::string colour;
    if (extended) {
      // The colour is kept as sent: from this parameter to its last component.
      std::size_t length = 0;
      if (!colon) {
        const std::optional<std::size_t> more = semicolonColourLength(list, i);
        if (!more) {
          rendition = Rendition{};
          return false;
        }
        length = *more;
      } else if (!isColonColour(parameter)) {
        rendition = Rendition{};
        return false;
      }
      // The views in the list all point into `parameters`, so one range can span several of them,
      // separators included. In "38;5;196;1" the length is 2: the colour is "38;5;196", and the
      // loop goes on at "1".
      const char* begin = parameter.data();
      const char* end = list[i + length].data() + list[i + length].size();
      colour.assign(begin, end);
      i += length;
    }
    const int v = *value;
    if (v == RESET) {
      rendition = Rendition::normal();
      continue;
    }
    const FlagCodes* flag = nullptr;
    // 22 matches both bold and faint, and the pointer keeps only the later one; that is why 22
    // gets its own branch below, ahead of the flag branch.
    for (const FlagCodes& codes : FLAG_CODES) {
      if (v == codes.on || v == codes.off) flag = &codes;
    }
    const bool basicFg = (v >= 30 && v <= 37) || (v >= 90 && v <= 97);
    const bool basicBg = (v >= 40 && v <= 47) || (v >= 100 && v <= 107);
    if (flag == nullptr && !basicFg && !basicBg && !extended && v != FG_DEFAULT && v != BG_DEFAULT) {
      rendition = Rendition{};
      return false;
    }
    // Parameters are still checked while the state is unknown, but change nothing until a 0 puts
    // Rendition::normal() in its place.
    if (!rendition.known) continue;
    if (v == NORMAL_INTENSITY) {
      rendition.flags &= static_cast<std::uint8_t>(~(BOLD | FAINT));
    } else if (flag != nullptr) {
      rendition.flags = static_cast<std::uint8_t>(v == flag->on ? (rendition.flags | flag->flag) : (rendition.flags & ~flag->flag));
    } else if (basicFg) {
      // Copied, so the rendition does not depend on the caller's buffer.
      rendition.fg = std::string(parameter);
    } else if (basicBg) {
      rendition.bg = std::string(parameter);
    } else if (v == FG_DEFAULT) {
      rendition.fg.clear();
    } else if (v == BG_DEFAULT) {
      rendition.bg.clear();
    } else if (v == FG_EXTENDED) {
      rendition.fg = colour;
    } else {
      rendition.bg = colour;
    }
  }
  return true;
}

// Builds the way through a reset and the way by single changes, and returns the shorter. From bold
// 31 to bold 32 that is "\x1b[32m", not "\x1b[0;1;32m"; from bold 31 to normal it is "\x1b[m", not
// "\x1b[22;39m".
std::string sgrBetween(const Rendition& from, const Rendition& to) {
  if (from == to) return {};
  std::vector<std::string> reset = fromReset(to);
  reset.insert(reset.begin(), std::to_string(RESET));
  std::string full = reset.size() == 1 ? std::string("\x1b[m") : join(reset);
  // With an unknown start there is nothing to take differences from, so only the reset leads
  // surely to `to`.
  if (!from.known) return full;
  std::string step = join(changes(from, to));
  return step.size() <= full.size() ? step : full;
}

}  // namespace gooibak
