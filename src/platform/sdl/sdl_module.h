#pragma once
// The boundary between the program and its SDL module (gooibak-sdl.so): the sound and the
// window are loaded at run time, so that a game in the terminal maps nothing of SDL, X11,
// Wayland or the sound servers unless it sounds, and with -g nothing at all. Both sides
// are built from the same sources, which the module's entry checks.

#include <signal.h>

#include <memory>

#include "platform/audio_out.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/process/stderr_owner.h"
#include "platform/text_display.h"

namespace gooibak {

// The sound through SDL.
class ModuleAudio : public AudioOut {
 public:
  // After close(): whether the device was left behind, stalled, with a thread of its own.
  virtual bool stalled() const = 0;
};

// A window of its own through SDL: its screen and its input.
class ModuleWindow : public TextDisplay, public InputPump {
 public:
  // Opens the window. False (and one line on standard error) without a display.
  virtual bool open() = 0;
};

// What the module makes, all sharing the one owner of SDL's lifetime inside it.
class SdlBackEnds {
 public:
  virtual ~SdlBackEnds() = default;
  // The window sets its hints of SDL here: make it before the sound's keeper can start.
  // waitMask: the mask takeOverSignals returned.
  virtual std::unique_ptr<ModuleWindow> makeWindow(const sigset_t& waitMask, const Clock& clock) = 0;
  virtual std::unique_ptr<ModuleAudio> makeAudio() = 0;
};

// The module's one exported function, by name: SDL's owner made over the program's own
// standard error owner; null when `build` is not the build the module was made in.
inline constexpr const char* SDL_MODULE_ENTRY = "gooibak_sdl_back_ends";
using SdlModuleEntry = SdlBackEnds* (*)(const char* build, const std::shared_ptr<StderrOwner>* quiet);

}  // namespace gooibak
