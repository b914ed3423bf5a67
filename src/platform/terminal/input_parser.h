#pragma once
// The one reader of the terminal's input bytes: turns them, piece by piece as they are
// read, into whole keys and mouse reports, and drops everything else a terminal sends.
//
// Recognised whole and dropped: CSI with parameter, intermediate and final bytes; SS3;
// OSC, DCS, SOS, PM and APC strings of any length up to their terminator; ESC plus one
// character for Alt; bracketed paste, with all it holds. Mouse reports (SGR and X10) become
// pointer reports while the mouse is on. A sequence that the terminal's description names
// as a key (a function or cursor key) is one key without a character; so are the Linux
// console's function keys (ESC [ [ and a letter), which no letter of theirs may escape as a
// key of the game's, and a key that ends where no sequence would (rxvt's shifted keys, in $).
//
// Over a slow link: `[`, `]`, `O`, `P` and `_` after a lone ESC begin a sequence however
// late they come (none of them is a key of the game's), and the rest of a sequence begun
// may come up to a second behind the byte before it. Later than that the sequence is
// given up: what came of it is dropped, and a key typed after it counts. Should its rest
// come after all, it is dropped too when it comes as one piece of more than one byte that
// reads as such a rest; a single byte is taken as typed.
//
// Pure and never waiting: the time comes in with each piece, nothing of a string is kept
// but where it stands.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/pointer_map.h"

namespace gooibak {

struct InputEvent {
  enum class Kind { Key, Pointer };
  Kind kind = Kind::Key;
  int key = 0;  // ASCII 1..127 or InputSink::KEY_SPECIAL
  PointerReport pointer{};
};

class InputParser {
 public:
  // Whether a whole escape sequence (in its 7-bit form, from ESC on) is a key of the
  // terminal's: the terminal's description knows its keys.
  using KeyLookup = std::function<bool(std::string_view sequence)>;

  // How long after a lone ESC a character is Alt with it rather than a key of its own.
  static constexpr Milliseconds ALT_PATIENCE{400};
  // How long a sequence begun may wait for its next byte: longer than a link that sends a
  // byte every half second takes, shorter than a player waits for a key to count.
  static constexpr Milliseconds SEQUENCE_PATIENCE{1000};
  // How long a pasted text may wait for its next part.
  static constexpr Milliseconds PASTE_PATIENCE{1000};

  explicit InputParser(KeyLookup isKey = {}) : isKey_(std::move(isKey)) {}

  // Whether the terminal sends UTF-8; otherwise every byte is a character of its own.
  void setUtf8(bool utf8) { utf8_ = utf8; }
  // Mouse reports count only while they are switched on; motion tells drags from presses.
  void setMouse(bool on, bool motionReported);
  // Where the 80 x 25 screen stands in the terminal, for the mouse reports' cells.
  void setScreenOffset(ScreenOffset offset) { offset_ = offset; }

  // One piece of input as one read brought it, at the moment it was read; what it
  // completes is appended to `out`, in order.
  void feed(std::span<const std::uint8_t> piece, TimePoint at, std::vector<InputEvent>& out);

  // A mouse event that came decoded from elsewhere (the console's mouse server), at a
  // terminal cell (0-based). Nothing while the mouse is off or a paste is read.
  std::optional<InputEvent> decodedMouse(MouseEventKind kind, int terminalRow, int terminalColumn);
  // A mouse event was lost on the way: the button's state is unknown, so it counts as up.
  void mouseUnreadable() { tracker_ = PointerTracker{}; }

  // Whether the parser is between sequences and outside a paste (for tests and the fuzzer).
  bool idle() const { return state_ == State::Ground && !pasting_ && utf8Left_ == 0; }

 private:
  // A string ends at ST (ESC \\ or its 8-bit form), an OSC also at BEL, and any string
  // at CAN or SUB, which cancel it, or at ESC and another character, which begin anew.
  enum class State { Ground, Escape, Csi, Ss3, String, StringEscape, X10Mouse };
  // What a sequence given up was, for its rest should it come.
  enum class Cut { None, Control, String, X10Mouse };

  void startPiece(std::span<const std::uint8_t> piece, TimePoint at);
  void giveUp();
  void byte(std::uint8_t b, std::vector<InputEvent>& out);
  void character(char32_t ch, std::vector<InputEvent>& out);
  void ground(char32_t ch, std::vector<InputEvent>& out);
  bool startsFromC1(char32_t ch);
  void escape(char32_t ch);
  void controlSequence(char32_t ch, std::vector<InputEvent>& out);
  void finishControlSequence(char32_t final, std::vector<InputEvent>& out);
  void string(char32_t ch);
  void x10Byte(std::uint8_t b, std::vector<InputEvent>& out);
  void keep(char32_t ch);  // into the sequence's text
  void pointer(MouseEventKind kind, int terminalRow, int terminalColumn, std::vector<InputEvent>& out);

  KeyLookup isKey_;
  bool utf8_ = true;
  bool mouseOn_ = false;
  bool motionReported_ = false;
  ScreenOffset offset_{};

  State state_ = State::Ground;
  bool pasting_ = false;
  Cut cut_ = Cut::None;
  bool tail_ = false;  // the sequence being read is the rest of one given up
  TimePoint lastAt_{};

  // A UTF-8 character being read.
  char32_t utf8Char_ = 0;
  int utf8Left_ = 0;

  // Of the sequence being read: its text from ESC on, as far as a key's or a mouse
  // report's can reach; longer ones are neither.
  static constexpr std::size_t TEXT_ROOM = 32;
  char text_[TEXT_ROOM] = {};
  std::size_t textLength_ = 0;
  bool overlong_ = false;
  bool intermediates_ = false;
  bool consoleKey_ = false;  // ESC [ [ came: one letter ends it
  bool osc_ = false;  // the string being read is an OSC
  int x10Left_ = 0;
  std::uint8_t x10Bytes_[3] = {};
  PointerTracker tracker_;
};

}  // namespace gooibak
