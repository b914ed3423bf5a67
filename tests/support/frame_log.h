#pragma once
// A terminal that keeps every picture it was shown, with its moment on the fake clock.

#include <vector>

#include "platform/text_display.h"
#include "support/fake_host.h"

namespace gooibak::testing {

class FrameLog final : public TextDisplay {
 public:
  explicit FrameLog(const FakeClock& clock) : clock_(clock) {}
  struct Shot {
    long long at;  // milliseconds on the fake clock
    CellGrid grid;
    bool cursorVisible;
  };
  int videoMode() const override { return 3; }
  void present(const Frame& frame) override { shots.push_back({clock_.elapsedMs(), frame.grid, frame.cursorVisible}); }
  void setMouseReporting(MouseReporting) override {}
  void restore() override {}

  // The picture on show at a moment: the last one presented by then.
  const CellGrid* at(long long ms) const {
    const CellGrid* shown = nullptr;
    for (const Shot& s : shots) {
      if (s.at <= ms) shown = &s.grid;
    }
    return shown;
  }
  std::vector<Shot> shots;

 private:
  const FakeClock& clock_;
};

}  // namespace gooibak::testing
