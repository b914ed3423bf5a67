#pragma once
// Everything the game needs of the machine it runs on, behind small interfaces. The real
// host drives the terminal, the clock and the sound card; tests use a fake one.

#include <ostream>
#include <string_view>

#include "platform/audio_out.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/text_display.h"

namespace gooibak {

class Host {
 public:
  virtual ~Host() = default;
  virtual Clock& clock() = 0;
  virtual InputPump& input() = 0;
  virtual AudioOut& audio() = 0;
  // Standard output: the calibration line and the usage text.
  virtual std::ostream& out() = 0;
  // Writes why the program cannot start (the lines of failureLines) to standard error.
  virtual void reportFailure(std::string_view lines) = 0;
  // The text display (the terminal, the window, the page). Until openDisplay() has
  // succeeded it shows nothing.
  virtual TextDisplay& display() = 0;
  // Whether the display can report the mouse, found without taking it over.
  virtual bool displayReportsMouse() = 0;
  // Takes over the display for the game. False when there is none usable; the reason
  // has then been written to standard error.
  virtual bool openDisplay() = 0;
};

}  // namespace gooibak
