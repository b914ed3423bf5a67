/*
 * Checks how a frequency becomes a timer divisor, then which calls reach a recording audio device
 * and when. Tones and pauses share one timeline, so each call is stamped with its due time rather
 * than the moment the program got round to it. With sound off, tones are neither sent nor waited
 * for, but speakerOff still sends its silence.
 */
#include "devices/speaker.h"

#include <gtest/gtest.h>

#include <vector>

#include "devices/delay.h"
#include "support/fake_machine.h"

namespace gooibak {
namespace {

using Call = testing::RecordingAudio::Call;

// Fractions are cut: 100 Hz gives 12048, yet 1000 Hz gives 1204, not 1205. For 18 Hz, 66934 -
// 65536 leaves 1398.
TEST(SpeakerDivisor, IsOneOverTheFrequencyInTimerPeriodsCutToSixteenBits) {
  struct Case {
    double frequency;
    std::uint16_t divisor;
  };
  // 18 Hz needs 66934 counts: only the low 16 bits are kept.
  for (const Case c : {Case{80, 15060}, Case{100, 12048}, Case{300, 4016}, Case{1000, 1204}, Case{18, 1398}}) {
    EXPECT_EQ(speakerDivisor(c.frequency), c.divisor) << c.frequency;
  }
}

// The pitch heard is about one percent below the one asked for: 1000 Hz sounds as 991 Hz.
TEST(SpeakerDivisor, SoundsAtThePitchTheTimerGivesForIt) {
  EXPECT_NEAR(pitchForDivisor(speakerDivisor(1000)), 991.0, 0.05);
  EXPECT_NEAR(pitchForDivisor(speakerDivisor(80)), 79.23, 0.01);
}

struct SpeakerTest : ::testing::Test, testing::FakeMachine {

  // Refers to the live recording, so a later use also sees calls made since the last one.
  const std::vector<Call>& calls() const { return host.audioImpl.calls; }
  TimePoint at(long long ms) const { return TimePoint{} + Milliseconds(ms); }
};

TEST_F(SpeakerTest, ToneSoundsForItsDurationOnTheClockAndLeavesTheSpeakerOff) {
  pause(devices, 10);
  tone(devices, 100, 55);
  EXPECT_EQ(host.clockImpl.elapsedMs(), 65);
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[0].kind, Call::Tone);
  EXPECT_DOUBLE_EQ(calls()[0].hertz, TIMER_CLOCK_HZ / 12048);
  EXPECT_EQ(calls()[0].at, at(10));
  EXPECT_EQ(calls()[1].kind, Call::Silence);
  EXPECT_EQ(calls()[1].at, at(65));
}

// Exactly three calls: a silence sent before the new pitch would make a fourth.
TEST_F(SpeakerTest, ASecondSpeakerOnChangesThePitchWithoutSilenceBetween) {
  speakerOn(devices, 1000);
  pause(devices, 50);
  speakerOn(devices, 900);
  pause(devices, 50);
  speakerOff(devices);
  ASSERT_EQ(calls().size(), 3u);
  EXPECT_EQ(calls()[0].kind, Call::Tone);
  EXPECT_DOUBLE_EQ(calls()[0].hertz, TIMER_CLOCK_HZ / 1204);
  EXPECT_EQ(calls()[1].kind, Call::Tone);
  EXPECT_DOUBLE_EQ(calls()[1].hertz, TIMER_CLOCK_HZ / speakerDivisor(900));
  EXPECT_EQ(calls()[1].at, at(50));
  EXPECT_EQ(calls()[2].kind, Call::Silence);
  EXPECT_EQ(calls()[2].at, at(100));
}

// The first tone ends at 30, so the pause begun at 32 ends at 50. speakerOn runs at 53 but is
// stamped 50, and the pause begun at 54 ends at 100, where the last tone starts.
TEST_F(SpeakerTest, TonesAreStampedOnTheTimelineSoWorkBetweenThemTakesNoTime) {
  tone(devices, 80, 30);
  host.clockImpl.advanceTo(at(32));  // drawing the next picture
  pause(devices, 20);
  host.clockImpl.advanceTo(at(53));
  speakerOn(devices, 1000);
  host.clockImpl.advanceTo(at(54));
  pause(devices, 50);
  tone(devices, 80, 30);
  EXPECT_EQ(host.clockImpl.elapsedMs(), 130);
  const std::vector<std::pair<Call::Kind, long long>> want = {
      {Call::Tone, 0}, {Call::Silence, 30}, {Call::Tone, 50}, {Call::Tone, 100}, {Call::Silence, 130}};
  // Stops the test on a wrong count, before the loop could index past the recorded calls.
  ASSERT_EQ(calls().size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(calls()[i].kind, want[i].first) << i;
    EXPECT_EQ(calls()[i].at, at(want[i].second)) << i;
  }
}

TEST_F(SpeakerTest, SoundOffSilencesEverythingAndToneDoesNotWait) {
  settings.soundOff = 1;
  speakerOn(devices, 300);
  EXPECT_TRUE(calls().empty()) << "speakerOn sends nothing";
  tone(devices, 80, 50);
  EXPECT_TRUE(calls().empty()) << "tone sends nothing";
  EXPECT_EQ(host.clockImpl.elapsedMs(), 0) << "tone returns at once";
  EXPECT_EQ(host.pump.waits, 0);
  speakerOff(devices);
  ASSERT_EQ(calls().size(), 1u) << "speakerOff still silences";
  EXPECT_EQ(calls()[0].kind, Call::Silence);
}

}  // namespace
}  // namespace gooibak
