#include "platform/real_host.h"

#include <unistd.h>

#include <iostream>

#include "platform/ncurses_input.h"
#include "platform/ncurses_terminal.h"
#include "platform/sdl_audio.h"
#include "platform/signals.h"
#include "platform/terminal_probe.h"

namespace gooibak {
namespace {

class SteadyClock final : public Clock {
 public:
  TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

class RealHost final : public Host {
 public:
  // The signals are taken over before the sound back end can start a thread of its own.
  RealHost() : input_(terminal_, takeOverSignals()), audio_(makeSdlAudio(clock_)) {}
  ~RealHost() override {
    audio_->close();
    terminal_.restore();
  }

  Clock& clock() override { return clock_; }
  InputPump& input() override { return input_; }
  AudioOut& audio() override { return *audio_; }
  std::ostream& out() override { return std::cout; }
  Terminal& terminal() override { return terminal_; }
  bool terminalReportsMouse() override { return terminalDeclaresMouse(STDIN_FILENO, STDOUT_FILENO); }
  bool openTerminal() override {
    std::cout.flush();
    return terminal_.open();
  }

 private:
  SteadyClock clock_;
  NcursesTerminal terminal_;
  NcursesInput input_;
  std::unique_ptr<AudioOut> audio_;
};

}  // namespace

std::unique_ptr<Host> makeRealHost() { return std::make_unique<RealHost>(); }

}  // namespace gooibak
