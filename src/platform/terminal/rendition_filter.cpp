/*
 * Runs terminal output through a state machine with two records of the terminal: what it is in
 * (shown_) and what was last asked for (wanted_). Rendition and G0 changes that are understood
 * alter only the wanted side, and cursor moves, BS and CR overtake them. Text, and sequences that
 * may depend on them, first go through sendHeld, which writes the difference and makes both sides
 * equal. An escape or CSI sequence gathers in sequence_ across feed calls until it is whole. One
 * with effects not followed here ends in forget, and both sides are unknown again.
 */
#include "platform/terminal/rendition_filter.h"

#include <algorithm>
#include <array>
#include <utility>

namespace gooibak {
namespace {

constexpr char ESC = '\x1b';
constexpr char BS = '\b';
constexpr char CR = '\r';
constexpr char BEL = '\a';
constexpr char CAN = '\x18';
constexpr char SUB = '\x1a';

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count as
// controls. DEL (0x7f) counts as text too.
bool isText(char c) { return static_cast<unsigned char>(c) >= 0x20; }
bool isIntermediate(char c) { return c >= 0x20 && c <= 0x2f; }
bool isParameter(char c) { return c >= 0x30 && c <= 0x3f; }
bool isFinal(char c) { return c >= 0x40 && c <= 0x7e; }
bool isEscapeFinal(char c) { return c >= 0x30 && c <= 0x7e; }
bool oneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// Cursor movement: neither draws nor depends on the rendition.
constexpr std::string_view MOVES = "ABCDEFGHdf`ae";
// Erasing, inserting, deleting, scrolling, margins, repeating: they use the rendition
// but leave it as it is.
constexpr std::string_view USES_RENDITION = "JKX@PLMSTrb";
// Private modes that leave the rendition and the character sets alone: cursor keys,
// wrapping, the cursor's blinking and showing, mouse reporting, bracketed paste.
constexpr std::array<std::string_view, 12> PLAIN_MODES = {"1",    "7",    "12",   "25",   "1000", "1002",
                                                          "1003", "1004", "1005", "1006", "1015", "2004"};

// Empty parameters are plain too, so ESC [ m reaches sgr. A marker such as '?' or '>' or an
// intermediate is not, which keeps apart sequences that merely share a final byte.
bool isPlain(std::string_view parameters) {
  return std::all_of(parameters.begin(), parameters.end(), [](char c) { return (c >= '0' && c <= '9') || c == ';' || c == ':'; });
}

// One unlisted mode spoils the whole sequence: "1002;1006" passes, "1002;1049" does not, nor does
// the empty entry at the end of "25;".
bool arePlainModes(std::string_view parameters) {
  for (;;) {
    const std::size_t at = parameters.find(';');
    if (std::find(PLAIN_MODES.begin(), PLAIN_MODES.end(), parameters.substr(0, at)) == PLAIN_MODES.end()) return false;
    if (at == std::string_view::npos) return true;
    parameters.remove_prefix(at + 1);
  }
}

}  // namespace

void RenditionFilter::feed(std::string_view bytes, std::string& out) {
  while (!bytes.empty()) {
    if (state_ == State::Ground) {
      ground(bytes, out);
      continue;
    }
    const char c = bytes.front();
    bytes.remove_prefix(1);
    switch (state_) {
      case State::Escape: escape(c, out); break;
      case State::Csi: csi(c, out); break;
      case State::String:
      case State::StringEscape: inString(c, out); break;
      case State::Ground: break;
    }
  }
}

void RenditionFilter::flush(std::string& out) {
  switch (state_) {
    case State::Ground: sendHeld(out); break;
    case State::Escape:
    case State::Csi: broken(out); break;
    // Inside a string nothing may come between: the string's own end will follow.
    case State::String:
    case State::StringEscape: break;
  }
}

void RenditionFilter::reset() {
  state_ = State::Ground;
  oscString_ = false;
  sequence_.clear();
  forget();
}

void RenditionFilter::ground(std::string_view& bytes, std::string& out) {
  while (!bytes.empty() && state_ == State::Ground) {
    if (isText(bytes.front())) {
      const auto end = std::find_if_not(bytes.begin(), bytes.end(), isText);
      const auto length = static_cast<std::size_t>(end - bytes.begin());
      sendHeld(out);
      out.append(bytes.substr(0, length));
      bytes.remove_prefix(length);
      continue;
    }
    const char c = bytes.front();
    bytes.remove_prefix(1);
    if (c == ESC) {
      state_ = State::Escape;
      sequence_.assign(1, ESC);
    } else if (c == BS || c == CR) {
      out += c;
    } else {
      // Line feeds may scroll in the background colour; other controls are rare.
      sendHeld(out);
      out += c;
    }
  }
}

void RenditionFilter::escape(char c, std::string& out) {
  if (isIntermediate(c)) {
    sequence_ += c;
    return;
  }
  if (!isEscapeFinal(c)) {
    brokenBy(c, out);
    return;
  }
  if (sequence_.size() == 1 && c == '[') {
    sequence_ += c;
    state_ = State::Csi;
    return;
  }
  // A string's bytes pass straight through instead of gathering in sequence_, so what is held has
  // to go out now: nothing may be put inside the string later.
  if (sequence_.size() == 1 && oneOf(c, "]P_^X")) {
    sendHeld(out);
    out += ESC;
    out += c;
    sequence_.clear();
    state_ = State::String;
    oscString_ = c == ']';
    return;
  }
  sequence_ += c;
  finishEscape(out);
}

void RenditionFilter::finishEscape(std::string& out) {
  // ESC ( B is three bytes, and just the last is kept. A set chosen and changed back before
  // anything is drawn costs no bytes.
  if (sequence_.size() == 3 && sequence_[1] == '(') {
    wantedCharset_ = sequence_[2];
    sequence_.clear();
    state_ = State::Ground;
    return;
  }
  // Keypad modes and the index moves (which may scroll) leave the rendition alone.
  passSequence(out, sequence_.size() == 2 && oneOf(sequence_[1], "=>DEM"));
}

void RenditionFilter::csi(char c, std::string& out) {
  if (isParameter(c) || isIntermediate(c)) {
    sequence_ += c;
    return;
  }
  if (!isFinal(c)) {
    brokenBy(c, out);
    return;
  }
  sequence_ += c;
  finishCsi(out);
}

void RenditionFilter::finishCsi(std::string& out) {
  // Drops ESC [ in front and the final byte: of the 7 bytes of ESC [1;31m, the 4 of "1;31" remain.
  const std::string_view parameters = std::string_view(sequence_).substr(2, sequence_.size() - 3);
  const char kind = sequence_.back();
  const bool plain = isPlain(parameters);
  if (plain && kind == 'm') {
    sgr(parameters, out);
  } else if (plain && oneOf(kind, MOVES)) {
    out += sequence_;
    sequence_.clear();
    state_ = State::Ground;
  } else if (plain && oneOf(kind, USES_RENDITION)) {
    passSequence(out, true);
  } else {
    const bool plainMode = parameters.size() > 1 && parameters[0] == '?' && (kind == 'h' || kind == 'l') &&
                           arePlainModes(parameters.substr(1));
    passSequence(out, plainMode);
  }
}

void RenditionFilter::sgr(std::string_view parameters, std::string& out) {
  // A copy, because when the parameters are not understood passSequence still has to send the old
  // wanted_ ahead of them.
  Rendition next = wanted_;
  std::string rewritten;
  if (semicolonColours_ && parameters.find(':') != std::string_view::npos) {
    // The sequence itself too: it may go out as it is.
    rewritten = withSemicolonColours(parameters);
    // parameters points into sequence_, so it is read before this assignment and must be moved to
    // rewritten right after it.
    sequence_ = "\x1b[" + rewritten + "m";
    parameters = rewritten;
  }
  if (applySgr(next, parameters) && next.known) {
    wanted_ = std::move(next);
    sequence_.clear();
    state_ = State::Ground;
    return;
  }
  // Not understood, or nothing known to change: it goes out as it came.
  passSequence(out, true);
  shown_ = wanted_ = Rendition{};
}

// An ESC is kept back until the next byte decides: with a backslash both go out as the string's
// end, with anything else it starts a new sequence.
void RenditionFilter::inString(char c, std::string& out) {
  if (state_ == State::StringEscape) {
    state_ = State::Ground;
    if (c == '\\') {
      out += ESC;
      out += c;
      return;
    }
    // The string cut short by another sequence.
    sequence_.assign(1, ESC);
    state_ = State::Escape;
    escape(c, out);
    return;
  }
  if (c == ESC) {
    state_ = State::StringEscape;
    return;
  }
  out += c;
  if ((c == BEL && oscString_) || c == CAN || c == SUB) state_ = State::Ground;
}

void RenditionFilter::passSequence(std::string& out, bool keepsRendition) {
  sendHeld(out);
  out += sequence_;
  sequence_.clear();
  state_ = State::Ground;
  if (!keepsRendition) forget();
}

void RenditionFilter::broken(std::string& out) { passSequence(out, false); }

void RenditionFilter::brokenBy(char c, std::string& out) {
  // broken leaves state_ at Ground, without which ground would return at once and lose the byte. A
  // second ESC after ESC [3 thus sends those three bytes on and starts a new sequence.
  broken(out);
  std::string_view again(&c, 1);
  ground(again, out);
}

// While wanted_ is unknown no rendition goes out. When only shown_ is unknown the two differ, and
// sgrBetween starts from a reset.
void RenditionFilter::sendHeld(std::string& out) {
  if (wanted_.known && !(shown_ == wanted_)) {
    out += sgrBetween(shown_, wanted_);
    shown_ = wanted_;
  }
  if (wantedCharset_ != 0 && wantedCharset_ != shownCharset_) {
    out += ESC;
    out += '(';
    out += wantedCharset_;
    shownCharset_ = wantedCharset_;
  }
}

void RenditionFilter::forget() {
  shown_ = wanted_ = Rendition{};
  shownCharset_ = wantedCharset_ = 0;
}

}  // namespace gooibak
