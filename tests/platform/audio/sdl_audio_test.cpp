#include "platform/audio/sdl_audio.h"

#include <SDL.h>

#include <fcntl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "devices/delay.h"
#include "devices/speaker.h"
#include "game/sdl_table_host.h"
#include "platform/sdl/sdl_life.h"
#include "support/fake_host.h"
#include "wave_analysis.h"

namespace gooibak {
namespace {

constexpr int RATE = 48000;

// SDL's owner as the module makes it, over the program's owner of standard error.
std::shared_ptr<SdlLife> newSdl() {
  return std::make_shared<SdlLife>(std::make_shared<HostStderr>(hostOver(std::make_shared<StderrOwner>())));
}
constexpr double SAMPLES_PER_MS = RATE / 1000.0;

// The game's clock, run a little ahead of the real one: every change is made slightly
// before its moment, as the game makes it, and every stamp is exactly the one planned.
class PacedClock final : public Clock {
 public:
  static constexpr auto AHEAD = std::chrono::milliseconds(20);
  TimePoint now() const override { return now_; }
  void advanceTo(TimePoint t) {
    const TimePoint wake = t - AHEAD;
    std::this_thread::sleep_until(wake);
    late_ = std::max(late_, std::chrono::steady_clock::now() - wake);
    if (t > now_) now_ = t;
  }
  // Whether every change was made before its moment. A thread woken later than that, on a
  // machine too busy to keep time, makes the sound lay its stamps anew, as it should.
  bool keptTime() const { return late_ < AHEAD; }

 private:
  TimePoint now_ = std::chrono::steady_clock::now() + AHEAD;
  std::chrono::steady_clock::duration late_{};
};

class PacedPump final : public InputPump {
 public:
  explicit PacedPump(PacedClock& clock) : clock_(clock) {}
  void setSink(InputSink*) override {}
  void waitUntil(std::optional<TimePoint> deadline) override {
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
  void reportFailure(std::string_view lines) override { output << lines; }
  TextDisplay& display() override { return displayImpl; }
  bool displayReportsMouse() override { return false; }
  bool openDisplay() override { return true; }

  PacedClock clockImpl;
  PacedPump pump{clockImpl};
  std::unique_ptr<AudioOut> audioImpl = std::make_unique<SdlAudio>(newSdl());
  std::ostringstream output;
  testing::FakeDisplay displayImpl;
};

// Whatever is written on standard error while it lives.
// Standard error of the test on a terminal of its own while it lives, as a player's is:
// what reaches it is what a player would see.
class StderrCapture {
 public:
  StderrCapture() : saved_(dup(2)) {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) std::abort();
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    dup2(slave_, 2);
  }
  ~StderrCapture() {
    restore();
    ::close(slave_);
    ::close(master_);
  }
  std::string text() {
    restore();
    std::string s;
    char buffer[4096];
    for (ssize_t n; (n = read(master_, buffer, sizeof buffer)) > 0;) s.append(buffer, static_cast<std::size_t>(n));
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
  int master_ = -1, slave_ = -1;
  int saved_;
};

struct Segment {
  double hertz;
  double ms;
};
constexpr double AFTER_SLEEP = -1.0;  // a tone after the device has slept: its start is its own
struct ExpectedRun {
  double startMs;  // after the first run's start, or AFTER_SLEEP
  std::vector<Segment> segments;
};
struct Scenario {
  const char* name;
  std::function<void(Devices&)> play;
  std::vector<ExpectedRun> runs;
};

double pitchOf(double asked) { return pitchForDivisor(speakerDivisor(asked)); }

// SDL's disk driver writing into a FIFO. The reader keeps whatever arrives, over every
// time the device is opened (a file would be emptied at each opening), until it is
// stopped; a reader that never reads makes a device that stalls once the pipe is full.
class FifoSink {
 public:
  explicit FifoSink(bool reading)
      : path_(std::string(::testing::TempDir()) + "gooibak_audio_" + std::to_string(getpid()) + ".fifo") {
    std::remove(path_.c_str());
    mkfifo(path_.c_str(), 0600);
    // Read and write: the device can open it at once, and a closed device is no end.
    fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    unsetenv("SDL_DISKAUDIODELAY");
    if (reading) reader_ = std::thread([this] { read(); });
  }
  ~FifoSink() {
    stop();
    ::close(fd_);
    std::remove(path_.c_str());
  }
  FifoSink(const FifoSink&) = delete;
  FifoSink& operator=(const FifoSink&) = delete;

  std::vector<std::int16_t> samples() {
    stop();
    std::vector<std::int16_t> out(bytes_.size() / sizeof(std::int16_t));
    std::memcpy(out.data(), bytes_.data(), out.size() * sizeof(std::int16_t));
    return out;
  }

 private:
  void stop() {
    stopping_ = true;
    if (reader_.joinable()) reader_.join();
  }
  void read() {
    char buffer[8192];
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) == 1) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) bytes_.insert(bytes_.end(), buffer, buffer + n);
      } else if (stopping_) {
        return;
      }
    }
  }
  std::string path_;
  int fd_ = -1;
  std::atomic<bool> stopping_{false};
  std::vector<char> bytes_;
  std::thread reader_;
};

