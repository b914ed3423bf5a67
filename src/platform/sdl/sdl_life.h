#pragma once
// The one owner of SDL's lifetime in the process: its hints and its subsystems, started
// and stopped in one place under one lock.

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/sdl/host_stderr.h"

namespace gooibak {

// Made once, before any thread that uses SDL starts: the hints that hold for every part
// are set here, so no hint changes while another thread reads them. Shared by the parts
// that use SDL; the last one to let go ends SDL.
class SdlLife {
 public:
  explicit SdlLife(std::shared_ptr<HostStderr> hostStderr);
  ~SdlLife();
  SdlLife(const SdlLife&) = delete;
  SdlLife& operator=(const SdlLife&) = delete;

  // One of SDL's subsystems (SDL_INIT_VIDEO, SDL_INIT_AUDIO), started with what is
  // written to standard error dropped. SDL counts its subsystems without a lock, so every
  // start and stop of the process comes through here. False when it cannot start; nothing
  // is then to stop.
  // The sound driver found at the first start of the audio is the one every later start
  // takes again, without looking for one anew: the sound stops the audio between its tones
  // (an idle driver may keep a thread awake: ALSA's hotplug thread polls ten times a
  // second) and starts it again for the next.
  bool start(std::uint32_t subsystem);
  void stop(std::uint32_t subsystem);

  const HostStderr& hostStderr() const { return *hostStderr_; }
  const std::shared_ptr<HostStderr>& sharedHostStderr() const { return hostStderr_; }

 private:
  std::shared_ptr<HostStderr> hostStderr_;
  std::mutex mutex_;
  bool audioDriverNamed_ = false;  // the first driver found is named in SDL's hint
};

}  // namespace gooibak
