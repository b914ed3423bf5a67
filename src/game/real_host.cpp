/*
 * Builds the host the command line asks for, runs the program on it and ends the process with its
 * status.
 */
#include "game/real_host.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "game/terminal_host.h"
#include "game/window_host.h"

namespace gooibak {
namespace {

// RunHost: a host of a real run, with soundStalled().
template <class RunHost>
[[noreturn]] void runOn(const CommandLine& line, Program program) {
  // std::exit does not unwind the stack, so the host is held by pointer and destroyed explicitly
  // before it.
  auto host = std::make_unique<RunHost>();
  const int status = program(line, *host);
  const bool stalled = host->soundStalled();
  host.reset();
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
