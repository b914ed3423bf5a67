#include "platform/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/change_ring.h"
#include "platform/quiet_stderr.h"
#include "platform/square_wave.h"
#include "platform/stamp_map.h"

namespace gooibak {
namespace {

constexpr int SAMPLE_RATE = 48000;
// 21 ms: small enough that the sound follows the picture closely (64 ms behind, see
// LATENCY), large enough that an idle open device costs little (about 0.25 % of a core).
constexpr int BUFFER_FRAMES = 1024;
constexpr std::int16_t AMPLITUDE = 4000;

// A change sounds this many samples after its stamp, so that it is in the ring before the
// callback renders its sample. The callback renders a whole buffer at a time, so what has
// been rendered runs up to a buffer ahead of the device, in steps.
constexpr std::int64_t LATENCY = 3 * BUFFER_FRAMES;
// Between tones the stamps are laid anew on the device's samples when the device has
// drifted too far from the clock (sound cards run a little fast or slow): when a tone
// would start less than a buffer and a half ahead of what has been rendered, leaving too
// little room for the next buffer and the drift during the tones that follow, or when
// it would start needlessly late.
constexpr std::int64_t MIN_LEAD = 3 * BUFFER_FRAMES / 2;
constexpr std::int64_t MAX_LEAD = LATENCY + 2 * BUFFER_FRAMES;
// How long close() lets queued changes sound out.
constexpr auto DRAIN_LIMIT = std::chrono::milliseconds(250);
// How long a change waits for room in a full ring (only when the device has stalled).
constexpr auto FULL_RING_LIMIT = std::chrono::milliseconds(100);

// SDL and the libraries under it must never write on the game's screen.
void discardLogMessage(void*, int, SDL_LogPriority, const char*) {}

class SdlAudio final : public AudioOut {
 public:
  explicit SdlAudio(const Clock& clock) : clock_(clock) {}
  ~SdlAudio() override { close(); }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void setTone(double hertz, TimePoint at) override {
    if (hertz > 0.0 && open()) queue(hertz, at);
  }

  void silence(TimePoint at) override {
    if (state_ == State::Open) queue(0.0, at);
  }

  void close() override {
    if (state_ == State::Open) {
      if (!lastSounding_) drain();
      muted_.store(true, std::memory_order_release);
      SDL_CloseAudioDevice(device_);
      device_ = 0;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    state_ = State::Closed;
  }

 private:
  enum class State { Unopened, Open, Unavailable, Closed };

  bool open() {
    if (state_ != State::Unopened) return state_ == State::Open;
    state_ = State::Unavailable;
    const QuietStderr quiet;
    SDL_LogSetOutputFunction(discardLogMessage, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = BUFFER_FRAMES;
    want.callback = &SdlAudio::fill;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    map_.emplace(StampMap::Limits{SAMPLE_RATE, LATENCY, MIN_LEAD, MAX_LEAD}, clock_.now());
    state_ = State::Open;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void queue(double hertz, TimePoint at) {
    const bool startsTone = hertz > 0.0 && !lastSounding_;
    const std::int64_t sample = map_->sampleFor(at, startsTone, committed_.load(std::memory_order_acquire));
    const auto giveUp = std::chrono::steady_clock::now() + FULL_RING_LIMIT;
    while (!ring_.push({sample, hertz})) {
      if (std::chrono::steady_clock::now() >= giveUp) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    map_->queued(sample);
    lastSounding_ = hertz > 0.0;
  }

  // Waits, briefly, until the callback has rendered the last change queued.
  void drain() {
    const auto giveUp = std::chrono::steady_clock::now() + DRAIN_LIMIT;
    while (committed_.load(std::memory_order_acquire) <= map_->lastQueued() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // The audio thread. It takes what the ring holds and never waits for the game.
  static void fill(void* userdata, Uint8* stream, int bytes) {
    auto& self = *static_cast<SdlAudio*>(userdata);
    const int frames = bytes / static_cast<int>(sizeof(std::int16_t));
    if (self.muted_.load(std::memory_order_acquire)) {
      std::memset(stream, 0, static_cast<std::size_t>(bytes));
      return;
    }
    self.committed_.store(self.wave_.position() + frames, std::memory_order_release);
    self.wave_.render(self.ring_, reinterpret_cast<std::int16_t*>(stream), frames);
  }

  const Clock& clock_;
  State state_ = State::Unopened;
  SDL_AudioDeviceID device_ = 0;

  // Game thread only.
  std::optional<StampMap> map_;  // laid when the device starts
  bool lastSounding_ = false;    // whether the last change queued was a tone

  // Shared between the threads.
  ChangeRing<256> ring_;
  std::atomic<std::int64_t> committed_{0};  // samples the callback has rendered or is rendering
  std::atomic<bool> muted_{false};

  // Audio thread only.
  SquareWave wave_{SAMPLE_RATE, AMPLITUDE};
};

}  // namespace

std::unique_ptr<AudioOut> makeSdlAudio(const Clock& clock) { return std::make_unique<SdlAudio>(clock); }

}  // namespace gooibak
