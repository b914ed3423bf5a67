#pragma once
// The real game played in memory on fakes, one scripted step at each wait for input, and
// what it showed then: the pictures the window tests compare a real window with, and the
// screenshots drawn while building.

#include <chrono>
#include <deque>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "game/options.h"
#include "game/startup.h"
#include "platform/frame_copy.h"
#include "platform/program_end.h"
#include "support/fake_host.h"
#include "support/parts_host.h"

namespace gooibak::testing {

// What the game gets at one wait for input: a key, or a click on a cell.
struct Step {
  char key = 0;
  std::optional<CellPos> click;
};

using Picture = FrameCopy;

// Feeds the steps and keeps the picture on show at each wait for input, and the title
// page (the picture of the one long pause). Out of steps, the input ends (status 129).
class ScriptPump final : public InputPump {
 public:
  static constexpr int END_OF_INPUT = 129;
  static constexpr std::chrono::seconds LONG_PAUSE{4};  // only the title page stands this long

  ScriptPump(FakeClock& clock, const FakeDisplay& terminal, std::vector<Step> steps)
      : clock_(clock), terminal_(terminal), steps_(steps.begin(), steps.end()) {}
  void setSink(InputSink* sink) override { sink_ = sink; }
  void waitUntil(std::optional<TimePoint> deadline) override {
    if (deadline) {
      if (*deadline - clock_.now() >= LONG_PAUSE && !title) title = shown();
      clock_.advanceTo(*deadline);
      return;
    }
    settled.push_back(shown());
    if (steps_.empty()) throw ProgramEnd{END_OF_INPUT};
    const Step step = steps_.front();
    steps_.pop_front();
    if (sink_ == nullptr) return;
    if (step.click) {
      sink_->pointer({*step.click, true, false});
      sink_->pointer({*step.click, false, true});
    } else {
      sink_->key(step.key);
    }
  }
  std::optional<Picture> title;
  std::vector<Picture> settled;

 private:
  Picture shown() const {
    return FrameCopy{terminal_.grid, terminal_.cursor, terminal_.cursorVisible, terminal_.pointer,
                     terminal_.pointerShape};
  }
  FakeClock& clock_;
  const FakeDisplay& terminal_;
  InputSink* sink_ = nullptr;
  std::deque<Step> steps_;
};

struct InMemory {
  std::optional<Picture> title;
  std::vector<Picture> settled;
  int status = -1;
};

// Plays the program with these options (a window's: it always has the mouse).
inline InMemory playInMemory(std::vector<const char*> args, std::vector<Step> steps) {
  FakeClock clock;
  FakeDisplay terminal;
  ScriptPump pump(clock, terminal, std::move(steps));
  RecordingAudio audio;
  std::ostringstream output;
  PartsHost host({.clock = clock, .input = pump, .audio = audio, .out = output, .terminal = terminal, .reportsMouse = true});
  args.insert(args.begin(), "gooibak");
  InMemory run;
  run.status = runGooibak(readCommandLine(static_cast<int>(args.size()), args.data()), host);
  run.title = pump.title;
  run.settled = pump.settled;
  return run;
}

}  // namespace gooibak::testing
