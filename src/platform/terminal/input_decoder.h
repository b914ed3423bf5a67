#pragma once
// Turns what curses hands back into whole, meaningful input: keys, and mouse reports while
// the mouse is on. Curses decodes the keys and mouse reports that the terminal's
// description holds; everything else comes back one character at a time. Here those
// characters are recognised as the shapes terminals send (CSI with parameter,
// intermediate and final bytes; SS3; OSC, DCS, SOS, PM and APC strings of any length up
// to their terminator; ESC plus one character for Alt; bracketed paste) and dropped
// whole, also over a slow link: `[`, `]`, `O`, `P` and `_` after a lone ESC begin a
// sequence however late they come (none of them is a key of the game's), and the rest of
// a sequence begun may come up to a second behind the part before it. Pure: no curses
// calls, nothing kept of a string but where it stands, the time comes in with each
// character.

#include <cstdint>
#include <optional>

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

class InputDecoder {
 public:
  // How long after a lone ESC a character is Alt with it rather than a key of its own.
  static constexpr Milliseconds ALT_PATIENCE{400};
  // How long a sequence begun may wait for its next character: longer than a link that
  // sends a byte every half second takes, shorter than a player waits for a key to count.
  static constexpr Milliseconds SEQUENCE_PATIENCE{1000};
  // How long a pasted text may wait for its next part.
  static constexpr Milliseconds PASTE_PATIENCE{1000};

  // Mouse reports count only while they are switched on; motion tells drags from presses.
  void setMouse(bool on, bool motionReported);

  // A character that curses handed back undecoded.
  std::optional<InputEvent> character(char32_t ch, TimePoint at);
  // A key that curses decoded itself (a function or cursor key): it has no character.
  std::optional<InputEvent> decodedKey(TimePoint at);
  // A mouse report that curses decoded, at a terminal cell (0-based).
  std::optional<InputEvent> mouse(MouseEventKind kind, int terminalRow, int terminalColumn, ScreenOffset offset,
                                  TimePoint at);

  // Curses had a mouse report that it could not hand on (a lost release, mostly): the
  // button's state is unknown, so it counts as up.
  void mouseUnreadable();
  // Curses took the start of a mouse report that it was not asked to read (the mouse is
  // off) as a key of its own: the rest follows raw and belongs to it.
  void mouseIntroducer(MouseEncoding encoding, TimePoint at);

  // Whether the decoder is inside a sequence or a paste (for tests and the fuzzer).
  bool idle() const { return state_ == State::Ground && !pasting_; }

 private:
  // A string ends at ST (ESC \\ or its 8-bit form), an OSC also at BEL, and any string
  // at CAN or SUB, which cancel it, or at ESC and another character, which begin anew.
  // However long it is, nothing in it is a key.
  enum class State { Ground, Escape, Csi, Ss3, String, StringEscape, X10Mouse };

  // `next` is the character about to be read; 0 for anything else.
  void forgetStale(TimePoint at, char32_t next = 0);
  std::optional<InputEvent> ground(char32_t ch);
  void escape(char32_t ch);
  void controlSequence(char32_t ch);
  void string(char32_t ch);
  bool startsFromC1(char32_t ch);
  void finishControlSequence(char32_t final);

  State state_ = State::Ground;
  bool pasting_ = false;
  bool mouseOn_ = false;
  bool motionReported_ = false;
  TimePoint lastAt_{};
  // Of the control sequence being read: enough of its parameters to know a paste marker
  // or an X10 mouse report.
  char params_[8] = {};
  int paramLength_ = 0;
  bool intermediates_ = false;
  bool osc_ = false;  // the string being read is an OSC
  int x10Left_ = 0;
  PointerTracker tracker_;
};

}  // namespace gooibak
