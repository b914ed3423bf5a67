#include "platform/real_host.h"

#include <iostream>
#include <type_traits>

#include "platform/ncurses_terminal.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_window.h"
#include "platform/signals.h"
#include "platform/terminal_probe.h"

namespace gooibak {
namespace {

NcursesTerminal makeScreen(std::type_identity<NcursesTerminal>, const sigset_t& waitMask, const Clock&) {
  return NcursesTerminal(waitMask);
}

SdlWindow makeScreen(std::type_identity<SdlWindow>, const sigset_t& waitMask, const Clock& clock) {
  return SdlWindow(waitMask, clock);
}

// Screen: the terminal or the window, each the screen and the input of the game.
template <class Screen>
class RealHost final : public Host {
 public:
  // The signals are taken over before the sound back end can start a thread of its own.
  RealHost() : terminal_(makeScreen(std::type_identity<Screen>{}, takeOverSignals(), clock_)), audio_(makeSdlAudio(clock_)) {}
  ~RealHost() override {
    audio_->close();
    terminal_.restore();
  }

  Clock& clock() override { return clock_; }
  InputPump& input() override { return terminal_; }
  AudioOut& audio() override { return *audio_; }
  std::ostream& out() override { return std::cout; }
  Terminal& terminal() override { return terminal_; }
  bool terminalReportsMouse() override {
    if constexpr (std::is_same_v<Screen, SdlWindow>) {
      return true;
    } else {
      return terminalDeclaresMouse();
    }
  }
  bool openTerminal() override {
    std::cout.flush();
    return terminal_.open();
  }

 private:
  SteadyClock clock_;
  Screen terminal_;
  std::unique_ptr<AudioOut> audio_;
};

}  // namespace

std::unique_ptr<Host> makeRealHost(FrontEnd frontEnd) {
  if (frontEnd == FrontEnd::Window) return std::make_unique<RealHost<SdlWindow>>();
  return std::make_unique<RealHost<NcursesTerminal>>();
}

}  // namespace gooibak
