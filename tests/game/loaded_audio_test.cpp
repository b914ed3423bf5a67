// The terminal's sound, whose module is loaded on a thread of its own: whatever the game
// asks before the module is there reaches it, in order, once it is; nothing after close.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "game/sdl_module_host.h"
#include "support/fake_host.h"
#include "support/stderr_capture.h"

namespace gooibak {
namespace {

using Call = testing::RecordingAudio::Call;

// The sound as the module would make it: it records what reaches it, and says when the
// loader has prepared it (the changes made meanwhile are handed on right after).
class RecordingModuleAudio final : public ModuleAudio {
 public:
  RecordingModuleAudio(testing::RecordingAudio& record, std::function<void()> prepared)
      : record_(record), prepared_(std::move(prepared)) {}
  void prepare() override {
    // Recorded before prepared_ reports it: the report goes through HeldModule's mutex, so a test
    // woken by waitUntilPrepared finds the Prepare entry already in the record.
    record_.prepare();
    prepared_();
  }
  void setTone(double hertz, TimePoint at) override { record_.setTone(hertz, at); }
  void silence(TimePoint at) override { record_.silence(at); }
  void close() override { record_.close(); }
  bool stalled() const override { return false; }

 private:
  // Refers to HeldModule::record, so the HeldModule must outlive the audio; the tests declare it
  // before their LoadedAudio, which is therefore destroyed first.
  testing::RecordingAudio& record_;
  std::function<void()> prepared_;
};

// Plays the part of the module's factory: it has no window to offer, and gives each audio it makes
// the same record and a copy of the callback.
class FakeBackEnds final : public SdlBackEnds {
 public:
  FakeBackEnds(testing::RecordingAudio& record, std::function<void()> prepared)
      : record_(record), prepared_(std::move(prepared)) {}
  std::unique_ptr<ModuleWindow> makeWindow(const sigset_t&) override { return nullptr; }
  std::unique_ptr<ModuleAudio> makeAudio() override {
    return std::make_unique<RecordingModuleAudio>(record_, prepared_);
  }

 private:
  testing::RecordingAudio& record_;
  std::function<void()> prepared_;
};

// What the held loader comes back with: back ends, nothing and no reason, or nothing with a reason
// in two languages. Unbuilt also sets its own flag, which tells it apart from Refused.
enum class Found { Present, Absent, Refused, Unbuilt };

// A module whose loading waits until the test lets it finish.
class HeldModule {
 public:
  // The returned function captures this, so the HeldModule has to live until the loading thread is
  // done with it. It blocks until release() is called; a test that leaves that out leaves the
  // loader waiting.
  LoadedAudio::Loader loader(Found found) {
    return [this, found]() -> SdlModule {
      std::unique_lock lock(mutex_);
      started_ = true;
      // One condition variable serves all three flags, so everyone is woken and the predicates
      // sort out whose flag has changed.
      changed_.notify_all();
      // Waiting gives up the mutex, which lets waitUntilLoading and release() in. A release() made
      // earlier is not lost, as the flag stays set.
      changed_.wait(lock, [&] { return released_; });
      SdlModule module;
      if (found == Found::Absent) module.absent = true;
      if (found == Found::Refused) module.dutch = "laadt niet", module.english = "does not load";
      if (found == Found::Unbuilt) module.unbuilt = true, module.dutch = "niet gebouwd", module.english = "not built";
      if (found != Found::Present) return module;
      // The callback takes the mutex again, which works because prepare() runs after this loader
      // has returned and dropped its lock; called from inside the loader it would deadlock.
      module.backEnds = std::make_unique<FakeBackEnds>(record, [this] {
        const std::lock_guard done(mutex_);
        prepared_ = true;
        changed_.notify_all();
      });
      return module;
    };
  }
  void waitUntilPrepared() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return prepared_; });
  }
  void waitUntilLoading() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_; });
  }
  void release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  testing::RecordingAudio record;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  bool released_ = false;
  bool prepared_ = false;
};

TimePoint at(int ms) { return TimePoint{} + Milliseconds(ms); }

