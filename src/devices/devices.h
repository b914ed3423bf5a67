#pragma once
// The devices of the game (pauses, speaker, mouse, keyboard and cursor) and their state.

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "devices/column_pick_area.h"
#include "devices/mouse_driver.h"
#include "devices/settings.h"
#include "platform/host.h"
#include "platform/text_screen.h"

namespace gooibak {

struct DeviceState {
  // Calibrated pause units per millisecond; pauses run on the clock, so it is kept only for
  // the printed calibration line.
  std::int16_t delayUnit = 0;
  std::uint16_t savedCursorShape = 0;    // the shape showCursor gives back
  MouseState mouseState;                 // the mouse driver's last answer
  ColumnPickArea pickArea;               // where a click picks a column, from setUpMouse
  std::optional<TimePoint> timeline;     // where the last pause or tone ended
};

class Devices final : public InputSink {
 public:
  Devices(Settings& settings, TextScreen& screen, Host& host);
  ~Devices() override;
  Devices(const Devices&) = delete;
  Devices& operator=(const Devices&) = delete;

  // Brings the screen up to date, then waits for input or the deadline.
  void waitUntil(std::optional<TimePoint> deadline);
  bool keyWaiting() const { return !keys_.empty(); }
  // The oldest key typed and not yet read, taken or left waiting; only when keyWaiting().
  int takeKey();
  int nextKey() const { return keys_.front(); }

  // The keys of the question that stands while it lives, told to the input pump; the one
  // before it stands again at its end.
  class Question {
   public:
    Question(Devices& devices, std::string_view keys);
    ~Question();
    Question(const Question&) = delete;
    Question& operator=(const Question&) = delete;

   private:
    Devices& devices_;
    std::string_view before_;
  };

  void key(int code) override;
  void pointer(const PointerReport& report) override;

  Settings& settings;
  TextScreen& screen;
  Host& host;
  DeviceState state;
  MouseDriver mouse;

 private:
  void setQuestionKeys(std::string_view keys);

  std::deque<int> keys_;
  std::string_view questionKeys_;
};

}  // namespace gooibak
