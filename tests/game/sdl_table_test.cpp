// The program's side of the module's C table: the window's wait over a module that hands
// back what a test script says, with the program's signals ending it; and the real module
// holding the program's owner of standard error exactly as long as anything made from it
// lives, handing it back once.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "game/sdl_table_host.h"
#include "platform/process/signals.h"
#include "platform/program_end.h"

namespace gooibak {
namespace {

using namespace std::chrono_literals;

// A module whose window hands back the events of its script, as many as there is room for
// in a call, the rest at the next; with an empty script it waits for a wake or the
// deadline. One at a time: its functions are C's, they find it here.
struct ScriptedModule {
  std::mutex mutex;
  std::condition_variable woken;
  bool wake = false;
  std::deque<GooibakEvent> script;
  std::vector<std::int64_t> deadlines;  // of each wait
  std::vector<bool> takeInput;          // of each wait
};
ScriptedModule* scripted = nullptr;

// SDL's owner in the scripted module: only the host it was lent.
struct ScriptedSdl {
  GooibakHost host;
};
// A handle the program only passes back.
GooibakWindow* const WINDOW_HANDLE = reinterpret_cast<GooibakWindow*>(0x3d1);

extern "C" GooibakStatus makeSdl(const GooibakHost* host, GooibakSdl** made) {
  *made = reinterpret_cast<GooibakSdl*>(new ScriptedSdl{*host});
  return GOOIBAK_OK;
}
extern "C" GooibakStatus endSdl(GooibakSdl* sdl) {
  auto* own = reinterpret_cast<ScriptedSdl*>(sdl);
  own->host.release(own->host.context);
  delete own;
  return GOOIBAK_OK;
}
extern "C" GooibakStatus makeWindow(GooibakSdl*, GooibakWindow** made) {
  *made = WINDOW_HANDLE;
  return GOOIBAK_OK;
}
extern "C" GooibakStatus anyWindow(GooibakWindow* window) { return window == WINDOW_HANDLE ? GOOIBAK_OK : GOOIBAK_INVALID; }
extern "C" GooibakStatus presentFrame(GooibakWindow*, const GooibakFrame*) { return GOOIBAK_OK; }
extern "C" GooibakStatus reportPointer(GooibakWindow*, std::int32_t) { return GOOIBAK_OK; }
extern "C" GooibakStatus waitWindow(GooibakWindow*, std::int64_t deadline, std::uint8_t takeInput, GooibakEvent* events,
                                    std::uint32_t capacity, std::uint32_t* taken) {
  ScriptedModule& m = *scripted;
  std::unique_lock lock(m.mutex);
  m.deadlines.push_back(deadline);
  m.takeInput.push_back(takeInput != 0);
  *taken = 0;
  if (m.script.empty()) {
    const auto until = deadline == GOOIBAK_NO_DEADLINE
                           ? std::chrono::steady_clock::time_point::max()
                           : std::chrono::steady_clock::time_point(std::chrono::nanoseconds(deadline));
    m.woken.wait_until(lock, until, [&] { return m.wake; });
    m.wake = false;
    return GOOIBAK_OK;
  }
  while (*taken < capacity && !m.script.empty()) {
    events[(*taken)++] = m.script.front();
    m.script.pop_front();
  }
  return GOOIBAK_OK;
}
extern "C" GooibakStatus wakeWindow(GooibakWindow*) {
  const std::lock_guard lock(scripted->mutex);
  scripted->wake = true;
  scripted->woken.notify_all();
  return GOOIBAK_OK;
}

constexpr GooibakSdlModule SCRIPTED_TABLE{
    "scripted", makeSdl,   endSdl,    makeWindow, anyWindow, presentFrame, reportPointer, anyWindow,
    waitWindow, wakeWindow, anyWindow, nullptr,    nullptr,   nullptr,      nullptr,       nullptr,
};

class Keys final : public InputSink {
 public:
  void key(int code) override { codes.push_back(code); }
  void pointer(const PointerReport& report) override { pointers.push_back(report); }
  std::vector<int> codes;
  std::vector<PointerReport> pointers;
};

GooibakEvent keyEvent(int code) { return {GOOIBAK_EVENT_KEY, code, 0, 0, 0, 0}; }

class ScriptedWindow : public ::testing::Test {
 protected:
  ScriptedWindow() { scripted = &module; }
  ~ScriptedWindow() override {
    backEnds.reset();
    scripted = nullptr;
  }

  // The window as the window's host makes it, the signals taken over first.
  std::unique_ptr<ModuleWindow> openWindow() {
    backEnds = backEndsFrom(SCRIPTED_TABLE, owner);
    std::unique_ptr<ModuleWindow> window = backEnds->makeWindow(waitMask);
    window->setSink(&keys);
    EXPECT_TRUE(window->open());
    return window;
  }

