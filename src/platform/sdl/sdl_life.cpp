#include "platform/sdl/sdl_life.h"

#include <SDL.h>

namespace gooibak {
namespace {

// SDL and the libraries under it must never write on the game's screen.
void discardLogMessage(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

SdlLife::SdlLife(std::shared_ptr<HostStderr> hostStderr) : hostStderr_(std::move(hostStderr)) {
  SDL_LogSetOutputFunction(discardLogMessage, nullptr);
  // The program takes its signals itself: SDL's handlers would turn Ctrl-C into an event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The driver's hint made here, empty (SDL looks for a driver itself, or takes
  // SDL_AUDIODRIVER's): naming the driver later then changes only this hint's value, which
  // only the audio's start reads, under the lock, and not the list of hints that other
  // threads read meanwhile.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

SdlLife::~SdlLife() {
  const HostStderr::Dropping dropping(*hostStderr_);
  SDL_Quit();
}

bool SdlLife::start(std::uint32_t subsystem) {
  const std::lock_guard lock(mutex_);
  const HostStderr::Dropping dropping(*hostStderr_);
  if (SDL_InitSubSystem(subsystem) != 0) {
    SDL_QuitSubSystem(subsystem);
    return false;
  }
  if ((subsystem & SDL_INIT_AUDIO) != 0 && !audioDriverNamed_) {
    // Looking again would try every sound server anew, and might find another. (Where
    // SDL_AUDIODRIVER is set, it stands over the hint, and SDL takes it again.)
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver != nullptr) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    audioDriverNamed_ = true;
  }
  return true;
}

void SdlLife::stop(std::uint32_t subsystem) {
  const std::lock_guard lock(mutex_);
  const HostStderr::Dropping dropping(*hostStderr_);
  SDL_QuitSubSystem(subsystem);
}

}  // namespace gooibak
