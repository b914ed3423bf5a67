#include "platform/terminal/input_parser.h"

#include <chrono>
#include <optional>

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
// What a byte that is no UTF-8 stands for: a character beyond ASCII, no key of the game's.
constexpr char32_t NO_CHARACTER = 0xFFFD;

// The sequences' texts as the parser keeps them, from ESC on.
constexpr std::string_view PASTE_START = "\x1b[200~";
constexpr std::string_view PASTE_END = "\x1b[201~";
constexpr std::string_view X10_MOUSE = "\x1b[M";
constexpr std::string_view SGR_MOUSE = "\x1b[<";
constexpr int X10_REPORT_BYTES = 3;  // button, column, row
constexpr std::uint8_t X10_OFFSET = 32;

// The button bits of a mouse report, alike in both encodings.
constexpr int BUTTON_BITS = 3;
constexpr int LEFT_BUTTON = 0;
constexpr int NO_BUTTON = 3;  // X10's release, and motion with no button down
constexpr int MOTION_BIT = 32;
constexpr int WHEEL_BIT = 64;

bool isC1(char32_t ch) { return ch >= 0x80 && ch <= 0x9F; }
bool isC0(char32_t ch) { return ch < 0x20; }
// Parameter (0x30..0x3F) and intermediate (0x20..0x2F) bytes.
bool continuesSequence(char32_t ch) { return ch >= 0x20 && ch <= 0x3F; }
bool isFinal(char32_t ch) { return ch >= 0x40 && ch <= 0x7E; }

InputEvent keyEvent(int code) { return InputEvent{InputEvent::Kind::Key, code, {}}; }

// After ESC: CSI, OSC, SS3, DCS and APC, the sequences terminals send.
bool beginsSequence(std::uint8_t b) { return b == '[' || b == ']' || b == 'O' || b == 'P' || b == '_'; }

// The numbers of an SGR mouse report's parameters "b;x;y"; false when they are not three.
bool readNumbers(std::string_view text, int (&numbers)[3]) {
  int count = 0;
  int value = -1;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 0xFFFF) return false;
    } else if (c == ';' && value >= 0 && count < 2) {
      numbers[count++] = value;
      value = -1;
    } else {
      return false;
    }
  }
  if (value < 0 || count != 2) return false;
  numbers[2] = value;
  return true;
}

// What a report's button bits say of the left button. Wheels and the other buttons are
// none of the game's; motion with another button, or with none, moves the pointer only.
std::optional<MouseEventKind> kindOf(int buttons, bool released, bool leftDown) {
  if ((buttons & WHEEL_BIT) != 0) return std::nullopt;
  const int button = buttons & BUTTON_BITS;
  MouseEventKind kind;
  if ((buttons & MOTION_BIT) != 0) {
    kind.pressed = button == LEFT_BUTTON;  // a drag: the tracker tells it from a press
    return kind;
  }
  if (button == LEFT_BUTTON) {
    (released ? kind.released : kind.pressed) = true;
    return kind;
  }
  // X10 says of a release only that a button came up.
  if (button == NO_BUTTON && leftDown) {
    kind.released = true;
    return kind;
  }
  return std::nullopt;
}

}  // namespace

void InputParser::setMouse(bool on, bool motionReported) {
  // A release that comes just after a switch of what is reported may be lost: from here
  // on the button counts as up, so that the next press is a press wherever it comes.
  if (on != mouseOn_ || motionReported != motionReported_) tracker_ = PointerTracker{};
  mouseOn_ = on;
  motionReported_ = motionReported;
}

void InputParser::feed(std::span<const std::uint8_t> piece, TimePoint at, std::vector<InputEvent>& out) {
  if (piece.empty()) return;
  startPiece(piece, at);
  for (const std::uint8_t b : piece) byte(b, out);
}

void InputParser::startPiece(std::span<const std::uint8_t> piece, TimePoint at) {
  const Milliseconds waited = std::chrono::duration_cast<Milliseconds>(at - lastAt_);
  lastAt_ = at;
  if (pasting_ && waited > PASTE_PATIENCE) pasting_ = false;
  // Half a character whose rest has not come in time: what comes now begins anew.
  if (waited > SEQUENCE_PATIENCE) utf8Left_ = 0;
  if (state_ == State::Escape) {
    // A lone ESC was the Escape key, unless what follows it begins a sequence: a link may
    // hold the rest back for any time, and these letters are never keys here.
    if (waited > ALT_PATIENCE && !beginsSequence(piece.front())) state_ = State::Ground;
  } else if (state_ != State::Ground && waited > SEQUENCE_PATIENCE) {
    giveUp();
  }
  if (cut_ == Cut::None || state_ != State::Ground) return;
  // One byte alone is a key typed; the rest of a sequence comes as more than one.
  if (piece.size() < 2) return;
  const std::uint8_t first = piece.front();
  switch (cut_) {
    case Cut::Control:
      if (continuesSequence(first)) state_ = State::Csi;
      break;
    case Cut::String:
      if (first != ESC) state_ = State::String;
      break;
    case Cut::X10Mouse: state_ = State::X10Mouse; break;
    case Cut::None: break;
  }
  tail_ = state_ != State::Ground;
  textLength_ = 0;
  intermediates_ = false;
  consoleKey_ = false;
  overlong_ = false;
  cut_ = Cut::None;
}

