#pragma once
// The boundary between the program and its SDL module (gooibak-sdl.so): the sound and the
// window are loaded at run time, so that a game in the terminal maps nothing of SDL, X11,
// Wayland or the sound servers unless it sounds, and with -g nothing at all.
//
// The two sides meet in one C function of the module's, which hands back a table: its
// size, the module's build token and the functions. The token is made while configuring
// from this header and every project header it includes, the compiler and its version,
// and the sanitizers: the program reads the token before anything else and calls nothing
// in a module whose token differs, since the C++ objects made behind the table (their
// vtables, the shared owner of standard error) are laid out alike only in one build.

#include <signal.h>

#include <cstddef>
#include <cstdint>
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

extern "C" {

// The module's table. New functions are added at the end, so that `size` tells a program
// how far it may read.
struct SdlModuleTable {
  std::uint32_t size;  // sizeof(SdlModuleTable) as the module was built
  const char* token;   // the module's build token
  // SDL's owner in the module, made over the program's owner of standard error.
  SdlBackEnds* (*makeBackEnds)(const std::shared_ptr<StderrOwner>* stderrOwner);
};

// The module's one exported function.
using SdlModuleEntry = const SdlModuleTable* (*)();

}  // extern "C"

inline constexpr const char* SDL_MODULE_ENTRY = "gooibak_sdl_module";
// How much of the table a program reads before it knows the module is of its build.
inline constexpr std::size_t SDL_MODULE_TOKEN_END = offsetof(SdlModuleTable, token) + sizeof(const char*);

}  // namespace gooibak