std::vector<Call::Kind> kinds(const std::vector<Call>& calls) {
  std::vector<Call::Kind> k;
  for (const Call& c : calls) k.push_back(c.kind);
  return k;
}

TEST(LoadedAudio, ChangesMadeWhileTheModuleLoadsReachItInOrder) {
  struct Case {
    const char* name;
    bool prepared;  // prepare() before the first tone, as with sound on from the start
  } cases[] = {{"prepared during the calibration", true}, {"loaded by the first tone, after -g", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeldModule module;
    StderrOwner owner;
    LoadedAudio audio(module.loader(Found::Present), owner);
    if (c.prepared) audio.prepare();
    audio.silence(at(0));  // nothing sounds yet: nothing to hand on
    audio.setTone(991.0, at(10));
    audio.setTone(496.0, at(60));
    audio.silence(at(110));
    // The calls above were made while the loader could not finish, so they had to be kept rather
    // than passed straight on.
    module.waitUntilLoading();
    module.release();
    module.waitUntilPrepared();
    audio.setTone(79.0, at(200));  // straight to the module, behind what came before it
    audio.close();
    const std::vector<Call>& calls = module.record.calls;
    // The silence at 0 has left no trace, and Prepare comes first even in the second case, where
    // the test itself never calls prepare().
    ASSERT_EQ(kinds(calls), (std::vector<Call::Kind>{Call::Prepare, Call::Tone, Call::Tone, Call::Silence, Call::Tone,
                                                     Call::Close}));
    EXPECT_EQ(calls[1].hertz, 991.0);
    // The module gets the time of the request, 10 ms here, and not the later moment at which the
    // change was handed on.
    EXPECT_EQ(calls[1].at, at(10));
    EXPECT_EQ(calls[2].hertz, 496.0);
    EXPECT_EQ(calls[3].at, at(110));
    EXPECT_EQ(calls[4].hertz, 79.0);
  }
}

// A refused module is reported with or without a tone, an unbuilt one only once a tone is asked
// for, an absent one not at all. The Dutch line comes before the English one.
TEST(LoadedAudio, WithoutTheModuleItIsSilentAndSaysWhyWhereOneIsRefusedOrTheBuildHasNoSoundForATone) {
  struct Case {
    Found found;
    bool tone;
    std::string said;
  } cases[] = {
      {Found::Absent, true, ""},
      {Found::Refused, true, "gooibak: geen geluid: laadt niet\ngooibak: no sound: does not load\n"},
      {Found::Refused, false, "gooibak: geen geluid: laadt niet\ngooibak: no sound: does not load\n"},
      {Found::Unbuilt, true, "gooibak: geen geluid: niet gebouwd\ngooibak: no sound: not built\n"},
      {Found::Unbuilt, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.found)) + (c.tone ? ", a tone asked" : ", no tone"));
    const testing::StderrIntoFile stderrFile;
    StderrOwner owner;
    HeldModule missing;
    LoadedAudio audio(missing.loader(c.found), owner);
    audio.prepare();
    missing.waitUntilLoading();
    missing.release();
    // The loader may or may not have finished by now, as release() does not wait for it; what is
    // said must be the same either way.
    if (c.tone) audio.setTone(991.0, at(10));
    audio.silence(at(40));
    // Closed before the text is compared, so the message has to be out by the time close()
    // returns.
    audio.close();
    EXPECT_FALSE(audio.stalled());
    EXPECT_EQ(stderrFile.text(), c.said);
  }
}

TEST(LoadedAudio, AfterCloseNothingReachesTheModule) {
  HeldModule module;
  StderrOwner owner;
  LoadedAudio audio(module.loader(Found::Present), owner);
  audio.setTone(991.0, at(10));
  module.waitUntilLoading();
  module.release();
  module.waitUntilPrepared();
  audio.close();
  audio.setTone(496.0, at(60));
  audio.silence(at(90));
  audio.prepare();
  // The second close() is not passed on either: the record holds a single Close, behind the tone
  // that was asked for during loading.
  audio.close();
  EXPECT_EQ(kinds(module.record.calls), (std::vector<Call::Kind>{Call::Prepare, Call::Tone, Call::Close}));
}

}  // namespace
}  // namespace gooibak
