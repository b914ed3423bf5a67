#include "game/real_host.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "game/terminal_host.h"
#include "game/window_host.h"
#include "platform/exit_status.h"
#include "platform/process/failure_message.h"
#include "platform/process/signal_forwarder.h"

namespace gooibak {
namespace {


// RunHost: a host of a real run, with soundStalled().
template <class RunHost>
[[noreturn]] void runOn(const CommandLine& line, Program program) {
  int status = 0;
  bool stalled = false;
  std::string failure;
  try {
    const auto host = std::make_unique<RunHost>();
    status = program(line, *host);
    stalled = host->soundStalled();
  } catch (const std::exception& e) {
    // The host is gone: the terminal has been given back and standard error is its own.
    failure = systemFailureLines(reasonOf(e));
    status = exit_status::CANNOT_PLAY;  // the system cut the run short (a thread, memory refused)
  }
  if (!failure.empty()) std::fputs(failure.c_str(), stderr);
  // A signal that came after the last wait still ends the program as it asks.
  if (const int sig = takePendingTerminatingSignal(); sig != 0) status = exit_status::signalled(sig);
  if (!stalled) std::exit(status);
  std::cout.flush();
  std::fflush(stdout);
  std::_Exit(status);
}

}  // namespace

void runOnRealHost(const CommandLine& line, Program program) {
  if (line.windowAsked()) runOn<WindowHost>(line, program);
  runOn<TerminalHost>(line, program);
}

}  // namespace gooibak