void InputParser::giveUp() {
  switch (state_) {
    case State::Csi:
    case State::Ss3: cut_ = Cut::Control; break;
    case State::String:
    case State::StringEscape: cut_ = Cut::String; break;
    case State::X10Mouse: cut_ = Cut::X10Mouse; break;
    case State::Ground:
    case State::Escape: break;
  }
  state_ = State::Ground;
  tail_ = false;
  consoleKey_ = false;
}

void InputParser::byte(std::uint8_t b, std::vector<InputEvent>& out) {
  if (state_ == State::X10Mouse) {
    x10Byte(b, out);  // raw bytes, whatever the character set
    return;
  }
  if (!utf8_) {
    character(b, out);
    return;
  }
  if (utf8Left_ > 0) {
    if ((b & 0xC0) == 0x80) {
      utf8Char_ = (utf8Char_ << 6) | (b & 0x3F);
      if (--utf8Left_ == 0) character(utf8Char_, out);
      return;
    }
    utf8Left_ = 0;  // cut off by a byte that begins anew
    character(NO_CHARACTER, out);
  }
  if (b < 0x80) {
    character(b, out);
  } else if (b >= 0xC2 && b <= 0xDF) {
    utf8Char_ = b & 0x1F;
    utf8Left_ = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    utf8Char_ = b & 0x0F;
    utf8Left_ = 2;
  } else if (b >= 0xF0 && b <= 0xF4) {
    utf8Char_ = b & 0x07;
    utf8Left_ = 3;
  } else {
    // A raw 8-bit control, as some terminals send them in UTF-8 too, or a stray byte.
    character(isC1(b) ? b : NO_CHARACTER, out);
  }
}

void InputParser::character(char32_t ch, std::vector<InputEvent>& out) {
  switch (state_) {
    case State::Ground: ground(ch, out); break;
    case State::Escape: escape(ch); break;
    case State::Csi:
    case State::Ss3: controlSequence(ch, out); break;
    case State::String:
    case State::StringEscape: string(ch); break;
    case State::X10Mouse: break;  // read as raw bytes
  }
}

void InputParser::ground(char32_t ch, std::vector<InputEvent>& out) {
  if (ch == ESC) {
    state_ = State::Escape;
    return;
  }
  if (startsFromC1(ch) || pasting_) return;
  if (isC1(ch)) return;  // a control of its own that no key sends
  out.push_back(keyEvent(ch >= 1 && ch <= 127 ? static_cast<int>(ch) : InputSink::KEY_SPECIAL));
}

