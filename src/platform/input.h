#pragma once
// The one place where the program waits: for input or for a moment on the clock.

#include <optional>
#include <string_view>

#include "platform/clock.h"
#include "platform/text/cell_grid.h"

namespace gooibak {

// A mouse report in 80 x 25 screen coordinates (1-based), wherever the screen stands.
struct PointerReport {
  CellPos position;
  bool pressed = false;   // the left button went down
  bool released = false;  // the left button came up
};

// The two switches a question's keys can flip, as they stand while it is asked.
struct Toggles {
  bool soundOn = true;
  bool fastDisplay = false;
  friend bool operator==(const Toggles&, const Toggles&) = default;
};

// Receives input in the order it was typed or clicked. Contract: only whole, meaningful
// input arrives: a key the player typed (never a piece of an escape sequence, a paste or
// a mouse report), and pointer reports only while the terminal was asked to report the
// mouse. Nothing arrives while the window is too small to show the game.
class InputSink {
 public:
  virtual ~InputSink() = default;
  // A typed character: its code (ASCII 1..127), or KEY_SPECIAL for a key without one.
  virtual void key(int code) = 0;
  virtual void pointer(const PointerReport& report) = 0;
  static constexpr int KEY_SPECIAL = -1;
};

// Where keys and mouse reports come from, and the only place the game waits: every
// pause and every wait for a key is a waitUntil. Back ends: the curses input, the SDL
// window (-w); in tests a script of keys and clicks at moments on a fake clock.
// Contract: waitUntil() returns after input has been handed to the sink, or at the
// deadline, never before either (a signal that needs no end, such as a resize, is dealt
// with inside). It uses no CPU while it waits. A terminating signal, the end of input or
// the terminal gone throw ProgramEnd, at once and whatever the terminal is doing with
// its output.
class InputPump {
 public:
  virtual ~InputPump() = default;
  // Where input goes from now on; none drops it.
  virtual void setSink(InputSink* sink) = 0;
  // Blocks, without polling, until input has been handed to the sink or the deadline
  // (when given) has passed.
  virtual void waitUntil(std::optional<TimePoint> deadline) = 0;
  // The keys the game takes while a question stands (a set as readKeyFrom's, lower
  // case), empty while none stands, and how the toggles stand; told before the wait that
  // the question begins. A page with keys of its own shows them; a keyboard needs no
  // telling, hence the no-op.
  virtual void setQuestionKeys(std::string_view keys, Toggles toggles) {
    static_cast<void>(keys);
    static_cast<void>(toggles);
  }
};

}  // namespace gooibak
