// Runs the real program in a pseudo-terminal, throws a human stone into column 8 (it lands
// in row 1) and reports what the drop costs the terminal and how long it lasts, with sound
// on and with sound off.
//
//   drop_bytes [-v] [-t TERM] [-p PALETTE] [runs]
//     -v lists the bytes of every picture; -t names the terminal type (xterm-256color);
//     -p sets GOOIBAK_PALETTE (the colours the game starts with: empty)
//
// Bytes per step are everything the program wrote from the key press to the end of the
// drop, divided by the number of animation steps. The time runs from the first picture of
// the drop to the first picture of the computer's answer, which follows it at once.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "first_turn.h"
#include "support/drop_plan.h"
#include "support/vterm_session.h"

namespace {

using gooibak::testing::DESCENT;
using gooibak::testing::DropPlan;
using gooibak::testing::dropPlanFor;
using gooibak::testing::FALL;
using gooibak::testing::REEL_BACK;
using gooibak::testing::TRAVEL;
using gooibak::testing::VtermOptions;
using gooibak::testing::VtermSession;
using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int COLUMN = 8;
constexpr int ROW = 1;
constexpr double BYTES_GOAL = 60.0;
constexpr double TIME_GOAL_PERCENT = 0.1;
// Output closer together than this belongs to one picture.
constexpr auto SAME_PICTURE = milliseconds(4);

struct Measurement {
  std::size_t bytes = 0;
  int pictures = 0;
  std::size_t largestPicture = 0;
  double ms = 0;
  std::vector<std::size_t> sizes;  // bytes of each picture
};

bool isStone(const VtermSession& s, int row, int column) { return s.cell(row, column).ch == U'\u2588'; }

struct Setup {
  std::string term = "xterm-256color";
  std::string palette;
};

std::optional<Measurement> measure(bool soundOff, const Setup& setup) {
  VtermOptions options;
  options.term = setup.term;
  options.args = {soundOff ? "-mg" : "-m"};
  // Without a chosen driver the sound goes to SDL's disk driver, so the device is really open.
  if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
    options.env = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", "/dev/null"}};
  }
  // The colours the game starts with, not the theme's that the test terminal asks for.
  options.env.emplace_back("GOOIBAK_PALETTE", setup.palette);
  VtermSession s(options);
  if (!gooibak::bench::reachFirstTurn(s, "drop_bytes")) return std::nullopt;

  const std::size_t before = s.bytesReceived();
  std::size_t dropEnd = before;
  std::optional<SteadyClock::time_point> start, end;
  SteadyClock::time_point lastOutput{};
  std::size_t seen = before, picture = 0;
  Measurement m;
  s.sendKeys(std::to_string(COLUMN));
  const bool finished = s.waitFor(
      [&] {
        const auto now = SteadyClock::now();
        const std::size_t bytes = s.bytesReceived();
        if (start && isStone(s, 2, 74)) {  // the computer's stone leaves its corner
          end = now;
          return true;
        }
        if (!start && isStone(s, 2, 2)) start = now;
        if (bytes != seen) {
          if (m.pictures == 0 || now - lastOutput > SAME_PICTURE) {
            ++m.pictures;
            picture = 0;
            m.sizes.push_back(0);
          }
          picture += bytes - seen;
          m.sizes.back() = picture;
          m.largestPicture = std::max(m.largestPicture, picture);
          lastOutput = now;
          seen = bytes;
          dropEnd = bytes;
        }
        return false;
      },
      milliseconds(30000));
  if (!finished || !start || !end) {
    std::fprintf(stderr, "drop_bytes: the drop did not finish\n%s\n", s.screenText().c_str());
    return std::nullopt;
  }
  m.bytes = dropEnd - before;
  m.ms = std::chrono::duration<double, std::milli>(*end - *start).count();
  return m;
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
  bool verbose = false;
  int runs = 1;
  Setup setup;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-v") {
      verbose = true;
    } else if ((arg == "-t" || arg == "-p") && i + 1 < argc) {
      (arg == "-t" ? setup.term : setup.palette) = argv[++i];
    } else {
      runs = std::max(1, std::atoi(argv[i]));
    }
  }
  const DropPlan plan = dropPlanFor(COLUMN, ROW, gooibak::HUMAN, false);
  std::printf("human stone into column %d, row %d: %d steps (%d descent, %d travel, %d fall, %d reel-back), %s%s%s\n",
              COLUMN, ROW, plan.stepCount(), plan.steps[DESCENT], plan.steps[TRAVEL], plan.steps[FALL],
              plan.steps[REEL_BACK], setup.term.c_str(),
              setup.palette.empty() ? "" : ", GOOIBAK_PALETTE=", setup.palette.c_str());
  bool allMet = true;
  for (const bool soundOff : {false, true}) {
    for (int run = 0; run < runs; ++run) {
      const std::optional<Measurement> m = measure(soundOff, setup);
      if (!m) return 2;
      const double perStep = static_cast<double>(m->bytes) / plan.stepCount();
      const double computed = static_cast<double>(dropPlanFor(COLUMN, ROW, gooibak::HUMAN, soundOff).total());
      const double deviation = (m->ms - computed) / computed * 100.0;
      const bool bytesMet = perStep <= BYTES_GOAL;
      const bool timeMet = deviation <= TIME_GOAL_PERCENT && deviation >= -TIME_GOAL_PERCENT;
      allMet = allMet && bytesMet && timeMet;
      std::printf(
          "sound %-3s: %zu bytes in %d pictures, %.1f bytes per step (largest picture %zu) [goal <= %.0f: %s]; "
          "%.1f ms against %.0f ms, the sum of its steps: %+.3f %% [goal within %.1f %%: %s]\n",
          soundOff ? "off" : "on", m->bytes, m->pictures, perStep, m->largestPicture, BYTES_GOAL, verdict(bytesMet),
          m->ms, computed, deviation, TIME_GOAL_PERCENT, verdict(timeMet));
      if (verbose) {
        std::printf("  bytes per picture:");
        for (const std::size_t size : m->sizes) std::printf(" %zu", size);
        std::printf("\n");
      }
    }
  }
  return allMet ? 0 : 1;
}
