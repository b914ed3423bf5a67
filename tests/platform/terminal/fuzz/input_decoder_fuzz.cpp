// libFuzzer target for the input decoder and the mouse mapping behind it.
//
// The input is a script for the decoder. Its first byte says whether the mouse is on and
// whether motion is reported; then each byte is a character curses handed back raw,
// except for these markers:
//   0xFF g        a pause of 4 * g milliseconds
//   0xFE          a key that curses decoded
//   0xFD k r c    a mouse report curses decoded: kind bits k, terminal row r, column c
//   0xFC e        the start of a mouse report curses left (e odd: X10, even: SGR)
//   0xFB m        the mouse switched (as the first byte)
//   0xFA          a mouse report curses could not read
// What must hold, whatever the script:
//   - keys are ASCII 1..127 or the special key; pointer reports come only while the
//     mouse is on and lie on the 80 x 25 screen;
//   - after a long enough pause a typed digit always comes through (nothing sticks);
//   - the same bytes inside a bracketed paste give no key at all;
//   - the same bytes as the parameters of one control sequence give no key at all, also
//     when its introducer comes long after its ESC and each byte half a second after the
//     one before, as over a slow link;
//   - the same bytes, less what ends a string, inside a string of each kind give no key
//     at all, however long, and the key after its end comes through.
// Run it with -max_len well above a terminal's longest replies (the corpus holds some).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/terminal/input_decoder.h"

namespace {

using namespace gooibak;
using namespace std::chrono_literals;

void check(bool condition) {
  if (!condition) std::abort();
}

struct Run {
  InputDecoder decoder;
  TimePoint now{};
  bool mouseOn = false;
  int keys = 0;

  void take(const std::optional<InputEvent>& event) {
    if (!event) return;
    if (event->kind == InputEvent::Kind::Key) {
      check(event->key == InputSink::KEY_SPECIAL || (event->key >= 1 && event->key <= 127));
      ++keys;
    } else {
      check(mouseOn);
      check(event->pointer.position.row >= 1 && event->pointer.position.row <= SCREEN_ROWS);
      check(event->pointer.position.column >= 1 && event->pointer.position.column <= SCREEN_COLUMNS);
    }
  }
  void setMouse(std::uint8_t flags) {
    mouseOn = (flags & 1) != 0;
    decoder.setMouse(mouseOn, (flags & 2) != 0);
  }
  void character(char32_t ch) {
    now += 1ms;
    take(decoder.character(ch, now));
  }
};

void script(Run& run, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    const auto next = [&]() -> std::uint8_t { return i + 1 < size ? data[++i] : 0; };
    switch (b) {
      case 0xFF: run.now += Milliseconds(4 * next()); break;
      case 0xFE: run.take(run.decoder.decodedKey(run.now)); break;
      case 0xFD: {
        const std::uint8_t kind = next();
        const int row = next(), column = next();
        const MouseEventKind k{(kind & 1) != 0, (kind & 2) != 0, (kind & 4) != 0};
        run.take(run.decoder.mouse(k, row, column, ScreenOffset{(kind >> 3) & 7, (kind >> 5) & 7}, run.now));
        break;
      }
      case 0xFC: run.decoder.mouseIntroducer((next() & 1) != 0 ? MouseEncoding::X10 : MouseEncoding::Sgr, run.now); break;
      case 0xFB: run.setMouse(next()); break;
      case 0xFA: run.decoder.mouseUnreadable(); break;
      default: run.character(b); break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  {
    Run run;
    run.setMouse(data[0]);
    script(run, data + 1, size - 1);
    run.now += InputDecoder::PASTE_PATIENCE + InputDecoder::SEQUENCE_PATIENCE;
    const int before = run.keys;
    run.character('5');
    check(run.keys == before + 1);
  }
  {
    // Inside a paste. Without ESC and the 8-bit CSI no end marker can come in it.
    Run run;
    for (const char32_t ch : U"\x1b[200~") run.character(ch);
    for (std::size_t i = 1; i < size; ++i) {
      if (data[i] != 0x1B && data[i] != 0x9B) run.character(data[i]);
    }
    check(run.keys == 0);
  }
  {
    // As the parameters of one control sequence (whose final byte has no meaning here).
    Run run;
    run.character(0x1B);
    run.character('[');
    for (std::size_t i = 1; i < size; ++i) run.character(0x30 + (data[i] & 0x0F));
    run.character('x');
    check(run.keys == 0);
    run.character('7');
    check(run.keys == 1);
  }
  {
    // The same over a slow link: the first byte sets the pause after ESC (up to ten
    // seconds) and whether every later byte comes half a second after the one before.
    constexpr auto SLOW_BYTE = 450ms;
    Run run;
    const Milliseconds afterEscape{40 * data[0]};
    const Milliseconds gap = (data[0] & 1) != 0 ? SLOW_BYTE : 0ms;
    run.character(0x1B);
    run.now += afterEscape;
    run.character('[');
    for (std::size_t i = 1; i < size; ++i) {
      run.now += gap;
      run.character(0x30 + (data[i] & 0x0F));
    }
    run.now += gap;
    run.character('x');
    check(run.keys == 0);
    run.character('7');
    check(run.keys == 1);
  }
  // DCS, OSC, SOS, PM and APC, each in its 7-bit form, ended by ST.
  for (const char32_t introducer : {U'P', U']', U'X', U'^', U'_'}) {
    Run run;
    run.character(0x1B);
    run.character(introducer);
    for (std::size_t i = 1; i < size; ++i) {
      const std::uint8_t b = data[i];
      const bool ends = b == 0x1B || b == 0x18 || b == 0x1A || b == 0x9C || (b == 0x07 && introducer == U']');
      if (!ends) run.character(b);
    }
    check(run.keys == 0);
    run.character(0x1B);
    run.character('\\');
    run.character('7');
    check(run.keys == 1);
  }
  return 0;
}
