#pragma once
// A host put together from parts the test owns: its own clock, input, speaker, terminal
// and standard output (and error), so a test that needs one special part keeps the rest plain. The
// host only lends the parts out; they must outlive it. The terminal always opens.

#include <ostream>

#include "platform/host.h"

namespace gooibak::testing {

class PartsHost final : public Host {
 public:
  struct Parts {
    Clock& clock;
    InputPump& input;
    AudioOut& audio;
    std::ostream& out;
    TextDisplay& terminal;
    bool reportsMouse;
    std::ostream* err = nullptr;  // standard error; none: what goes there is dropped
  };

  explicit PartsHost(const Parts& parts) : parts_(parts) {}

  Clock& clock() override { return parts_.clock; }
  InputPump& input() override { return parts_.input; }
  AudioOut& audio() override { return parts_.audio; }
  std::ostream& out() override { return parts_.out; }
  void reportFailure(std::string_view lines) override {
    if (parts_.err != nullptr) *parts_.err << lines;
  }
  TextDisplay& display() override { return parts_.terminal; }
  bool displayReportsMouse() override { return parts_.reportsMouse; }
  bool openDisplay() override { return true; }

 private:
  Parts parts_;
};

}  // namespace gooibak::testing
