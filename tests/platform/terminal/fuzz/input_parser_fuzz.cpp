// libFuzzer target for the input parser and the mouse mapping behind it.
//
// The input is a script of the terminal's bytes. Its first byte sets the mouse (bit 0 on,
// bit 1 motion reported) and the character set (bit 2: a byte a character, else UTF-8);
// then each byte is a byte the terminal sent, in the current piece, except for these:
//   0xFF g        the piece ends, and the next comes after 4 * g milliseconds
//   0xFE          the piece ends, and the next comes a millisecond later
//   0xFD b        the byte b itself
// What must hold, whatever the script:
//   - keys are ASCII 1..127 or the special key; pointer reports come only while the
//     mouse is on and lie on the 80 x 25 screen;
//   - while the bytes come in time, how they are split into pieces changes nothing;
//   - after a long enough pause a typed digit always comes through (nothing sticks);
//   - the same bytes inside a bracketed paste give no key at all;
//   - the same bytes as the parameters of one control sequence give no key at all, also
//     when its introducer comes long after its ESC and each byte half a second after the
//     one before, as over a slow link; and when it is cut by more than the patience, a
//     digit typed then counts and its rest, coming as one piece, gives no key;
//   - the same bytes, less what ends a string, inside a string of each kind give no key
//     at all, however long, and the key after its end comes through.
// Run it with -max_len well above a terminal's longest replies (the corpus holds some).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/input_parser.h"

namespace {

using namespace gooibak;
using namespace std::chrono_literals;

void check(bool condition) {
  if (!condition) std::abort();
}

bool sameEvents(const std::vector<InputEvent>& a, const std::vector<InputEvent>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].key != b[i].key || a[i].pointer.position != b[i].pointer.position ||
        a[i].pointer.pressed != b[i].pointer.pressed || a[i].pointer.released != b[i].pointer.released) {
      return false;
    }
  }
  return true;
}

// A key lookup of the kind a description gives: the cursor keys and a few function keys.
bool namedKey(std::string_view s) {
  return s == "\x1b[A" || s == "\x1bOA" || s == "\x1bOP" || s == "\x1b[15~" || s == "\x1b[1;5A";
}

struct Run {
  InputParser parser{namedKey};
  TimePoint now{};
  bool mouseOn = false;
  int keys = 0;
  std::vector<InputEvent> events;

  void setUp(std::uint8_t flags) {
    mouseOn = (flags & 1) != 0;
    parser.setMouse(mouseOn, (flags & 2) != 0);
    parser.setUtf8((flags & 4) == 0);
    parser.setScreenOffset(ScreenOffset{(flags >> 3) & 3, (flags >> 5) & 7});
  }
  void piece(const std::string& bytes, Milliseconds after = 1ms) {
    now += after;
    const std::size_t before = events.size();
    parser.feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), now, events);
    for (std::size_t i = before; i < events.size(); ++i) {
      const InputEvent& event = events[i];
      if (event.kind == InputEvent::Kind::Key) {
        check(event.key == InputSink::KEY_SPECIAL || (event.key >= 1 && event.key <= 127));
        ++keys;
      } else {
        check(mouseOn);
        check(event.pointer.position.row >= 1 && event.pointer.position.row <= SCREEN_ROWS);
        check(event.pointer.position.column >= 1 && event.pointer.position.column <= SCREEN_COLUMNS);
      }
    }
  }
  void eachByte(const std::string& bytes, Milliseconds gap = 1ms) {
    for (const char b : bytes) piece(std::string(1, b), gap);
  }
};

// Plays the script; returns whether any of its pauses was longer than a millisecond.
bool script(Run& run, const std::uint8_t* data, std::size_t size, std::string* flat) {
  bool paused = false;
  std::string current;
  Milliseconds after = 1ms;
  const auto flush = [&](Milliseconds next) {
    if (!current.empty()) run.piece(current, after);
    current.clear();
    after = next;
  };
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    const auto next = [&]() -> std::uint8_t { return i + 1 < size ? data[++i] : 0; };
    switch (b) {
      case 0xFF: {
        const Milliseconds pause{4 * next()};
        paused = paused || pause > 1ms;
        flush(pause);
        break;
      }
      case 0xFE: flush(1ms); break;
      case 0xFD: {
        const char literal = static_cast<char>(next());
        current += literal;
        if (flat != nullptr) *flat += literal;
        break;
      }
      default:
        current += static_cast<char>(b);
        if (flat != nullptr) *flat += static_cast<char>(b);
        break;
    }
  }
  flush(1ms);
  return paused;
}

