#include "platform/audio/sdl_audio.h"

#include <SDL.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio/change_ring.h"
#include "platform/audio/square_wave.h"
#include "platform/sdl/sdl_life.h"

namespace gooibak {
namespace {

using Steady = std::chrono::steady_clock;

constexpr int SAMPLE_RATE = 48000;
// 21 ms: small enough that the sound follows the picture closely (64 ms behind, see
// LATENCY), large enough that the open device costs little while it plays.
constexpr int BUFFER_FRAMES = 1024;
constexpr std::int16_t AMPLITUDE = 4000;

// A change sounds this many samples after its stamp, so that it is in the ring before the
// callback renders its sample. The callback renders a whole buffer at a time, so what has
// been rendered runs up to a buffer ahead of the device, in steps.
constexpr std::int64_t LATENCY = 3 * std::int64_t{BUFFER_FRAMES};
// Between tones the stamps are laid anew on the device's samples when the device has
// drifted too far from the clock (sound cards run a little fast or slow, and a closed
// device does not count at all): when a tone would start less than a buffer and a half
// ahead of what has been rendered, leaving too little room for the next buffer and the
// drift during the tones that follow, or when it would start needlessly late.
constexpr std::int64_t MIN_LEAD = 3 * std::int64_t{BUFFER_FRAMES} / 2;
constexpr std::int64_t MAX_LEAD = LATENCY + 2 * std::int64_t{BUFFER_FRAMES};
// After this much silence the device is closed and the driver put to sleep: an open device
// wakes the process for every buffer, paused or not, and an idle driver may poll on a
// thread of its own. Longer than any gap inside a drop or the closing tune.
constexpr auto SLEEP_AFTER = std::chrono::milliseconds(250);
// How long the end lets queued changes sound out.
constexpr auto DRAIN_LIMIT = std::chrono::milliseconds(200);
// How long close() waits for the keeper at most: a device that has stopped taking
// samples never gives its thread back, and the program ends without it.
constexpr auto CLOSE_LIMIT = std::chrono::milliseconds(500);

}  // namespace

struct SdlAudio::Core {
  explicit Core(std::shared_ptr<SdlLife> sdl) : life(std::move(sdl)) {}

  std::shared_ptr<SdlLife> life;  // the keeper may outlive the game's share of SDL
  // Game thread to audio callback, without locks.
  ChangeRing<256> ring;
  std::atomic<std::int64_t> committed{0};  // samples the callback has rendered or is rendering
  static_assert(std::atomic<std::int64_t>::is_always_lock_free, "the callback never waits for a lock");
  std::atomic<bool> unavailable{false};    // no driver or no device: nothing will sound

  // Game thread and keeper, under the mutex; the keeper never holds it across a call into SDL.
  std::mutex mutex;
  std::condition_variable wake;     // the keeper waits on it
  std::condition_variable settled;  // the keeper finished
  bool quit = false;
  bool finished = false;
  bool sounding = false;          // the last change queued is a tone
  Steady::time_point quietSince;  // when the last silence was queued
  std::int64_t lastQueued = -1;   // sample of the last change queued

  // Keeper only; the wave also belongs to the callback while a device runs.
  bool awake = false;  // the keeper has SDL's audio started: it owns the whole subsystem
  SDL_AudioDeviceID device = 0;
  SquareWave wave{SAMPLE_RATE, AMPLITUDE};

  // Whether queued changes are still to be rendered.
  bool pending() const { return sounding || committed.load(std::memory_order_acquire) <= lastQueued; }

