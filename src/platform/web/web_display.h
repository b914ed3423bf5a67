#pragma once
// The web page as the game's terminal and input: the text screen rasterised into the
// page's canvas, keys, mouse, touch and the on-screen keys from the page's events.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/frame_copy.h"
#include "platform/input.h"
#include "platform/narrator.h"
#include "platform/raster/text_raster.h"
#include "platform/text_display.h"
#include "platform/web/web_clock.h"

namespace gooibak {

class WebDisplay final : public TextDisplay, public InputPump {
 public:
  // The narrator hears what the screen shows, for the page's live region.
  WebDisplay(WebClock& clock, Narrator& narrator) : clock_(clock), narrator_(narrator) {}

  int videoMode() const override { return COLOUR_TEXT_MODE; }
  // Draws only the cells that changed; blinking is the page's from then on. What the
  // screen says goes to the page's screen reader. The pointer is left out where the page
  // has no mouse to show it for.
  void present(const Frame& frame) override;
  void setMouseReporting(MouseReporting reporting) override { reporting_ = reporting; }
  void restore() override;

  void setSink(InputSink* sink) override { sink_ = sink; }
  // Yields to the browser; the page wakes it on input or at the deadline.
  void waitUntil(std::optional<TimePoint> deadline) override;
  // The page offers the question's keys, and reads the board out from its next picture.
  void setQuestionKeys(std::string_view keys, Toggles toggles) override;

  // The screen is shown from open() on; until then present() shows nothing.
  void open() { open_ = true; }

 private:
  using Picture = std::array<std::uint8_t, RASTER_BYTES>;

  // Hands every input that has arrived to the sink; false when none meant anything.
  bool deliverArrived();
  void speak(const Frame& frame);

  WebClock& clock_;
  bool open_ = false;
  InputSink* sink_ = nullptr;
  MouseReporting reporting_ = MouseReporting::Off;
  std::optional<FrameCopy> shown_;
  Picture blinkOn_{};
  Picture blinkOff_{};
  bool blinkOffDrawn_ = false;  // blinkOff_ shows the last frame presented
  std::vector<int> changed_;  // the blocks handed to the page, four numbers each
  std::vector<int> blinking_;
  Narrator& narrator_;
  bool asked_ = false;  // a question began since the last picture
};

}  // namespace gooibak
