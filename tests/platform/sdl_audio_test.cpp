/*
 * Plays tones through the speaker functions into SdlAudio and measures the raw samples that SDL's
 * disk driver writes. SoundHost puts a paced clock behind the waits: a wait sleeps until shortly
 * before its deadline, then takes the deadline itself as the time, so stamps are exact while the
 * sound runs at real speed. record plays one scenario and returns its samples, which are split
 * into sounding runs and held against the planned starts, lengths and pitches. The other tests
 * cover a device that cannot open and calls made outside a device's life.
 */
#include "platform/sdl_audio.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "devices/delay.h"
#include "devices/speaker.h"
#include "support/fake_host.h"
#include "wave_analysis.h"

namespace gooibak {
namespace {

constexpr int RATE = 48000;
constexpr double SAMPLES_PER_MS = RATE / 1000.0;

// The game's clock, run a little ahead of the real one: every change is made slightly
// before its moment, as the game makes it, and every stamp is exactly the one planned.
class PacedClock final : public Clock {
 public:
  // A tone stamped S that lasts 50 ms is ended from real time S + 30 on, which leaves 20 ms to
  // hand the change over before its moment.
  static constexpr auto AHEAD = std::chrono::milliseconds(20);
  TimePoint now() const override { return now_; }
  void advanceTo(TimePoint t) {
    std::this_thread::sleep_until(t - AHEAD);
    if (t > now_) now_ = t;
  }

 private:
  TimePoint now_ = std::chrono::steady_clock::now() + AHEAD;
};

class PacedPump final : public InputPump {
 public:
  explicit PacedPump(PacedClock& clock) : clock_(clock) {}
  void setSink(InputSink*) override {}
  void waitUntil(std::optional<TimePoint> deadline) override {
    // No input ever comes from this pump, so a wait without a deadline would never end; it ends
    // the program instead.
    if (!deadline) throw ProgramEnd{129};
    clock_.advanceTo(*deadline);
  }

 private:
  PacedClock& clock_;
};

// A machine whose only real part is the sound.
class SoundHost final : public Host {
 public:
  Clock& clock() override { return clockImpl; }
  InputPump& input() override { return pump; }
  AudioOut& audio() override { return *audioImpl; }
  std::ostream& out() override { return output; }
  Terminal& terminal() override { return terminalImpl; }
  bool terminalReportsMouse() override { return false; }
  bool openTerminal() override { return true; }

