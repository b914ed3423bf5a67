// What the sound costs while the game waits for the human: one tone, then a long idle
// stretch, measured as CPU time and context switches of the whole process (every thread
// of the back end included) over wall time. Run it through audio_idle.sh, which puts
// SDL's disk driver in place of a sound card.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "game/sdl_table_host.h"
#include "platform/audio/sdl_audio.h"
#include "platform/sdl/sdl_life.h"

namespace gooibak {
namespace {

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Context switches of every thread of the process so far.
long long processSwitches() {
  long long total = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        total += std::stoll(line.substr(line.find(':') + 1));
      }
    }
  }
  return total;
}

void idleAfterATone(benchmark::State& state) {
  const auto idle = std::chrono::seconds(state.range(0));
  for (auto _ : state) {
    SdlAudio audio(std::make_shared<SdlLife>(std::make_shared<HostStderr>(hostOver(std::make_shared<StderrOwner>()))));
    const auto now = std::chrono::steady_clock::now;
    audio.setTone(991.0, now());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    audio.silence(now());
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // sounded out, and the device asleep

    const double cpuBefore = processCpuSeconds();
    const long long switchesBefore = processSwitches();
    const auto wallBefore = now();
    std::this_thread::sleep_for(idle);
    const double cpu = processCpuSeconds() - cpuBefore;
    const long long switches = processSwitches() - switchesBefore;
    const double wall = std::chrono::duration<double>(now() - wallBefore).count();

    audio.close();
    state.counters["idle_cpu_percent"] = 100.0 * cpu / wall;
    state.counters["switches_per_second"] = static_cast<double>(switches) / wall;
  }
}
BENCHMARK(idleAfterATone)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace gooibak
