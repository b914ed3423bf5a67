#include "platform/real_host.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/ncurses_input.h"
#include "platform/ncurses_terminal.h"
#include "platform/sdl_audio.h"
#include "platform/signals.h"
#include "platform/terminal_probe.h"
#include "platform/window_host.h"

namespace gooibak {
namespace {

class RealHost final : public Host {
 public:
  // The signals are taken over before the sound back end can start a thread of its own.
  RealHost() : input_(terminal_, takeOverSignals()) {}
  // The terminal first: closing the sound may wait a moment for a stalled device.
  ~RealHost() override {
    terminal_.restore();
    audio_.close();
  }

  Clock& clock() override { return clock_; }
  InputPump& input() override { return input_; }
  AudioOut& audio() override { return audio_; }
  std::ostream& out() override { return std::cout; }
  Terminal& terminal() override { return terminal_; }
  bool soundStalled() const { return audio_.stalled(); }
  bool terminalReportsMouse() override { return terminalDeclaresMouse(STDIN_FILENO, STDOUT_FILENO); }
  bool openTerminal() override {
    // A sound back end still starting keeps standard error closed: a failure must be seen.
    audio_.awaitStarted(Milliseconds(1000));
    std::cout.flush();
    return terminal_.open();
  }

 private:
  SteadyClock clock_;
  NcursesTerminal terminal_;
  NcursesInput input_;
  SdlAudio audio_;
};

// RunHost: a host of a real run, with soundStalled().
template <class RunHost>
[[noreturn]] void runOn(int (*program)(int, const char* const*, Host&), int argc, const char* const* argv) {
  auto host = std::make_unique<RunHost>();
  const int status = program(argc, argv, *host);
  const bool stalled = host->soundStalled();
  host.reset();
  if (!stalled) std::exit(status);
  std::cout.flush();
  std::fflush(stdout);
  std::_Exit(status);
}

}  // namespace

std::unique_ptr<Host> makeRealHost() { return std::make_unique<RealHost>(); }

void runOnRealHost(FrontEnd frontEnd, int (*program)(int, const char* const*, Host&), int argc,
                   const char* const* argv) {
  if (frontEnd == FrontEnd::Window) runOn<WindowHost>(program, argc, argv);
  runOn<RealHost>(program, argc, argv);
}

}  // namespace gooibak
