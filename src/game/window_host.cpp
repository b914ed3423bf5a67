#include "game/window_host.h"

#include <iostream>

#include "game/gl_threads.h"
#include "game/sdl_module_host.h"
#include "game/session_bus.h"
#include "platform/process/rescue.h"
#include "platform/process/signals.h"

namespace gooibak {

// In this order: the signals blocked before any thread starts; SDL's owner, made as the
// module is loaded, sets the common hints; the window sets its own; only then may the
// sound's keeper thread start (at the audio's prepare() or the first tone).
WindowHost::WindowHost()
    : stderrOwner_(std::make_shared<StderrOwner>()),
      waitMask_(takeOverSignals()),
      sdl_((keepSoundServerFilesOut(), launchNoSessionBus(), keepSoftwareGlOnOneThread(),
            loadSdlModuleFor(ModulePart::Window, stderrOwner_))) {
  installRescue();
  if (sdl_.backEnds != nullptr) {
    window_ = sdl_.backEnds->makeWindow(waitMask_);
    audio_ = sdl_.backEnds->makeAudio();
    // A build without the sound: its window is silent.
    if (audio_ == nullptr) audio_ = std::make_unique<SilentAudio>();
  } else {
    window_ = std::make_unique<MissingWindow>(stderrOwner_, waitMask_, noWindowLines(sdl_));
    audio_ = std::make_unique<SilentAudio>();
  }
}

WindowHost::~WindowHost() {
  window_->restore();
  audio_->close();
}

std::ostream& WindowHost::out() { return std::cout; }
void WindowHost::reportFailure(std::string_view lines) { stderrOwner_->say(lines); }

bool WindowHost::openDisplay() {
  std::cout.flush();
  return window_->open();
}

}  // namespace gooibak
