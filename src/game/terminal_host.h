#pragma once
// The host of a real run in the terminal: ncursesw, the steady clock, and the sound from
// the SDL module, loaded only once the game may sound.

#include <memory>

#include "game/sdl_module_host.h"
#include "platform/host.h"
#include "platform/process/stderr_owner.h"
#include "platform/terminal/ncurses_input.h"
#include "platform/terminal/ncurses_terminal.h"

namespace gooibak {

class TerminalHost final : public Host {
 public:
  // The signals are taken over before the sound back end can start a thread of its own.
  TerminalHost();
  // The terminal first: closing the sound may wait a moment for a stalled device.
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  Clock& clock() override { return clock_; }
  InputPump& input() override { return input_; }
  AudioOut& audio() override { return audio_; }
  std::ostream& out() override;
  void reportFailure(std::string_view lines) override;
  TextDisplay& display() override { return terminal_; }
  bool displayReportsMouse() override;
  bool openDisplay() override;
  bool soundStalled() const { return audio_.stalled(); }

 private:
  std::shared_ptr<StderrOwner> stderrOwner_ = std::make_shared<StderrOwner>();
  SteadyClock clock_;
  NcursesTerminal terminal_{*stderrOwner_};
  NcursesInput input_;
  LoadedAudio audio_{[owner = stderrOwner_] { return loadSdlModuleFor(ModulePart::Sound, owner); }, *stderrOwner_};
};

}  // namespace gooibak
