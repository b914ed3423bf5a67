#pragma once
// The host of a real run in a window of its own: the SDL module's window as screen and
// input, the steady clock, the module's sound.

#include <signal.h>

#include <memory>

#include "game/sdl_module_host.h"
#include "platform/host.h"
#include "platform/process/stderr_owner.h"

namespace gooibak {

class WindowHost final : public Host {
 public:
  // The signals are taken over before the module is loaded or any thread starts.
  WindowHost();
  // The window first: closing the sound may wait a moment for a stalled device.
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  Clock& clock() override { return clock_; }
  InputPump& input() override { return *window_; }
  AudioOut& audio() override { return *audio_; }
  std::ostream& out() override;
  void reportFailure(std::string_view lines) override;
  TextDisplay& display() override { return *window_; }
  // A window always has the mouse.
  bool displayReportsMouse() override { return true; }
  bool openDisplay() override;
  bool soundStalled() const { return audio_->stalled(); }

 private:
  std::shared_ptr<StderrOwner> stderrOwner_;
  sigset_t waitMask_;
  SdlModule sdl_;  // its back ends none without the module
  SteadyClock clock_;
  std::unique_ptr<ModuleWindow> window_;
  std::unique_ptr<ModuleAudio> audio_;
};

}  // namespace gooibak
