#pragma once

#include <memory>
#include <optional>

#include "platform/audio_out.h"
#include "platform/clock.h"
#include "platform/stamp_map.h"

namespace gooibak {

class SdlLife;

// The speaker through SDL2's audio: a square wave synthesised in the audio callback,
// every change rendered at the sample that matches its time stamp. Everything SDL does
// that can take time (finding a driver, opening and closing the device) runs on a keeper
// thread of its own, so the game thread only ever queues changes. The device runs while
// there is something to play and is closed after a short silence, SDL's whole audio
// subsystem stopped with it, so a waiting game is woken by nothing; where none can be
// opened the speaker stays silent.
class SdlAudio final : public AudioOut {
 public:
  explicit SdlAudio(std::shared_ptr<SdlLife> life);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void prepare() override;
  void setTone(double hertz, TimePoint at) override;
  void silence(TimePoint at) override;
  void close() override;

  // After close(): whether the device was left behind, stalled, with a thread of its own.
  bool stalled() const { return stalled_; }

 private:
  struct Core;  // what the game, the keeper and the audio callback share

  void start();
  void queue(double hertz, TimePoint at);

  std::shared_ptr<Core> core_;
  bool started_ = false;
  bool closed_ = false;
  bool stalled_ = false;
  std::optional<StampMap> map_;  // laid at the first tone
  bool lastSounding_ = false;    // whether the last change queued was a tone
};

}  // namespace gooibak
