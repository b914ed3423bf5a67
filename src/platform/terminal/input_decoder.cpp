#include "platform/terminal/input_decoder.h"

#include <chrono>
#include <string_view>

namespace gooibak {
namespace {

constexpr char32_t ESC = 0x1B;
constexpr char32_t BEL = 0x07;
constexpr char32_t CAN = 0x18;
constexpr char32_t SUB = 0x1A;
constexpr char32_t DEL = 0x7F;
// The 8-bit forms of the introducers and of the string terminator.
constexpr char32_t C1_SS3 = 0x8F;
constexpr char32_t C1_DCS = 0x90;
constexpr char32_t C1_SOS = 0x98;
constexpr char32_t C1_CSI = 0x9B;
constexpr char32_t C1_ST = 0x9C;
constexpr char32_t C1_OSC = 0x9D;
constexpr char32_t C1_PM = 0x9E;
constexpr char32_t C1_APC = 0x9F;

constexpr std::string_view PASTE_START = "200";
constexpr std::string_view PASTE_END = "201";
constexpr int X10_REPORT_BYTES = 3;  // button, column, row

bool isC1(char32_t ch) { return ch >= 0x80 && ch <= 0x9F; }
bool isC0(char32_t ch) { return ch < 0x20; }
// Parameter (0x30..0x3F) and intermediate (0x20..0x2F) bytes.
bool continuesSequence(char32_t ch) { return ch >= 0x20 && ch <= 0x3F; }
bool isFinal(char32_t ch) { return ch >= 0x40 && ch <= 0x7E; }

InputEvent keyEvent(int code) { return InputEvent{InputEvent::Kind::Key, code, {}}; }

// After ESC: CSI, OSC, SS3, DCS and APC, the sequences terminals send.
bool beginsSequence(char32_t ch) { return ch == '[' || ch == ']' || ch == 'O' || ch == 'P' || ch == '_'; }

}  // namespace

void InputDecoder::setMouse(bool on, bool motionReported) {
  // Curses forgets the button across a switch of what it reports (a release that comes
  // just after is lost): from here on the button counts as up, so that the next press is
  // a press wherever it comes, not a drag.
  if (on != mouseOn_ || motionReported != motionReported_) tracker_ = PointerTracker{};
  mouseOn_ = on;
  motionReported_ = motionReported;
}

void InputDecoder::mouseUnreadable() { tracker_ = PointerTracker{}; }

void InputDecoder::forgetStale(TimePoint at, char32_t next) {
  const Milliseconds waited = std::chrono::duration_cast<Milliseconds>(at - lastAt_);
  if (state_ == State::Escape) {
    // A lone ESC was the Escape key, unless what follows it begins a sequence: a link may
    // hold the rest back for any time, and these letters are never keys here.
    if (waited > ALT_PATIENCE && !beginsSequence(next)) state_ = State::Ground;
  } else if (state_ != State::Ground && waited > SEQUENCE_PATIENCE) {
    // A sequence whose rest has not come in time was cut off for good.
    state_ = State::Ground;
  }
  if (pasting_ && waited > PASTE_PATIENCE) pasting_ = false;
  lastAt_ = at;
}

std::optional<InputEvent> InputDecoder::character(char32_t ch, TimePoint at) {
  forgetStale(at, ch);
  switch (state_) {
    case State::Ground: return ground(ch);
    case State::Escape: escape(ch); break;
    case State::Csi:
    case State::Ss3: controlSequence(ch); break;
    case State::String:
    case State::StringEscape: string(ch); break;
    case State::X10Mouse:
      if (--x10Left_ == 0) state_ = State::Ground;
      break;
  }
  return std::nullopt;
}

std::optional<InputEvent> InputDecoder::ground(char32_t ch) {
  if (ch == ESC) {
    state_ = State::Escape;
    return std::nullopt;
  }
  if (startsFromC1(ch) || pasting_) return std::nullopt;
  if (isC1(ch)) return std::nullopt;  // a control of its own that no key sends
  return keyEvent(ch >= 1 && ch <= 127 ? static_cast<int>(ch) : InputSink::KEY_SPECIAL);
}

// An 8-bit introducer opens the same sequence as ESC and its 7-bit letter.
bool InputDecoder::startsFromC1(char32_t ch) {
  switch (ch) {
    case C1_CSI: escape('['); return true;
    case C1_SS3: escape('O'); return true;
    case C1_DCS: escape('P'); return true;
    case C1_SOS: escape('X'); return true;
    case C1_OSC: escape(']'); return true;
    case C1_PM: escape('^'); return true;
    case C1_APC: escape('_'); return true;
    default: return false;
  }
}

void InputDecoder::escape(char32_t ch) {
  paramLength_ = 0;
  intermediates_ = false;
  osc_ = ch == ']';
  switch (ch) {
    case '[': state_ = State::Csi; return;
    case 'O': state_ = State::Ss3; return;
    case ']':  // OSC
    case 'P':  // DCS
    case 'X':  // SOS
    case '^':  // PM
    case '_':  // APC
      state_ = State::String;
      return;
    case ESC: state_ = State::Escape; return;  // the first ESC stood alone
    default:
      // Alt with a key, or ESC before anything else: one event that means nothing here.
      state_ = State::Ground;
      return;
  }
}

void InputDecoder::controlSequence(char32_t ch) {
  if (ch == ESC) {
    state_ = State::Escape;  // cut off and a new one begun
  } else if (ch == CAN || ch == SUB || ch >= DEL) {
    state_ = State::Ground;  // cancelled, or not a sequence at all
  } else if (isC0(ch)) {
    // A control in the middle is carried out by a terminal, not part of the sequence.
  } else if (continuesSequence(ch)) {
    if (ch <= 0x2F) intermediates_ = true;
    if (!intermediates_ && paramLength_ < static_cast<int>(sizeof params_)) params_[paramLength_++] = static_cast<char>(ch);
  } else if (isFinal(ch)) {
    finishControlSequence(ch);
  }
}

void InputDecoder::finishControlSequence(char32_t final) {
  const std::string_view params(params_, static_cast<std::size_t>(paramLength_));
  const bool csi = state_ == State::Csi;
  state_ = State::Ground;
  if (!csi || intermediates_) return;
  if (final == '~' && params == PASTE_START) pasting_ = true;
  if (final == '~' && params == PASTE_END) pasting_ = false;
  if (final == 'M' && params.empty()) {
    // An X10 mouse report: three raw bytes follow.
    state_ = State::X10Mouse;
    x10Left_ = X10_REPORT_BYTES;
  }
}

void InputDecoder::string(char32_t ch) {
  if (state_ == State::StringEscape) {
    // ESC \ ends the string; ESC and anything else ends it too and begins anew.
    state_ = State::Ground;
    if (ch != '\\') escape(ch);
    return;
  }
  if (ch == C1_ST || ch == CAN || ch == SUB || (ch == BEL && osc_)) {
    state_ = State::Ground;
  } else if (ch == ESC) {
    state_ = State::StringEscape;
  }
}

std::optional<InputEvent> InputDecoder::decodedKey(TimePoint at) {
  forgetStale(at);
  // Curses read a whole sequence: whatever was cut off before it will not be finished.
  state_ = State::Ground;
  if (pasting_) return std::nullopt;
  return keyEvent(InputSink::KEY_SPECIAL);
}

void InputDecoder::mouseIntroducer(MouseEncoding encoding, TimePoint at) {
  forgetStale(at);
  escape('[');
  if (encoding == MouseEncoding::X10) {
    state_ = State::X10Mouse;
    x10Left_ = X10_REPORT_BYTES;
  } else {
    params_[paramLength_++] = '<';
  }
}

std::optional<InputEvent> InputDecoder::mouse(MouseEventKind kind, int terminalRow, int terminalColumn,
                                              ScreenOffset offset, TimePoint at) {
  forgetStale(at);
  state_ = State::Ground;
  if (!mouseOn_ || pasting_) return std::nullopt;
  const CellPos cell = screenCellOf(terminalRow, terminalColumn, offset);
  return InputEvent{InputEvent::Kind::Pointer, 0, pointerReportFor(kind, cell, tracker_, motionReported_)};
}

}  // namespace gooibak
