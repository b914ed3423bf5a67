#pragma once
// The host of a real run in a window of its own: the SDL window as screen and input, the
// steady clock, SDL2 audio.

#include <memory>

#include "platform/audio/sdl_audio.h"
#include "platform/host.h"
#include "platform/quiet_stderr.h"
#include "platform/window/sdl_window.h"

namespace gooibak {

class WindowHost final : public Host {
 public:
  // The signals are taken over before the sound back end can start a thread of its own.
  WindowHost();
  // The window first: closing the sound may wait a moment for a stalled device.
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  Clock& clock() override { return clock_; }
  InputPump& input() override { return window_; }
  AudioOut& audio() override { return audio_; }
  std::ostream& out() override;
  Terminal& terminal() override { return window_; }
  // A window always has the mouse.
  bool terminalReportsMouse() override { return true; }
  bool openTerminal() override;
  bool soundStalled() const { return audio_.stalled(); }

 private:
  std::shared_ptr<QuietStderr> quiet_;
  std::shared_ptr<SdlLife> sdl_;
  SteadyClock clock_;
  SdlWindow window_;
  SdlAudio audio_;
};

}  // namespace gooibak
