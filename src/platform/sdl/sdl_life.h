#pragma once
// The one owner of SDL's lifetime in the process: its hints, its subsystems and the sound
// driver under the audio subsystem, started and stopped in one place under one lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/process/stderr_owner.h"

namespace gooibak {

// Made once, before any thread that uses SDL starts: the hints that hold for every part
// are set here, so no hint changes while another thread reads them. Shared by the parts
// that use SDL; the last one to let go ends SDL.
class SdlLife {
 public:
  explicit SdlLife(std::shared_ptr<StderrOwner> quiet);
  ~SdlLife();
  SdlLife(const SdlLife&) = delete;
  SdlLife& operator=(const SdlLife&) = delete;

  // One of SDL's subsystems (SDL_INIT_VIDEO, SDL_INIT_AUDIO), started with standard
  // error quiet. SDL counts its subsystems without a lock, so every start and stop of the
  // process comes through here. False when it cannot start; nothing is then to stop.
  bool start(std::uint32_t subsystem);
  void stop(std::uint32_t subsystem);

  // The sound driver under a started audio subsystem. An idle driver may keep a thread
  // of its own awake (ALSA's hotplug thread polls ten times a second), so it is put to
  // sleep while nothing sounds and woken, the same driver again, for the next tone.
  void sleepAudioDriver();
  bool wakeAudioDriver();

  StderrOwner& quiet() { return *quiet_; }
  const std::shared_ptr<StderrOwner>& sharedQuiet() const { return quiet_; }

 private:
  std::shared_ptr<StderrOwner> quiet_;
  std::mutex mutex_;
  std::string audioDriver_;  // the driver SDL found at the first start, for waking it
};

}  // namespace gooibak
