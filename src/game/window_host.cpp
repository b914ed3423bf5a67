#include "game/window_host.h"

#include <iostream>

#include "platform/sdl/sdl_life.h"
#include "platform/signals.h"

namespace gooibak {

// In this order: SDL's owner sets the common hints, the window its own, and only then
// may the sound's keeper thread start (at the first tone or the audio's prepare()).
WindowHost::WindowHost()
    : quiet_(std::make_shared<QuietStderr>()),
      sdl_(std::make_shared<SdlLife>(quiet_)),
      window_(sdl_, takeOverSignals(), clock_),
      audio_(sdl_) {}

WindowHost::~WindowHost() {
  window_.restore();
  audio_.close();
}

std::ostream& WindowHost::out() { return std::cout; }

bool WindowHost::openTerminal() {
  std::cout.flush();
  return window_.open();
}

}  // namespace gooibak
