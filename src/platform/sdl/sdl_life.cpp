#include "platform/sdl/sdl_life.h"

#include <SDL.h>

namespace gooibak {
namespace {

// SDL and the libraries under it must never write on the game's screen.
void discardLogMessage(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

SdlLife::SdlLife(std::shared_ptr<StderrOwner> quiet) : quiet_(std::move(quiet)) {
  SDL_LogSetOutputFunction(discardLogMessage, nullptr);
  // The program takes its signals itself: SDL's handlers would turn Ctrl-C into an event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

SdlLife::~SdlLife() {
  const StderrOwner::Hold quiet(*quiet_);
  SDL_Quit();
}

bool SdlLife::start(std::uint32_t subsystem) {
  const std::lock_guard lock(mutex_);
  const StderrOwner::Hold quiet(*quiet_);
  if (SDL_InitSubSystem(subsystem) != 0) {
    SDL_QuitSubSystem(subsystem);
    return false;
  }
  if ((subsystem & SDL_INIT_AUDIO) != 0 && audioDriver_.empty()) {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver != nullptr) audioDriver_ = driver;
  }
  return true;
}

void SdlLife::stop(std::uint32_t subsystem) {
  const std::lock_guard lock(mutex_);
  const StderrOwner::Hold quiet(*quiet_);
  SDL_QuitSubSystem(subsystem);
}

void SdlLife::sleepAudioDriver() {
  const std::lock_guard lock(mutex_);
  const StderrOwner::Hold quiet(*quiet_);
  SDL_AudioQuit();
}

bool SdlLife::wakeAudioDriver() {
  const std::lock_guard lock(mutex_);
  if (SDL_GetCurrentAudioDriver() != nullptr) return true;
  if (audioDriver_.empty()) return false;
  const StderrOwner::Hold quiet(*quiet_);
  return SDL_AudioInit(audioDriver_.c_str()) == 0;
}

}  // namespace gooibak
