#pragma once
// A whole machine in memory: a terminal that keeps what it was shown, a clock that moves
// only when the program waits, scripted input and a speaker that records its calls.

#include <deque>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/program_end.h"

namespace gooibak::testing {

class FakeClock final : public Clock {
 public:
  TimePoint now() const override { return now_; }
  void advanceTo(TimePoint t) {
    if (t > now_) now_ = t;
  }
  // Milliseconds since the fake machine started.
  long long elapsedMs() const { return std::chrono::duration_cast<Milliseconds>(now_ - TimePoint{}).count(); }

 private:
  TimePoint now_{};
};

class FakeDisplay final : public TextDisplay {
 public:
  int videoMode() const override { return mode; }
  void present(const Frame& frame) override {
    ++presents;
    grid = frame.grid;
    cursor = frame.cursor;
    cursorVisible = frame.cursorVisible;
    pointer = frame.pointer;
    pointerShape = frame.pointerShape;
  }
  void setMouseReporting(MouseReporting r) override { reporting.push_back(r); }
  void restore() override { ++restores; }

  int mode = 3;
  bool mouse = false;  // whether the host reports that the terminal has a mouse
  // What the terminal last showed.
  int presents = 0;
  CellGrid grid;
  CellPos cursor;
  bool cursorVisible = false;
  std::optional<CellPos> pointer;
  PointerShape pointerShape;
  std::vector<MouseReporting> reporting;
  int restores = 0;
};

// Input that arrives at given moments; when the script runs out while the program waits
// for input, the input ends, as when the terminal goes away. A wait hands on everything
// that has arrived by the moment it ends, as the real terminal's wait reads all that came.
class FakePump final : public InputPump {
 public:
  explicit FakePump(FakeClock& clock) : clock_(clock) {}

  void setSink(InputSink* sink) override { sink_ = sink; }

  void waitUntil(std::optional<TimePoint> deadline) override {
    ++waits;
    if (end_ && (!deadline || end_->first <= *deadline) && (events_.empty() || end_->first < events_.front().at)) {
      clock_.advanceTo(end_->first);
      throw ProgramEnd{end_->second};
    }
    if (!events_.empty() && (!deadline || events_.front().at <= *deadline)) {
      clock_.advanceTo(events_.front().at);
      while (!events_.empty() && events_.front().at <= clock_.now()) {
        const Event e = events_.front();
        events_.pop_front();
        if (sink_ == nullptr) continue;
        if (e.pointer) {
          sink_->pointer(*e.pointer);
        } else {
          sink_->key(e.key);
        }
      }
      return;
    }
    if (!deadline) throw ProgramEnd{129};
    clock_.advanceTo(*deadline);
  }

  // Keys typed ahead: they arrive as soon as the program next waits.
  void type(std::string_view keys) {
    for (const char c : keys) events_.push_back({clock_.now(), static_cast<unsigned char>(c), std::nullopt});
  }
  void typeAt(TimePoint at, int key) { events_.push_back({at, key, std::nullopt}); }
  void pointerAt(TimePoint at, PointerReport report) { events_.push_back({at, 0, report}); }
  // A press and release of the left button on a text cell, arriving at the next wait.
  void click(int row, int column) {
    events_.push_back({clock_.now(), 0, PointerReport{{row, column}, true, false}});
    events_.push_back({clock_.now(), 0, PointerReport{{row, column}, false, true}});
  }
  bool scriptDone() const { return events_.empty(); }

  void setQuestionKeys(std::string_view keys, Toggles toggles) override {
    questions.push_back({clock_.now(), std::string(keys), waits, toggles});
  }
  // Every change of the question's keys, with its moment, the waits before it and the
  // toggles as they stood: an empty set when one ended.
  struct Question {
    TimePoint at;
    std::string keys;
    int waitsBefore = 0;
    Toggles toggles;
    friend bool operator==(const Question&, const Question&) = default;
  };
  std::vector<Question> questions;
  // The program is told to end at that moment, as a terminating signal would.
  void endAt(TimePoint at, int status) { end_.emplace(at, status); }

  int waits = 0;

 private:
  struct Event {
    TimePoint at;
    int key;
    std::optional<PointerReport> pointer;
  };
  FakeClock& clock_;
  InputSink* sink_ = nullptr;
  std::deque<Event> events_;
  std::optional<std::pair<TimePoint, int>> end_;
};

// Every call of the speaker's back end, with its moment.
class RecordingAudio final : public AudioOut {
 public:
  struct Call {
    enum Kind { Prepare, Tone, Silence, Close } kind;
    double hertz;
    TimePoint at;
  };
  void prepare() override { calls.push_back({Call::Prepare, 0.0, {}}); }
  void setTone(double hertz, TimePoint at) override { calls.push_back({Call::Tone, hertz, at}); }
  void silence(TimePoint at) override { calls.push_back({Call::Silence, 0.0, at}); }
  void close() override { calls.push_back({Call::Close, 0.0, {}}); }
  std::vector<Call> calls;
};

class FakeHost final : public Host {
 public:
  Clock& clock() override { return clockImpl; }
  InputPump& input() override { return pump; }
  AudioOut& audio() override { return audioImpl; }
  std::ostream& out() override { return output; }
  void reportFailure(std::string_view lines) override { errors << lines; }
  TextDisplay& display() override { return displayImpl; }
  bool displayReportsMouse() override { return displayImpl.mouse; }
  bool openDisplay() override {
    ++opens;
    return terminalUsable;
  }

  FakeClock clockImpl;
  FakePump pump{clockImpl};
  RecordingAudio audioImpl;
  std::ostringstream output;
  std::ostringstream errors;
  FakeDisplay displayImpl;
  bool terminalUsable = true;
  int opens = 0;
};

}  // namespace gooibak::testing