// How many of the process's threads have a name that begins so.
int threadsNamed(std::string_view prefix) {
  int n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    n += name.starts_with(prefix);
  }
  return n;
}

// The threads SDL runs a device on.
int deviceThreads() { return threadsNamed("SDLAudio"); }

// Waits, with room for a busy machine, until the condition holds.
bool eventually(const std::function<bool()>& condition) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool audioStarted() { return SDL_WasInit(SDL_INIT_AUDIO) != 0; }

// Plays a scenario through the speaker onto SDL's disk driver and returns the samples;
// keptTime tells whether the playing thread made every change before its moment.
std::vector<std::int16_t> record(const Scenario& scenario, std::string& errors, bool& keptTime) {
  FifoSink sink(true);
  {
    StderrCapture capture;
    SoundHost host;
    Settings settings;
    settings.soundOff = 0;
    TextScreen screen{host.displayImpl};
    Devices devices{settings, screen, host};
    scenario.play(devices);
    pause(devices, 300);  // room for the silence after the last tone
    keptTime = host.clockImpl.keptTime();
    host.audio().close();
    errors = capture.text();
  }
  return sink.samples();
}

// The scenario's samples from a run whose thread kept its time, tried a few times over;
// none when the machine stays too busy for it.
std::optional<std::vector<std::int16_t>> recordInTime(const Scenario& scenario, std::string& errors) {
  constexpr int ATTEMPTS = 5;
  for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
    bool keptTime = false;
    std::vector<std::int16_t> samples = record(scenario, errors, keptTime);
    if (keptTime) return samples;
  }
  return std::nullopt;
}