  ScriptedModule module;
  sigset_t waitMask = takeOverSignals();
  std::shared_ptr<StderrOwner> owner = std::make_shared<StderrOwner>();
  std::unique_ptr<SdlBackEnds> backEnds;
  Keys keys;
};

TEST_F(ScriptedWindow, WhatTheModuleTookInOneWaitReachesTheSinkInOrderBeforeTheWaitReturns) {
  std::unique_ptr<ModuleWindow> window = openWindow();
  constexpr int TYPED = 150;  // more than one call of the module's wait hands back
  for (int i = 0; i < TYPED; ++i) module.script.push_back(keyEvent(1 + i % 127));
  module.script.push_back({GOOIBAK_EVENT_POINTER, 0, 12, 40, 1, 0});
  window->waitUntil(std::nullopt);
  ASSERT_EQ(keys.codes.size(), static_cast<std::size_t>(TYPED));
  for (int i = 0; i < TYPED; ++i) ASSERT_EQ(keys.codes[i], 1 + i % 127) << "key " << i;
  ASSERT_EQ(keys.pointers.size(), 1u);
  EXPECT_EQ(keys.pointers[0].position, (CellPos{12, 40}));
  EXPECT_TRUE(keys.pointers[0].pressed);
  EXPECT_FALSE(keys.pointers[0].released);
  // The first wait as the game asked; the rest only took what had come, without waiting.
  ASSERT_EQ(module.deadlines.size(), 3u);
  EXPECT_EQ(module.deadlines[0], GOOIBAK_NO_DEADLINE);
  EXPECT_EQ(module.deadlines[1], 0);
  EXPECT_EQ(module.deadlines[2], 0);
  // Without a sink the module drops the keys itself.
  window->setSink(nullptr);
  window->waitUntil(std::chrono::steady_clock::now() + 5ms);
  EXPECT_FALSE(module.takeInput.back());
}

TEST_F(ScriptedWindow, TheWindowsEndEndsTheGameWithItsStatusAfterWhatCameBefore) {
  struct Case {
    const char* what;
    GooibakEvent end;
    int status;
  } cases[] = {
      {"the window closed", {GOOIBAK_EVENT_CLOSED, 0, 0, 0, 0, 0}, 128 + SIGHUP},
      {"Ctrl-C in the window", {GOOIBAK_EVENT_SIGNAL_KEY, SIGINT, 0, 0, 0, 0}, 128 + SIGINT},
      {"Ctrl-\\ in the window", {GOOIBAK_EVENT_SIGNAL_KEY, SIGQUIT, 0, 0, 0, 0}, 128 + SIGQUIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    keys.codes.clear();
    std::unique_ptr<ModuleWindow> window = openWindow();
    module.script = {keyEvent('j'), c.end, keyEvent('n')};
    std::optional<int> status;
    try {
      window->waitUntil(std::nullopt);
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(keys.codes, std::vector<int>{'j'}) << "what came before the end, and nothing after it";
    module.script.clear();
  }
}

TEST_F(ScriptedWindow, ASignalEndsTheModulesWaitAndTheGameAsItAsks) {
  std::unique_ptr<ModuleWindow> window = openWindow();
  std::thread sender([] {
    std::this_thread::sleep_for(50ms);
    kill(getpid(), SIGTERM);  // taken by the window's forwarder, blocked everywhere else
  });
  std::optional<int> status;
  try {
    window->waitUntil(std::chrono::steady_clock::now() + 10s);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  sender.join();
  EXPECT_EQ(status, 128 + SIGTERM) << "the wait ran to its deadline";
}

// The real module, loaded as the program loads it (its entry found by name), a window and
// a sound made from it, and ended in an order of their own: SDL's owner first.
TEST(RealModule, HoldsTheProgramsOwnerOfStandardErrorUntilTheLastOfWhatIsMadeFromItHasEnded) {
#ifndef GOOIBAK_SDL_MODULE
  GTEST_SKIP() << "this build has no module with both the window and the sound";
#else
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  void* loaded = dlopen(GOOIBAK_SDL_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(loaded, nullptr) << dlerror();
  const auto entry = reinterpret_cast<GooibakSdlModuleEntry>(dlsym(loaded, GOOIBAK_SDL_MODULE_ENTRY));
  ASSERT_NE(entry, nullptr);
  const GooibakSdlModule& table = *entry();
  const auto owner = std::make_shared<StderrOwner>();
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  std::unique_ptr<SdlBackEnds> backEnds = backEndsFrom(table, owner);
  ASSERT_NE(backEnds, nullptr);
  std::unique_ptr<ModuleWindow> window = backEnds->makeWindow(mask);
  std::unique_ptr<ModuleAudio> audio = backEnds->makeAudio();
  const TimePoint now = std::chrono::steady_clock::now();
  audio->setTone(440.0, now);
  audio->silence(now + 20ms);
  std::this_thread::sleep_for(100ms);  // the device opened, for the tone
  EXPECT_EQ(owner.use_count(), 2);
  backEnds.reset();
  EXPECT_EQ(owner.use_count(), 2) << "the window and the sound still hold SDL's owner";
  audio.reset();
  EXPECT_EQ(owner.use_count(), 2) << "the window still holds it";
  window.reset();
  EXPECT_EQ(owner.use_count(), 1) << "handed back once the last has ended";
#endif
}

}  // namespace
}  // namespace gooibak
