// What an open sound device costs while the game waits for the human: one tone, then a
// long idle stretch, measured as CPU time of the whole process (the audio thread included)
// over wall time. Run it through audio_idle.sh, which puts SDL's disk driver in place of
// a sound card.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <thread>

#include "platform/sdl_audio.h"

namespace gooibak {
namespace {

class SteadyClock final : public Clock {
 public:
  TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void idleWithDeviceOpen(benchmark::State& state) {
  const auto idle = std::chrono::seconds(state.range(0));
  for (auto _ : state) {
    SteadyClock clock;
    auto audio = std::make_unique<SdlAudio>();
    audio->setTone(991.0, clock.now());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    audio->silence(clock.now());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the tone has sounded out

    const double cpuBefore = processCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(idle);
    const double cpu = processCpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();

    audio->close();
    state.counters["idle_cpu_percent"] = 100.0 * cpu / wall;
  }
}
BENCHMARK(idleWithDeviceOpen)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace gooibak
