#include "game/window_host.h"

#include <iostream>

#include "platform/signals.h"

namespace gooibak {

WindowHost::WindowHost() : window_(takeOverSignals(), clock_) {}

WindowHost::~WindowHost() {
  window_.restore();
  audio_.close();
}

std::ostream& WindowHost::out() { return std::cout; }
std::ostream& WindowHost::err() { return std::cerr; }

bool WindowHost::openTerminal() {
  // SDL starts its sound on a thread of its own; the window's SDL calls come after that,
  // and so does any failure message on standard error, which it keeps closed meanwhile.
  audio_.awaitStarted(Milliseconds(1000));
  std::cout.flush();
  return window_.open();
}

}  // namespace gooibak
