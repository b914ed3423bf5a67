#include "platform/web/web_audio.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/stamp_map.h"
#include "platform/web/web_page.h"

namespace gooibak {
namespace {

// The terminal version's amplitude, 4000 of 32767.
constexpr double LEVEL = 0.122;
// A change sounds 60 ms after its stamp (the terminal version's sound trails by 64 ms):
// room for a page that runs up to 40 ms behind its clock (WebClock::MOST_LATE). Between
// tones the stamps are laid anew when the audio clock has drifted so far that a tone would
// start closer than 10 ms to what is being rendered, or needlessly late.
constexpr double LATENCY_S = 0.060;
constexpr double MIN_LEAD_S = 0.010;
constexpr double MAX_LEAD_S = 0.110;

class WebAudio final : public AudioOut {
 public:
  explicit WebAudio(const Clock& clock) : clock_(clock) {}

  // Nothing to get ready ahead: a page's audio can start only from a gesture, and the page
  // starts it at the first key, click or tap.
  void prepare() override {}

  void setTone(double hertz, TimePoint at) override {
    if (hertz > 0.0 && started(at)) schedule(hertz, at);
  }

  void silence(TimePoint at) override {
    if (map_ && sounding_) schedule(0.0, at);
  }

  void close() override {
    if (closed_) return;
    silence(clock_.now());
    closed_ = true;
  }

 private:
  // Whether the page's audio runs; the stamps are laid on its clock the first time it
  // does, from the first tone's stamp on.
  bool started(TimePoint first) {
    if (closed_) return false;
    if (map_) return true;
    const double rate = gooibak_page_audio_rate();
    if (rate <= 0.0) return false;
    rate_ = rate;
    base_ = std::llround(gooibak_page_audio_time() * rate_);
    const auto samples = [&](double seconds) { return std::llround(seconds * rate_); };
    map_.emplace(StampMap::Limits{static_cast<int>(rate_), samples(LATENCY_S), samples(MIN_LEAD_S), samples(MAX_LEAD_S)},
                 first);
    return true;
  }

  void schedule(double hertz, TimePoint at) {
    const std::int64_t rendered = std::llround(gooibak_page_audio_time() * rate_) - base_;
    const std::int64_t sample = map_->sampleFor(at, hertz > 0.0 && !sounding_, rendered);
    map_->queued(sample);
    sounding_ = hertz > 0.0;
    gooibak_page_audio_set(hertz, LEVEL, static_cast<double>(base_ + sample) / rate_);
  }

  const Clock& clock_;
  std::optional<StampMap> map_;
  double rate_ = 0.0;
  std::int64_t base_ = 0;  // the audio clock's sample when the stamps were first laid
  bool sounding_ = false;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<AudioOut> makeWebAudio(const Clock& clock) { return std::make_unique<WebAudio>(clock); }

}  // namespace gooibak