  PacedClock clockImpl;
  PacedPump pump{clockImpl};
  std::unique_ptr<AudioOut> audioImpl = std::make_unique<SdlAudio>();
  std::ostringstream output;
  testing::FakeTerminal terminalImpl;
};

// Whatever is written on standard error while it lives.
class StderrCapture {
 public:
  // Descriptor 2 itself is turned to the file, so text that a C library writes without going
  // through C++ streams is caught too.
  StderrCapture() : file_(std::tmpfile()), saved_(dup(2)) { dup2(fileno(file_), 2); }
  ~StderrCapture() {
    restore();
    std::fclose(file_);
  }
  std::string text() {
    // Ends the capture: restore flushes stderr into the file before it is read, and whatever is
    // written later goes to the real standard error again.
    restore();
    std::string s;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) s.push_back(static_cast<char>(c));
    return s;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  std::FILE* file_;
  int saved_;
};

struct Segment {
  double hertz;
  double ms;
};
// One unbroken stretch of sound. A change of pitch without a gap starts a new segment, not a new
// run.
struct ExpectedRun {
  double startMs;  // after the first run's start
  std::vector<Segment> segments;
};
struct Scenario {
  const char* name;
  std::function<void(Devices&)> play;
  std::vector<ExpectedRun> runs;
};

double pitchOf(double asked) { return pitchForDivisor(speakerDivisor(asked)); }

// Plays a scenario through the speaker onto SDL's disk driver and returns the samples.
std::vector<std::int16_t> record(const Scenario& scenario, std::string& errors) {
  const std::string path = std::string(::testing::TempDir()) + "gooibak_audio_" + std::to_string(getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  unsetenv("SDL_DISKAUDIODELAY");
  std::remove(path.c_str());
  {
    StderrCapture capture;
    SoundHost host;
    Settings settings;
    settings.soundOff = 0;
    TextScreen screen{host.terminalImpl};
    Devices devices{settings, screen, host};
    scenario.play(devices);
    pause(devices, 300);  // room for the silence after the last tone
    // Closed before both readings: complaints made on closing still count, and the file is
    // finished when it is opened below.
    host.audio().close();
    errors = capture.text();
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::int16_t> samples;
  // The file has no header, only 16-bit samples of one channel, so an index divided by 48 is a
  // time in milliseconds.
  for (std::int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
  std::remove(path.c_str());
  return samples;
}

TEST(SdlAudio, EveryToneSoundsAtItsPitchForItsLengthAndThenFallsSilent) {
  const std::vector<Scenario> scenarios = {
      {"tone(80, 50)", [](Devices& d) { tone(d, 80, 50); }, {{0, {{pitchOf(80), 50}}}}},
      {"1000 Hz asked", [](Devices& d) { tone(d, 1000, 50); }, {{0, {{pitchOf(1000), 50}}}}},
      {"clicks",
       [](Devices& d) {
         // Each round takes 30 + 20 = 50 ms, so the runs start at 0, 50 and 100 ms.
         for (int i = 0; i < 3; ++i) {
           tone(d, 80, 30);
           pause(d, 20);
         }
       },
       {{0, {{pitchOf(80), 30}}}, {50, {{pitchOf(80), 30}}}, {100, {{pitchOf(80), 30}}}}},
      {"falling tone ended by a click",
       [](Devices& d) {
         // No speakerOff stands between the pitches, so each replaces the last without a gap: one
         // run of 50 + 50 + 50 + 30 = 180 ms.
         for (const double hz : {1000.0, 500.0, 300.0}) {
           speakerOn(d, hz);
           pause(d, 50);
         }
         tone(d, 80, 30);
       },
       {{0, {{pitchOf(1000), 50}, {pitchOf(500), 50}, {pitchOf(300), 50}, {pitchOf(80), 30}}}}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    std::string errors;
    const std::vector<std::int16_t> samples = record(scenario, errors);
    EXPECT_EQ(errors, "") << "nothing may reach the terminal";
    const auto runs = testing::soundingRuns(samples);
    // Fatal, because the loop below uses r to index the expected runs as well.
    ASSERT_EQ(runs.size(), scenario.runs.size()) << "a silent sample inside a tone, or a tone too many";
    for (const std::int16_t s : samples) ASSERT_LE(std::abs(s), 6000) << "a moderate level";

    for (std::size_t r = 0; r < runs.size(); ++r) {
      SCOPED_TRACE("tone " + std::to_string(r));
      const ExpectedRun& want = scenario.runs[r];
      // Measured from the first run, which leaves out any silence before it. A start 2400 samples
      // later is 50 ms, and the 1 ms allowed is 48 samples.
      EXPECT_NEAR((runs[r].start - runs[0].start) / SAMPLES_PER_MS, want.startMs, 1.0);
      double totalMs = 0;
      std::vector<double> pitches;
      for (const Segment& s : want.segments) {
        totalMs += s.ms;
        pitches.push_back(s.hertz);
      }
      EXPECT_NEAR((runs[r].end - runs[r].start) / SAMPLES_PER_MS, totalMs, 1.0);

      const auto found = testing::pitchSegments(testing::edgesIn(samples, runs[r]), pitches, RATE);
      double atMs = 0;
      for (std::size_t k = 0; k < found.size(); ++k) {
        EXPECT_NEAR(found[k].hertz, want.segments[k].hertz, want.segments[k].hertz * 0.002) << "pitch " << k;
        EXPECT_NEAR((found[k].start - runs[r].start) / SAMPLES_PER_MS, atMs, 1.0) << "start of pitch " << k;
        atMs += want.segments[k].ms;
      }
    }
    ASSERT_FALSE(runs.empty());
    EXPECT_GE((static_cast<long>(samples.size()) - runs.back().end) / SAMPLES_PER_MS, 50.0)
        << "silence after the last tone";
  }
}

TEST(SdlAudio, WithoutADeviceTheSpeakerIsSilentQuietlyAndToneStillLastsItsLength) {
  struct Case {
    const char* driver;
    const char* device;
  };
  // SDL without such a driver; ALSA without such a device, where libasound writes its
  // complaints to standard error by itself.
  for (const Case c : {Case{"no-such-driver", ""}, Case{"alsa", "gooibak_no_such_pcm"}}) {
    SCOPED_TRACE(c.driver);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    setenv("AUDIODEV", c.device, 1);
    StderrCapture capture;
    SoundHost host;
    Settings settings;
    TextScreen screen{host.terminalImpl};
    Devices devices{settings, screen, host};
    const TimePoint before = host.clockImpl.now();
    tone(devices, 80, 50);
    speakerOn(devices, 300);
    speakerOff(devices);
    // Exact, since the clock takes over the deadline that tone waits for, not a measured time;
    // speakerOn and speakerOff add nothing.
    EXPECT_EQ(host.clockImpl.now() - before, Milliseconds(50));
    host.audio().close();
    // A second close must do no harm and stay as quiet as the first.
    host.audio().close();
    EXPECT_EQ(capture.text(), "");
  }
  // Left set, it would name the missing device to later tests in this process.
  unsetenv("AUDIODEV");
}

TEST(SdlAudio, NoDeviceOpensBeforeTheFirstToneNorAfterClose) {
  const std::string path = std::string(::testing::TempDir()) + "gooibak_closed_" + std::to_string(getpid()) + ".raw";
  // A file left behind would pass for an opened device.
  std::remove(path.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  PacedClock clock;
  auto audio = std::make_unique<SdlAudio>();
  audio->silence(clock.now());
  audio->close();
  audio->setTone(440.0, clock.now());
  audio->close();
  EXPECT_FALSE(std::ifstream(path).good()) << "the disk driver wrote its file: a device was opened";
  std::remove(path.c_str());
}

}  // namespace
}  // namespace gooibak