// An 8-bit introducer opens the same sequence as ESC and its 7-bit letter.
bool InputParser::startsFromC1(char32_t ch) {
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

void InputParser::escape(char32_t ch) {
  textLength_ = 0;
  overlong_ = false;
  intermediates_ = false;
  consoleKey_ = false;
  tail_ = false;
  osc_ = ch == ']';
  keep(ESC);
  keep(ch);
  switch (ch) {
    case '[': state_ = State::Csi; break;
    case 'O': state_ = State::Ss3; break;
    case ']':  // OSC
    case 'P':  // DCS
    case 'X':  // SOS
    case '^':  // PM
    case '_':  // APC
      state_ = State::String;
      break;
    case ESC: state_ = State::Escape; return;  // the first ESC stood alone
    default:
      // Alt with a key, or ESC before anything else: one event that means nothing here.
      state_ = State::Ground;
      return;
  }
  // A new sequence: whatever was given up before will not be finished now.
  cut_ = Cut::None;
}

void InputParser::keep(char32_t ch) {
  if (textLength_ < TEXT_ROOM && ch < 0x80) {
    text_[textLength_++] = static_cast<char>(ch);
  } else {
    overlong_ = true;
  }
}

void InputParser::controlSequence(char32_t ch, std::vector<InputEvent>& out) {
  if (consoleKey_) {
    consoleKey_ = false;
    if (isFinal(ch)) {
      keep(ch);
      finishControlSequence(ch, out);
    } else {
      state_ = ch == ESC ? State::Escape : State::Ground;  // no key after all
      tail_ = false;
    }
    return;
  }
  if (ch == '[' && state_ == State::Csi && textLength_ == 2) {
    keep(ch);  // the console's function keys: ESC [ [ A to ESC [ [ E
    consoleKey_ = true;
    return;
  }
  if (ch == ESC) {
    state_ = State::Escape;  // cut off and a new one begun
    tail_ = false;
  } else if (ch == CAN || ch == SUB || ch >= DEL) {
    state_ = State::Ground;  // cancelled, or not a sequence at all
    tail_ = false;
  } else if (isC0(ch)) {
    // A control in the middle is carried out by a terminal, not part of the sequence.
  } else if (continuesSequence(ch)) {
    keep(ch);
    if (ch <= 0x2F) {
      intermediates_ = true;
      // A key that ends in an intermediate byte, where a sequence would go on.
      if (!tail_ && !overlong_ && !pasting_ && isKey_ && isKey_(std::string_view(text_, textLength_))) {
        state_ = State::Ground;
        out.push_back(keyEvent(InputSink::KEY_SPECIAL));
      }
    }
  } else if (isFinal(ch)) {
    keep(ch);
    finishControlSequence(ch, out);
  }
}

void InputParser::finishControlSequence(char32_t final, std::vector<InputEvent>& out) {
  const bool csi = state_ == State::Csi;
  const bool tail = tail_;
  state_ = State::Ground;
  tail_ = false;
  if (tail || overlong_) return;  // the rest of one given up counts for nothing
  const std::string_view text(text_, textLength_);
  if (csi && !intermediates_) {
    if (text == PASTE_START) {
      pasting_ = true;
      return;
    }
    if (text == PASTE_END) {
      pasting_ = false;
      return;
    }
    if (text == X10_MOUSE) {
      state_ = State::X10Mouse;
      x10Left_ = X10_REPORT_BYTES;
      return;
    }
    if (text.starts_with(SGR_MOUSE) && (final == 'M' || final == 'm')) {
      int numbers[3] = {};
      if (!readNumbers(text.substr(SGR_MOUSE.size(), text.size() - SGR_MOUSE.size() - 1), numbers)) return;
      const std::optional<MouseEventKind> kind = kindOf(numbers[0], final == 'm', tracker_.buttonDown);
      if (kind) pointer(*kind, numbers[2] - 1, numbers[1] - 1, out);
      return;
    }
  }
  if (!pasting_ && isKey_ && isKey_(text)) out.push_back(keyEvent(InputSink::KEY_SPECIAL));
}

void InputParser::x10Byte(std::uint8_t b, std::vector<InputEvent>& out) {
  x10Bytes_[X10_REPORT_BYTES - x10Left_] = b;
  if (--x10Left_ > 0) return;
  state_ = State::Ground;
  const bool tail = tail_;
  tail_ = false;
  if (tail) return;
  const int buttons = x10Bytes_[0] - X10_OFFSET;
  const std::optional<MouseEventKind> kind = kindOf(buttons, false, tracker_.buttonDown);
  if (kind) pointer(*kind, x10Bytes_[2] - X10_OFFSET - 1, x10Bytes_[1] - X10_OFFSET - 1, out);
}

void InputParser::string(char32_t ch) {
  if (state_ == State::StringEscape) {
    // ESC \ ends the string; ESC and anything else ends it too and begins anew.
    state_ = State::Ground;
    tail_ = false;
    if (ch != '\\') escape(ch);
    return;
  }
  if (ch == C1_ST || ch == CAN || ch == SUB || (ch == BEL && osc_)) {
    state_ = State::Ground;
    tail_ = false;
  } else if (ch == ESC) {
    state_ = State::StringEscape;
  }
}

void InputParser::pointer(MouseEventKind kind, int terminalRow, int terminalColumn, std::vector<InputEvent>& out) {
  if (!mouseOn_ || pasting_) return;
  const CellPos cell = screenCellOf(terminalRow, terminalColumn, offset_);
  out.push_back(InputEvent{InputEvent::Kind::Pointer, 0, pointerReportFor(kind, cell, tracker_, motionReported_)});
}

std::optional<InputEvent> InputParser::decodedMouse(MouseEventKind kind, int terminalRow, int terminalColumn) {
  std::vector<InputEvent> out;
  pointer(kind, terminalRow, terminalColumn, out);
  if (out.empty()) return std::nullopt;
  return out.front();
}

}  // namespace gooibak
