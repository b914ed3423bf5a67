/*
 * Checks the timing of pauses against a fake clock that moves only when told to or while something
 * waits, so the expected times are exact. The plain tests cover the arithmetic from milliseconds
 * to ticks to delay unit. The fixture tests run calibration and pauses on a whole fake machine and
 * read the results from its clock, output, key queue and display.
 */
#include "devices/delay.h"

#include <gtest/gtest.h>

#include <vector>

#include "devices/keyboard.h"
#include "support/fake_machine.h"

namespace gooibak {
namespace {

// The quotient rounds to nearest, with a half going up: 2840 / 3 = 946.67 gives 947, and 2840 /
// 5680 = 0.5 gives 1, while one tick more falls to 0.
TEST(DelayUnit, IsTheRoundedShareOf2840PerTick) {
  struct Case {
    std::int32_t elapsed;
    std::int16_t unit;
  };
  for (const Case c : {Case{20, 142}, Case{10, 284}, Case{3, 947}, Case{1, 2840}, Case{40, 71}, Case{5680, 1},
                       Case{5681, 0}, Case{100000, 0}}) {
    EXPECT_EQ(delayUnitFor(c.elapsed), c.unit) << c.elapsed;
  }
}

TEST(DelayUnit, AMeasurementUnderOneTickCountsAsOneTick) { EXPECT_EQ(delayUnitFor(0), 2840); }

TEST(DelayUnit, ANegativeMeasurementIsRepeated) {
  EXPECT_EQ(delayUnitFor(-1), std::nullopt);
  EXPECT_EQ(delayUnitFor(-20), std::nullopt);
}

// Part ticks are dropped: 20 ticks take 1098.5 ms, so 1098 ms still counts as 19 and 1099 ms as
// 20.
TEST(DelayUnit, TicksAreWholeTimerTicksOf54_9254Ms) {
  struct Case {
    long long ms;
    std::int32_t ticks;
  };
  for (const Case c : {Case{0, 0}, Case{54, 0}, Case{55, 1}, Case{1098, 19}, Case{1099, 20}, Case{1153, 20},
                       Case{1154, 21}}) {
    EXPECT_EQ(ticksIn(Milliseconds(c.ms)), c.ticks) << c.ms;
  }
}

struct DelayTest : ::testing::Test, testing::FakeMachine {};

TEST_F(DelayTest, CalibrationTimesPause1099AndPrintsItsLine) {
  calibrateDelay(devices);
  EXPECT_EQ(host.output.str(), "elapsed count = 20 Time constant = 142\n");
  EXPECT_EQ(devices.state.delayUnit, 142);
  EXPECT_EQ(host.clockImpl.elapsedMs(), 1099);
}

TEST_F(DelayTest, PauseWaitsItsMillisecondsOnTheClock) {
  for (const std::int16_t n : {1, 20, 50, 5000}) {
    const long long before = host.clockImpl.elapsedMs();
    pause(devices, n);
    EXPECT_EQ(host.clockImpl.elapsedMs() - before, n);
  }
}

TEST_F(DelayTest, PausesCountFromWhereTheLastEndedUnlessTheProgramFellMoreThanAStepBehind) {
  struct Step {
    long long workMs;  // the program is busy this long before the pause
    std::int16_t pauseMs;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    long long endMs;
  };
  // In the second case the first pause ends at 20 and work runs to 65. The next two are due at 40
  // and 60, so they return at once, and the last ends at 60 + 50 = 110. In the third, work runs to
  // 80, too far behind to catch up, so the pauses end at 100 and 130.
  const std::vector<Case> cases = {
      {"work between pauses is absorbed", {{3, 20}, {3, 30}, {3, 50}, {1, 55}}, 3 + 155},
      {"behind by less than a step: caught up", {{0, 20}, {45, 20}, {0, 20}, {0, 50}}, 110},
      {"behind by more than a step: afresh from now", {{0, 20}, {60, 20}, {0, 30}}, 130},
      {"stopped for seconds", {{0, 50}, {5000, 50}, {0, 20}}, 5120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeMachine machine;
    for (const Step& s : c.steps) {
      machine.host.clockImpl.advanceTo(machine.host.clockImpl.now() + Milliseconds(s.workMs));
      pause(machine.devices, s.pauseMs);
    }
    EXPECT_EQ(machine.host.clockImpl.elapsedMs(), c.endMs);
  }
}

TEST_F(DelayTest, TheCalibrationMeasuresItsOwnPauseWhateverCameBefore) {
  pause(devices, 20);
  host.clockImpl.advanceTo(host.clockImpl.now() + Milliseconds(30));
  // Counted from the end of the earlier pause, at 20, this would last only 1069 ms and measure 19
  // ticks instead of 20.
  calibrateDelay(devices);
  EXPECT_EQ(host.output.str(), "elapsed count = 20 Time constant = 142\n");
  EXPECT_EQ(host.clockImpl.elapsedMs(), 50 + 1099);
  // The next pause counts from its own start.
  host.clockImpl.advanceTo(host.clockImpl.now() + Milliseconds(10));
  pause(devices, 20);
  EXPECT_EQ(host.clockImpl.elapsedMs(), 50 + 1099 + 10 + 20);
}

TEST_F(DelayTest, PauseOfZeroOrLessReturnsAtOnce) {
  pause(devices, 0);
  pause(devices, -5);
  EXPECT_EQ(host.clockImpl.elapsedMs(), 0);
  // No wait at all may reach the pump, not even one of zero length.
  EXPECT_EQ(host.pump.waits, 0);
}

TEST_F(DelayTest, KeysTypedDuringAPauseStayQueuedInOrderAndDoNotShortenIt) {
  host.pump.typeAt(TimePoint{} + Milliseconds(10), '2');
  host.pump.typeAt(TimePoint{} + Milliseconds(30), '7');
  pause(devices, 50);
  EXPECT_EQ(host.clockImpl.elapsedMs(), 50);
  EXPECT_EQ(readKeyFrom(devices, "12345678"), '2');
  EXPECT_EQ(readKeyFrom(devices, "12345678"), '7');
}

TEST_F(DelayTest, TheScreenIsBroughtUpToDateBeforeThePauseWaits) {
  screen.outText("x");
  pause(devices, 20);
  // Reads the display's grid, not the screen's own, so it fails if the text was written but not
  // presented.
  EXPECT_EQ(host.displayImpl.grid.at(1, 1).ch, 'x');
}

}  // namespace
}  // namespace gooibak
