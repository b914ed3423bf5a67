// How long the first drop of a run takes to begin: from the key that throws the first
// stone to the first picture of its drop, which is the moment its first click is handed
// to the sound. SDL chooses its own driver, as in a plain run; the same run with -g (no
// sound back end at all) is the reference. Goal: within 5 ms of it.
//
//   first_click [runs] [binary]      binary: another build of the program to measure

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "first_turn.h"
#include "support/vterm_session.h"

namespace {

using gooibak::testing::VtermOptions;
using gooibak::testing::VtermSession;
using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr double GOAL_MS = 5.0;

// Milliseconds from the key to the drop's first picture: the thrower's stone on row 2.
std::optional<double> keyToFirstStep(bool sound, const char* binary) {
  VtermOptions options;
  if (binary != nullptr) options.program = binary;
  options.args = {sound ? "-m" : "-mg"};
  VtermSession s(options);
  if (!gooibak::bench::reachFirstTurn(s, "first_click")) return std::nullopt;
  const auto key = SteadyClock::now();
  s.sendKeys("8");
  if (!s.waitFor([&] { return s.cell(2, 2).ch == U'\u2588'; }, milliseconds(5000))) {
    std::fprintf(stderr, "first_click: the drop did not begin\n%s\n", s.screenText().c_str());
    return std::nullopt;
  }
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - key).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const char* binary = argc > 2 ? argv[2] : nullptr;
  unsetenv("SDL_AUDIODRIVER");  // SDL looks for a driver itself
  std::vector<double> withSound, silent;
  for (int run = 0; run < runs; ++run) {
    for (const bool sound : {true, false}) {
      const std::optional<double> ms = keyToFirstStep(sound, binary);
      if (!ms) return 2;
      (sound ? withSound : silent).push_back(*ms);
    }
  }
  auto list = [](const char* name, const std::vector<double>& v) {
    std::printf("%-6s:", name);
    for (const double ms : v) std::printf(" %.2f", ms);
    std::printf(" ms (median %.2f)\n", median(v));
  };
  list("sound", withSound);
  list("-g", silent);
  const double difference = median(withSound) - median(silent);
  const bool met = difference <= GOAL_MS && difference >= -GOAL_MS;
  std::printf("key to the first click of the first drop: %+.2f ms against -g [goal within %.0f ms: %s]\n", difference,
              GOAL_MS, met ? "met" : "MISSED");
  return met ? 0 : 1;
}