  void run() {
    pthread_setname_np(pthread_self(), "gooibak-sound");
    startSdl();
    std::unique_lock lock(mutex);
    while (!quit) {
      if (device == 0) {
        if (pending() && !unavailable.load()) {
          lock.unlock();
          openDevice();
          lock.lock();
        } else {
          wake.wait(lock);  // asleep: nothing wakes the process
        }
      } else if (sounding) {
        wake.wait(lock);
      } else if (Steady::now() < quietSince + SLEEP_AFTER) {
        wake.wait_until(lock, quietSince + SLEEP_AFTER);
      } else if (pending()) {
        // The silence has not been rendered yet: the device is slow or has stalled.
        wake.wait_for(lock, SLEEP_AFTER);
      } else {
        lock.unlock();
        closeDevice();
        lock.lock();
      }
    }
    const bool drain = !sounding;
    lock.unlock();
    // The drain reads pending() without the lock: after quit the game queues nothing more
    // (close() has marked the back end closed before it set quit), so `sounding` and
    // `lastQueued` no longer change, and `committed` is the callback's atomic.
    if (device != 0) {
      const auto giveUp = Steady::now() + DRAIN_LIMIT;
      while (drain && pending() && Steady::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      closeDevice();
    }
    // Only the sound: the window, where there is one, goes on.
    stopAudio();
    // The keeper's share of SDL goes before close() returns: SDL then ends with the game's
    // own share, on the game's thread, not on this one while the program is ending.
    life.reset();
    lock.lock();
    finished = true;
    settled.notify_all();
  }

  // Finds the driver (which can take a while: SDL tries one sound server after another)
  // and stops the audio again until the first tone.
  void startSdl() {
    if (startAudio()) stopAudio();
    else unavailable.store(true);
  }

  // SDL's audio subsystem started for a run of tones, and stopped between them, so that
  // nothing of the driver runs while the game waits and SDL_WasInit tells the truth.
  bool startAudio() {
    if (!awake) awake = life->start(SDL_INIT_AUDIO);
    return awake;
  }
  void stopAudio() {
    if (awake) life->stop(SDL_INIT_AUDIO);
    awake = false;
  }

  void openDevice() {
    if (!startAudio()) {
      unavailable.store(true);
      return;
    }
    const HostStderr::Dropping dropping(life->hostStderr());
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = BUFFER_FRAMES;
    want.callback = &Core::fill;
    want.userdata = this;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
      // No card: silent for good, and no driver left awake for it.
      unavailable.store(true);
      stopAudio();
      return;
    }
    // The wave goes on from the sample where it stopped.
    SDL_PauseAudioDevice(device, 0);
  }

  void closeDevice() {
    SDL_CloseAudioDevice(device);
    device = 0;
    stopAudio();
  }

  // The audio thread. It takes what the ring holds and never waits for the game.
  static void fill(void* userdata, Uint8* stream, int bytes) {
    auto& self = *static_cast<Core*>(userdata);
    const int frames = bytes / static_cast<int>(sizeof(std::int16_t));
    self.committed.store(self.wave.position() + frames, std::memory_order_release);
    self.wave.render(self.ring, reinterpret_cast<std::int16_t*>(stream), frames);
  }
};

SdlAudio::SdlAudio(std::shared_ptr<SdlLife> life) : core_(std::make_shared<Core>(std::move(life))) {}

SdlAudio::~SdlAudio() { close(); }

void SdlAudio::prepare() {
  if (!closed_) start();
}

void SdlAudio::start() {
  if (started_) return;
  started_ = true;
  // The keeper holds its own share of the core: should it be stuck on a stalled device
  // at the end, it outlives this object.
  std::thread([core = core_] { core->run(); }).detach();
}

void SdlAudio::setTone(double hertz, TimePoint at) {
  if (closed_ || hertz <= 0.0) return;
  start();
  if (!core_->unavailable.load()) queue(hertz, at);
}

void SdlAudio::silence(TimePoint at) {
  if (!closed_ && lastSounding_) queue(0.0, at);
}

void SdlAudio::close() {
  if (closed_) return;
  closed_ = true;
  if (!started_) return;
  std::unique_lock lock(core_->mutex);
  core_->quit = true;
  core_->wake.notify_one();
  stalled_ = !core_->settled.wait_for(lock, CLOSE_LIMIT, [&] { return core_->finished; });
}

void SdlAudio::queue(double hertz, TimePoint at) {
  const bool startsTone = hertz > 0.0 && !lastSounding_;
  if (!map_) map_.emplace(StampMap::Limits{SAMPLE_RATE, LATENCY, MIN_LEAD, MAX_LEAD}, at);
  const std::int64_t sample = map_->sampleFor(at, startsTone, core_->committed.load(std::memory_order_acquire));
  // A full ring means the device has taken nothing for seconds: it has stalled, and the
  // game goes on without the sound rather than wait for it.
  if (!core_->ring.push({sample, hertz})) return;
  map_->queued(sample);
  lastSounding_ = hertz > 0.0;
  const std::lock_guard lock(core_->mutex);
  core_->sounding = lastSounding_;
  core_->lastQueued = sample;
  if (!lastSounding_) core_->quietSince = Steady::now();
  core_->wake.notify_one();
}

}  // namespace gooibak