// The script's data bytes less those that `drop` says end what they are put into.
template <typename Drop>
std::string without(const std::uint8_t* data, std::size_t size, Drop drop) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) {
    if (!drop(data[i])) bytes += static_cast<char>(data[i]);
  }
  return bytes;
}

std::string asParameters(const std::uint8_t* data, std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>(0x30 + (data[i] & 0x0F));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t* body = data + 1;
  const std::size_t length = size - 1;
  {
    Run run;
    run.setUp(data[0]);
    std::string flat;
    const bool paused = script(run, body, length, &flat);
    const std::vector<InputEvent> played = run.events;
    run.piece("5", InputParser::PASTE_PATIENCE + InputParser::SEQUENCE_PATIENCE);
    check(!run.events.empty() && run.events.back().kind == InputEvent::Kind::Key && run.events.back().key == '5');
    if (!paused) {
      // The same bytes a byte a piece, and all in one piece.
      for (const bool whole : {false, true}) {
        Run again;
        again.setUp(data[0]);
        whole ? again.piece(flat) : again.eachByte(flat);
        check(sameEvents(played, again.events));
      }
    }
  }
  {
    // Inside a paste. Without ESC and the 8-bit CSI (raw, or as UTF-8 begins it) no end
    // marker can come in it.
    Run run;
    run.piece("\x1b[200~");
    run.eachByte(without(body, length, [](std::uint8_t b) { return b == 0x1B || b == 0x9B || b == 0xC2; }));
    check(run.keys == 0);
  }
  {
    // As the parameters of one control sequence (whose final byte has no meaning here).
    Run run;
    run.eachByte("\x1b[" + asParameters(body, length) + "x");
    check(run.keys == 0);
    run.piece("7");
    check(run.keys == 1);
  }
  {
    // The same over a slow link: the first byte sets the pause after ESC (up to ten
    // seconds) and whether every later byte comes half a second after the one before.
    constexpr auto SLOW_BYTE = 450ms;
    Run run;
    const Milliseconds afterEscape{40 * data[0]};
    const Milliseconds gap = (data[0] & 1) != 0 ? SLOW_BYTE : 0ms;
    run.piece("\x1b");
    run.piece("[", afterEscape);
    run.eachByte(asParameters(body, length) + "x", gap);
    check(run.keys == 0);
    run.piece("7");
    check(run.keys == 1);
  }
  {
    // Cut by more than the patience: the digit typed then counts, and the rest, when it
    // comes in one piece, does not.
    const std::string parameters = asParameters(body, length);
    const std::size_t cut = data[0] % (parameters.size() + 1);
    Run run;
    run.piece("\x1b[" + parameters.substr(0, cut));
    run.piece("5", InputParser::SEQUENCE_PATIENCE + 1ms);
    check(run.keys == 1);
    run.piece(parameters.substr(cut) + "R", 10ms);
    check(run.keys == (parameters.size() == cut ? 2 : 1));  // a final byte alone is typed
    run.piece("6");
    check(!run.events.empty() && run.events.back().key == '6');
  }
  // DCS, OSC, SOS, PM and APC, each in its 7-bit form, ended by ST.
  for (const char introducer : {'P', ']', 'X', '^', '_'}) {
    Run run;
    run.piece(std::string("\x1b") + introducer);
    run.eachByte(without(body, length, [&](std::uint8_t b) {
      return b == 0x1B || b == 0x18 || b == 0x1A || b == 0x9C || b == 0xC2 || (b == 0x07 && introducer == ']');
    }));
    check(run.keys == 0);
    run.piece("\x1b\\");
    run.piece("7");
    check(run.keys == 1);
  }
  return 0;
}
