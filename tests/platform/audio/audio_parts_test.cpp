/*
 * Checks three parts of the sound path one by one, without a device or real time. A queued change
 * names the sample it holds from; the wave takes changes from the ring while rendering and keeps
 * its phase and position between calls, so a later call depends on the earlier ones. The map turns
 * a change's moment into such a sample and has to be told what was queued.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/change_ring.h"
#include "platform/audio/square_wave.h"
#include "platform/stamp_map.h"

namespace gooibak {
namespace {

constexpr std::int16_t A = 1000;

// Renders `frames` samples after queueing `changes`; the wave carries on between calls.
std::vector<std::int16_t> renderAfter(SquareWave& wave, ChangeRing<8>& ring, std::vector<PitchChange> changes,
                                      int frames) {
  for (const PitchChange& c : changes) EXPECT_TRUE(ring.push(c));
  // The 7 matches none of the levels the tests expect (0, A, -A), so a sample that render leaves
  // unwritten fails.
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames), 7);
  wave.render(ring, out.data(), frames);
  return out;
}

// Each sample in [from, to) has `value`.
void expectSpan(const std::vector<std::int16_t>& out, int from, int to, std::int16_t value) {
  for (int i = from; i < to; ++i) ASSERT_EQ(out[static_cast<std::size_t>(i)], value) << "sample " << i;
}

TEST(SquareWave, ChangesHoldFromTheirOwnSample) {
  SquareWave wave(48000, A);
  ChangeRing<8> ring;
  // 1200 Hz: 20 samples up, 20 down; then silence from sample 90.
  const auto out = renderAfter(wave, ring, {{10, 1200.0}, {90, 0.0}}, 100);
  expectSpan(out, 0, 10, 0);
  expectSpan(out, 10, 30, A);
  expectSpan(out, 30, 50, -A);
  expectSpan(out, 50, 70, A);
  expectSpan(out, 70, 90, -A);
  expectSpan(out, 90, 100, 0);
}

TEST(SquareWave, APitchChangeKeepsThePhase) {
  SquareWave wave(48000, A);
  ChangeRing<8> ring;
  // A quarter period of 1200 Hz gone at sample 10; the last quarter of the half period at
  // 600 Hz takes 20 samples more.
  const auto out = renderAfter(wave, ring, {{0, 1200.0}, {10, 600.0}}, 70);
  expectSpan(out, 0, 30, A);
  expectSpan(out, 30, 70, -A);
}

TEST(SquareWave, AChangeThatComesLateHoldsFromTheNextSampleWritten) {
  SquareWave wave(48000, A);
  ChangeRing<8> ring;
  expectSpan(renderAfter(wave, ring, {}, 50), 0, 50, 0);
  // The first call wrote samples 0 to 49, so stamp 20 is past: the tone starts at 50, index 0 of
  // this buffer, and its first half period ends at index 20.
  const auto out = renderAfter(wave, ring, {{20, 1200.0}}, 30);
  expectSpan(out, 0, 20, A);
  expectSpan(out, 20, 30, -A);
  EXPECT_EQ(wave.position(), 80);
}

TEST(ChangeRing, RefusesAChangeWhenFullAndTakesOneAgainOnceOneIsTaken) {
  ChangeRing<4> ring;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(ring.push({i, 100.0}));
  EXPECT_FALSE(ring.push({4, 100.0}));
  ASSERT_TRUE(ring.front());
  EXPECT_EQ(ring.front()->sample, 0);
  ring.pop();
  // The freed place takes change 4; the loop then finds 1 to 4 in order, so the refused push left
  // nothing behind.
  EXPECT_TRUE(ring.push({4, 100.0}));
  for (int i = 1; i <= 4; ++i) {
    ASSERT_TRUE(ring.front());
    EXPECT_EQ(ring.front()->sample, i);
    ring.pop();
  }
  EXPECT_FALSE(ring.front());
}

TEST(StampMap, LaysStampsOneLatencyLateAndAnewOnlyWhenAToneStartsAfterDrift) {
  struct Step {
    int ms;  // stamp after the map's start
    bool startsTone;
    std::int64_t rendered;
    std::int64_t sample;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // At 48 samples per ms, 50 ms gives 2400 + 4096 = 6496. In the second case 1000 ms would give
  // 52096, only 1096 past the 51000 rendered, so that tone is laid at 51000 + 4096 and the change
  // 50 ms later follows 2400 after it.
  const std::vector<Case> cases = {
      {"on time", {{0, true, 0, 4096}, {50, false, 2048, 6496}, {100, true, 4096, 8896}}},
      {"device ahead: the next tone moves, its own changes keep their spacing",
       {{0, true, 0, 4096}, {50, false, 2048, 6496}, {1000, true, 51000, 55096}, {1050, false, 53000, 57496}}},
      {"device behind", {{0, true, 0, 4096}, {1000, true, 40000, 44096}, {1030, false, 40000, 45536}}},
      {"ahead, but not within a tone", {{0, true, 0, 4096}, {50, false, 9000, 6496}}},
      {"stamped while the device opened", {{-2, true, 0, 4096}, {30, false, 0, 5536}}},
      {"never backwards", {{0, true, 0, 4096}, {1000, true, 40000, 44096}, {1001, true, 0, 44096}}},
  };
  const TimePoint start{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StampMap map({48000, 4096, 2048, 8192}, start);
    for (const Step& s : c.steps) {
      const std::int64_t sample = map.sampleFor(start + Milliseconds(s.ms), s.startsTone, s.rendered);
      EXPECT_EQ(sample, s.sample) << "at " << s.ms << " ms";
      // The last case rests on this: 0 + 4096 would fall before the 44096 already queued, so 44096
      // is given again.
      map.queued(sample);
    }
  }
}

}  // namespace
}  // namespace gooibak
