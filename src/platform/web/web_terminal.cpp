#include "platform/web/web_terminal.h"

#include <emscripten/emscripten.h>

#include <chrono>

#include "platform/web/web_page.h"

namespace gooibak {
namespace {

enum InputKind { NO_INPUT = 0, KEY_INPUT = 1, POINTER_INPUT = 2 };
enum InputField { KEY_CODE = 0, ROW = 1, COLUMN = 2, PRESSED = 3, RELEASED = 4, FIELD_COUNT = 5 };

std::chrono::steady_clock::duration pageTime(double ms) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace

void WebTerminal::present(const Frame& frame) {
  if (!open_) return;
  FrameCopy next = FrameCopy::of(frame);
  if (shown_ && *shown_ == next) return;
  shown_ = next;
  rasterise(frame, true, RasterPixels{blinkOn_});
  const bool blinks = frameBlinks(frame);
  if (blinks) rasterise(frame, false, RasterPixels{blinkOff_});
  gooibak_page_show(blinkOn_.data(), blinkOff_.data(), blinks ? 1 : 0);
}

void WebTerminal::restore() {
  if (!open_) return;
  open_ = false;
  shown_.reset();
  gooibak_page_close_screen();
}

void WebTerminal::waitUntil(std::optional<TimePoint> deadline) {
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

bool WebTerminal::deliverArrived() {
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