TEST(SdlAudio, EveryToneSoundsAtItsPitchForItsLengthAndThenFallsSilent) {
  const std::vector<Scenario> scenarios = {
      {"tone(80, 50)", [](Devices& d) { tone(d, 80, 50); }, {{0, {{pitchOf(80), 50}}}}},
      {"1000 Hz asked", [](Devices& d) { tone(d, 1000, 50); }, {{0, {{pitchOf(1000), 50}}}}},
      {"clicks",
       [](Devices& d) {
         for (int i = 0; i < 3; ++i) {
           tone(d, 80, 30);
           pause(d, 20);
         }
       },
       {{0, {{pitchOf(80), 30}}}, {50, {{pitchOf(80), 30}}}, {100, {{pitchOf(80), 30}}}}},
      {"falling tone ended by a click",
       [](Devices& d) {
         for (const double hz : {1000.0, 500.0, 300.0}) {
           speakerOn(d, hz);
           pause(d, 50);
         }
         tone(d, 80, 30);
       },
       {{0, {{pitchOf(1000), 50}, {pitchOf(500), 50}, {pitchOf(300), 50}, {pitchOf(80), 30}}}}},
      {"after a silence the device sleeps; the next tones sound as before",
       [](Devices& d) {
         tone(d, 1000, 50);
         pause(d, 20);
         tone(d, 80, 30);
         EXPECT_EQ(deviceThreads(), 1) << "the device runs while it plays";
         pause(d, 600);
         EXPECT_EQ(deviceThreads(), 0) << "the device sleeps";
         for (const double hz : {1000.0, 500.0}) {
           speakerOn(d, hz);
           pause(d, 50);
         }
         tone(d, 80, 30);
       },
       {{0, {{pitchOf(1000), 50}}},
        {70, {{pitchOf(80), 30}}},
        {AFTER_SLEEP, {{pitchOf(1000), 50}, {pitchOf(500), 50}, {pitchOf(80), 30}}}}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    std::string errors;
    const std::optional<std::vector<std::int16_t>> recorded = recordInTime(scenario, errors);
    if (!recorded) GTEST_SKIP() << "the machine was too busy to play the scenario in time";
    const std::vector<std::int16_t>& samples = *recorded;
    EXPECT_EQ(errors, "") << "nothing may reach the terminal";
    const auto runs = testing::soundingRuns(samples);
    ASSERT_EQ(runs.size(), scenario.runs.size()) << "a silent sample inside a tone, or a tone too many";
    for (const std::int16_t s : samples) ASSERT_LE(std::abs(s), 6000) << "a moderate level";

    for (std::size_t r = 0; r < runs.size(); ++r) {
      SCOPED_TRACE("tone " + std::to_string(r));
      const ExpectedRun& want = scenario.runs[r];
      if (want.startMs != AFTER_SLEEP) {
        EXPECT_NEAR((runs[r].start - runs[0].start) / SAMPLES_PER_MS, want.startMs, 1.0);
      }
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
    TextScreen screen{host.displayImpl};
    Devices devices{settings, screen, host};
    const TimePoint before = host.clockImpl.now();
    tone(devices, 80, 50);
    speakerOn(devices, 300);
    speakerOff(devices);
    EXPECT_EQ(host.clockImpl.now() - before, Milliseconds(50));
    host.audio().close();
    host.audio().close();
    EXPECT_EQ(capture.text(), "");
  }
  unsetenv("AUDIODEV");
}

TEST(SdlAudio, AStalledDeviceNeitherSlowsTheTonesNorHoldsUpTheClose) {
  // The device's thread stays blocked in its write; when the pipe goes at the end, that
  // write must fail rather than kill the test.
  std::signal(SIGPIPE, SIG_IGN);
  FifoSink sink(false);  // nobody reads: the pipe fills and the device's thread blocks
  StderrCapture capture;
  SoundHost host;
  Settings settings;
  TextScreen screen{host.displayImpl};
  Devices devices{settings, screen, host};
  // Three seconds of clicks, well past the pipe's 0.7 s of samples and past the ring's
  // room for changes.
  using Seconds = std::chrono::duration<double>;
  const Seconds planned = std::chrono::milliseconds(300 * (5 + 5));
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 300; ++i) {
    tone(devices, 80, 5);
    pause(devices, 5);
  }
  const Seconds played = std::chrono::steady_clock::now() - start;
  host.audio().close();
  const Seconds closed = std::chrono::steady_clock::now() - start - played;
  // Shares of the planned time rather than bounds of their own: the clock's waits keep to
  // their moments however late one wakes, and a wait for the stalled device never ends.
  EXPECT_LT(played / planned, 1.5) << played.count() << " s: the tones waited for the device";
  EXPECT_LT(closed / planned, 0.5) << closed.count() << " s: the close waited for the device";
  EXPECT_EQ(capture.text(), "");
}

TEST(SdlAudio, NoDeviceOpensBeforeTheFirstToneNorAfterClose) {
  const std::string path = std::string(::testing::TempDir()) + "gooibak_closed_" + std::to_string(getpid()) + ".raw";
  std::remove(path.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  PacedClock clock;
  auto audio = std::make_unique<SdlAudio>(newSdl());
  audio->silence(clock.now());
  audio->close();
  audio->setTone(440.0, clock.now());
  audio->close();
  EXPECT_FALSE(std::ifstream(path).good()) << "the disk driver wrote its file: a device was opened";
  std::remove(path.c_str());
}

// The sound's keeper owns the whole of SDL's audio: SDL counts it as started exactly while
// a device runs, and not while the keeper sleeps between tones.
TEST(SdlAudio, SdlCountsItsAudioStartedOnlyWhileADeviceRuns) {
  FifoSink sink(true);
  SdlAudio audio(newSdl());
  audio.prepare();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const TimePoint at = std::chrono::steady_clock::now();
    audio.setTone(440.0, at);
    ASSERT_TRUE(eventually([] { return deviceThreads() == 1; })) << "the tone's device never ran";
    EXPECT_TRUE(audioStarted());
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
    audio.silence(at + std::chrono::milliseconds(50));
    ASSERT_TRUE(eventually([] { return deviceThreads() == 0; })) << "the device never slept";
    EXPECT_TRUE(eventually([] { return !audioStarted(); })) << "asleep, and SDL still counts its audio started";
  }
  audio.close();
  EXPECT_FALSE(audioStarted());
}

// What the sound's sleep relies on in the SDL it is built with: the audio stopped leaves
// none of the driver's threads running (ALSA's hotplug thread wakes ten times a second),
// and started again it finds the driver it found the first time.
TEST(SdlLife, TheAudioStoppedEndsTheDriversThreadsAndStartsAgainWithTheSameDriver) {
  unsetenv("SDL_AUDIODRIVER");  // SDL looks for a driver itself, as in a plain run
  struct Case {
    const char* driver;  // SDL_AUDIODRIVER, or none
    const char* threads;  // what the driver runs while started
  };
  for (const Case c : {Case{nullptr, nullptr}, Case{"alsa", "SDLHotplugALSA"}}) {
    SCOPED_TRACE(c.driver != nullptr ? c.driver : "SDL's own choice");
    if (c.driver != nullptr) setenv("SDL_AUDIODRIVER", c.driver, 1);
    const std::shared_ptr<SdlLife> life = newSdl();
    if (!life->start(SDL_INIT_AUDIO)) GTEST_SKIP() << "no sound driver starts here";
    const std::string first = SDL_GetCurrentAudioDriver();
    if (c.threads != nullptr) {
      EXPECT_TRUE(eventually([&] { return threadsNamed(c.threads) == 1; })) << c.threads << " never ran";
    }
    for (int round = 0; round < 2; ++round) {
      life->stop(SDL_INIT_AUDIO);
      EXPECT_FALSE(audioStarted());
      EXPECT_EQ(SDL_GetCurrentAudioDriver(), nullptr);
      EXPECT_TRUE(eventually([] { return threadsNamed("SDLHotplug") == 0; })) << "a driver's thread stays awake";
      ASSERT_TRUE(life->start(SDL_INIT_AUDIO));
      EXPECT_TRUE(audioStarted());
      EXPECT_EQ(SDL_GetCurrentAudioDriver(), first);
    }
    life->stop(SDL_INIT_AUDIO);
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace gooibak
