#include "platform/web/web_display.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <string>

#include "platform/web/web_page.h"

namespace gooibak {
namespace {

enum InputKind { NO_INPUT = 0, KEY_INPUT = 1, POINTER_INPUT = 2 };
enum InputField { KEY_CODE = 0, ROW = 1, COLUMN = 2, PRESSED = 3, RELEASED = 4, FIELD_COUNT = 5 };

// The blocks as the page takes them: row, column, rows, columns, one after the other.
void flatten(const std::vector<CellRect>& blocks, std::vector<int>& numbers) {
  numbers.clear();
  for (const CellRect& b : blocks) numbers.insert(numbers.end(), {b.row, b.column, b.rows, b.columns});
}

std::chrono::steady_clock::duration pageTime(double ms) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace

void WebDisplay::present(const Frame& game) {
  if (!open_) return;
  speak(game);
  const Frame frame{game.grid, game.cursor, game.cursorVisible,
                    gooibak_page_pointer_shown() != 0 ? game.pointer : std::nullopt, game.pointerShape};
  if (shown_ && FrameCopy::of(frame) == *shown_) return;
  const std::vector<CellRect> changed =
      shown_ ? changedCells(shown_->frame(), frame) : std::vector<CellRect>{{1, 1, SCREEN_ROWS, SCREEN_COLUMNS}};
  shown_ = FrameCopy::of(frame);
  for (const CellRect& block : changed) rasteriseCells(frame, block, true, RasterPixels{blinkOn_});
  // The second phase only while something blinks, so that either can be shown at any
  // moment then: drawn whole when blinking begins, block by block while it lasts.
  const std::vector<CellRect> blinking = blinkingCells(frame);
  if (blinking.empty()) {
    blinkOffDrawn_ = false;
  } else if (blinkOffDrawn_) {
    for (const CellRect& block : changed) rasteriseCells(frame, block, false, RasterPixels{blinkOff_});
  } else {
    rasterise(frame, false, RasterPixels{blinkOff_});
    blinkOffDrawn_ = true;
  }
  flatten(changed, changed_);
  flatten(blinking, blinking_);
  gooibak_page_show(blinkOn_.data(), blinkOff_.data(), blinking.empty() ? 0 : 1, changed_.data(),
                    static_cast<int>(changed.size()), blinking_.data(), static_cast<int>(blinking.size()));
}

void WebDisplay::setQuestionKeys(std::string_view keys, Toggles toggles) {
  narrator_.asked(keys, toggles);
  asked_ = asked_ || !keys.empty();
  const std::string text(keys);
  gooibak_page_question(text.c_str(), toggles.soundOn ? 1 : 0, toggles.fastDisplay ? 1 : 0);
}

void WebDisplay::speak(const Frame& frame) {
  for (const Spoken& s : narrator_.shown(frame)) gooibak_page_say(s.dutch.c_str(), s.english.c_str());
  if (!asked_) return;
  asked_ = false;
  std::string lines;
  for (const Spoken& column : narrator_.board()) lines += column.dutch + "\t" + column.english + "\n";
  gooibak_page_board(lines.c_str());
}

void WebDisplay::restore() {
  if (!open_) return;
  open_ = false;
  shown_.reset();
  blinkOffDrawn_ = false;
  gooibak_page_question("", 0, 0);
  gooibak_page_close_screen();
}

void WebDisplay::waitUntil(std::optional<TimePoint> deadline) {
  // The first look is at the clock as the program sees it (it may hold at a deadline that
  // this one already equals); after a sleep, at the page's clock.
  for (bool first = true;; first = false) {
    if (deliverArrived()) {
      clock_.holdAt(pageClockNow());
      return;
    }
    if (deadline && (first ? clock_.now() : pageClockNow()) >= *deadline) {
      clock_.holdAt(*deadline);
      return;
    }
    gooibak_page_wait(deadline ? pageMilliseconds(*deadline) : -1.0);
  }
}

bool WebDisplay::deliverArrived() {
  bool delivered = false;
  int fields[FIELD_COUNT] = {};
  while (const int kind = gooibak_page_next_input(fields)) {
    if (sink_ == nullptr) continue;
    if (kind == KEY_INPUT) {
      sink_->key(fields[KEY_CODE]);
      delivered = true;
      continue;
    }
    const PointerReport report{{fields[ROW], fields[COLUMN]}, fields[PRESSED] != 0, fields[RELEASED] != 0};
    const bool move = !report.pressed && !report.released;
    if (reporting_ == MouseReporting::Off || (move && reporting_ != MouseReporting::Motion)) continue;
    sink_->pointer(report);
    delivered = true;
  }
  return delivered;
}

}  // namespace gooibak

// The page asks these while it blinks the screen: the phase at a moment of its clock, and
// the next moment the phase switches.
extern "C" EMSCRIPTEN_KEEPALIVE int gooibak_blink_on(double ms) { return gooibak::blinkPhaseAt(gooibak::pageTime(ms)) ? 1 : 0; }

extern "C" EMSCRIPTEN_KEEPALIVE double gooibak_next_blink_switch(double ms) {
  const auto next = gooibak::nextBlinkSwitchAfter(gooibak::pageTime(ms));
  return std::chrono::duration<double, std::milli>(next).count();
}
