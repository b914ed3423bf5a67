#include "platform/real_host.h"

#include <cstdio>
#include <cstdlib>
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
  RealHost() : terminal_(makeScreen(std::type_identity<Screen>{}, takeOverSignals(), clock_)) {}
  // The screen first: closing the sound may wait a moment for a stalled device.
  ~RealHost() override {
    terminal_.restore();
    audio_.close();
  }

  Clock& clock() override { return clock_; }
  InputPump& input() override { return terminal_; }
  AudioOut& audio() override { return audio_; }
  std::ostream& out() override { return std::cout; }
  Terminal& terminal() override { return terminal_; }
  bool soundStalled() const { return audio_.stalled(); }
  bool terminalReportsMouse() override {
    if constexpr (std::is_same_v<Screen, SdlWindow>) {
      return true;
    } else {
      return terminalDeclaresMouse();
    }
  }
  bool openTerminal() override {
    // A sound back end still starting keeps standard error closed: a failure must be seen.
    audio_.awaitStarted(Milliseconds(1000));
    std::cout.flush();
    return terminal_.open();
  }

 private:
  SteadyClock clock_;
  Screen terminal_;
  SdlAudio audio_;
};

template <class Screen>
[[noreturn]] void runOn(int (*program)(int, const char* const*, Host&), int argc, const char* const* argv) {
  auto host = std::make_unique<RealHost<Screen>>();
  const int status = program(argc, argv, *host);
  const bool stalled = host->soundStalled();
  host.reset();
  if (!stalled) std::exit(status);
  std::cout.flush();
  std::fflush(stdout);
  std::_Exit(status);
}

}  // namespace

std::unique_ptr<Host> makeRealHost() { return std::make_unique<RealHost<NcursesTerminal>>(); }

void runOnRealHost(FrontEnd frontEnd, int (*program)(int, const char* const*, Host&), int argc,
                   const char* const* argv) {
  if (frontEnd == FrontEnd::Window) runOn<SdlWindow>(program, argc, argv);
  runOn<NcursesTerminal>(program, argc, argv);
}

}  // namespace gooibak
