// The SDL module's entry (gooibak-sdl.so): the sound and the window over one owner of
// SDL's lifetime, behind the plain C table of platform/sdl/sdl_module.h. Every entry
// catches whatever happens inside it and answers with a status.
#include <cerrno>
#include <chrono>
#include <deque>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

#include "game/sdl_module_build.h"
#include "platform/audio/sdl_audio.h"
#include "platform/sdl/host_stderr.h"
#include "platform/sdl/sdl_life.h"
#include "platform/sdl/sdl_module.h"
#include "platform/window/sdl_window.h"

// The handles, opaque to the program.
struct GooibakSdl {
  std::shared_ptr<gooibak::SdlLife> life;
};

struct GooibakSound {
  explicit GooibakSound(std::shared_ptr<gooibak::SdlLife> life) : audio(std::move(life)) {}
  gooibak::SdlAudio audio;
};

namespace gooibak {
namespace {

// The input a wait took, for the program to have in order; with the window's end last.
class TakenInput final : public InputSink {
 public:
  void key(int code) override { events.push_back({GOOIBAK_EVENT_KEY, code, 0, 0, 0, 0}); }
  void pointer(const PointerReport& report) override {
    events.push_back({GOOIBAK_EVENT_POINTER, 0, report.position.row, report.position.column,
                      static_cast<std::uint8_t>(report.pressed), static_cast<std::uint8_t>(report.released)});
  }
  void ended(const WindowWaitEnd& end) {
    if (end.why == WindowWaitEnd::Why::Closed) events.push_back({GOOIBAK_EVENT_CLOSED, 0, 0, 0, 0, 0});
    if (end.why == WindowWaitEnd::Why::Signal) events.push_back({GOOIBAK_EVENT_SIGNAL_KEY, end.signal, 0, 0, 0, 0});
  }
  std::deque<GooibakEvent> events;  // taken and not yet handed back
};

std::optional<TimePoint> momentOf(std::int64_t nanoseconds) {
  if (nanoseconds == GOOIBAK_NO_DEADLINE) return std::nullopt;
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::nanoseconds(nanoseconds)));
}

FrameCopy copyOf(const GooibakFrame& frame) {
  FrameCopy copy;
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      const GooibakCell& cell = frame.cells[row - 1][column - 1];
      copy.grid.at(row, column) = Cell{cell.character, cell.attribute};
    }
  }
  copy.cursor = CellPos{frame.cursorRow, frame.cursorColumn};
  copy.cursorVisible = frame.cursorVisible != 0;
  if (frame.pointerShown != 0) copy.pointer = CellPos{frame.pointerRow, frame.pointerColumn};
  copy.pointerShape = PointerShape{frame.pointerScreenMask, frame.pointerCursorMask};
  return copy;
}

// Whatever the work throws, as a status: nothing of C++ leaves the module.
template <class Work>
GooibakStatus guarded(Work&& work) noexcept {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  } catch (const std::system_error& failure) {
    const std::error_code code = failure.code();
    const bool errorNumber = code.category() == std::generic_category() || code.category() == std::system_category();
    return errorNumber && code.value() > 0 ? code.value() : GOOIBAK_FAILED;
  } catch (...) {
    return GOOIBAK_FAILED;
  }
}

bool complete(const GooibakHost* host) {
  return host != nullptr && host->say != nullptr && host->startDropping != nullptr && host->stopDropping != nullptr &&
         host->release != nullptr;
}

}  // namespace
}  // namespace gooibak

struct GooibakWindow {
  explicit GooibakWindow(std::shared_ptr<gooibak::SdlLife> life) : window(std::move(life), clock) {}
  gooibak::SteadyClock clock;
  gooibak::SdlWindow window;
  gooibak::TakenInput taken;
};

namespace gooibak {
namespace {

extern "C" GooibakStatus makeSdl(const GooibakHost* host, GooibakSdl** made) {
  if (!complete(host) || made == nullptr) return GOOIBAK_INVALID;
  *made = nullptr;
  std::shared_ptr<HostStderr> link;
  try {
    link = std::make_shared<HostStderr>(*host);
  } catch (...) {
    host->release(host->context);  // not kept: handed back at once
    return ENOMEM;
  }
  // From here on the link hands the host back whenever it goes.
  return guarded([&] {
    *made = new GooibakSdl{std::make_shared<SdlLife>(std::move(link))};
    return GOOIBAK_OK;
  });
}

extern "C" GooibakStatus endSdl(GooibakSdl* sdl) {
  if (sdl == nullptr) return GOOIBAK_INVALID;
  return guarded([&] {
    delete sdl;
    return GOOIBAK_OK;
  });
}

extern "C" GooibakStatus makeWindow(GooibakSdl* sdl, GooibakWindow** made) {
  if (sdl == nullptr || made == nullptr) return GOOIBAK_INVALID;
  *made = nullptr;
  return guarded([&] {
    *made = new GooibakWindow(sdl->life);
    return GOOIBAK_OK;
  });
}

extern "C" GooibakStatus openWindow(GooibakWindow* window) {
  if (window == nullptr) return GOOIBAK_INVALID;
  return guarded([&] { return window->window.open() ? GOOIBAK_OK : GOOIBAK_REFUSED; });
}

extern "C" GooibakStatus presentFrame(GooibakWindow* window, const GooibakFrame* frame) {
  if (window == nullptr || frame == nullptr) return GOOIBAK_INVALID;
  return guarded([&] {
    window->window.present(copyOf(*frame).frame());
    return GOOIBAK_OK;
  });
}

extern "C" GooibakStatus reportPointer(GooibakWindow* window, std::int32_t reporting) {
  if (window == nullptr) return GOOIBAK_INVALID;
  MouseReporting asked = MouseReporting::Off;
  switch (reporting) {
    case GOOIBAK_POINTER_OFF: asked = MouseReporting::Off; break;
    case GOOIBAK_POINTER_PRESSES: asked = MouseReporting::Presses; break;
    case GOOIBAK_POINTER_MOTION: asked = MouseReporting::Motion; break;
    default: return GOOIBAK_INVALID;
  }
  return guarded([&] {
    window->window.setMouseReporting(asked);
    return GOOIBAK_OK;
  });
}

extern "C" GooibakStatus restoreWindow(GooibakWindow* window) {
  if (window == nullptr) return GOOIBAK_INVALID;
  return guarded([&] {
    window->window.restore();
    window->taken.events.clear();
    return GOOIBAK_OK;
  });
}

extern "C" GooibakStatus waitWindow(GooibakWindow* window, std::int64_t deadline, std::uint8_t takeInput,
                                    GooibakEvent* events, std::uint32_t capacity, std::uint32_t* taken) {
  if (window == nullptr || events == nullptr || capacity == 0 || taken == nullptr) return GOOIBAK_INVALID;
  *taken = 0;
  if (!window->window.isOpen()) return GOOIBAK_INVALID;
  return guarded([&] {
    TakenInput& input = window->taken;
    if (input.events.empty()) {
      window->window.setSink(takeInput != 0 ? &input : nullptr);
      input.ended(window->window.waitUntil(momentOf(deadline)));
    }
    while (*taken < capacity && !input.events.empty()) {
      events[(*taken)++] = input.events.front();
      input.events.pop_front();
    }
    return GOOIBAK_OK;
  });
}

extern "C" GooibakStatus wakeWindow(GooibakWindow* window) {
  if (window == nullptr) return GOOIBAK_INVALID;
  return guarded([&] {
    window->window.wake();
    return GOOIBAK_OK;
  });
}

extern "C" GooibakStatus endWindow(GooibakWindow* window) {
  if (window == nullptr) return GOOIBAK_INVALID;
  return guarded([&] {
    delete window;
    return GOOIBAK_OK;
  });
}

extern "C" GooibakStatus makeSound(GooibakSdl* sdl, GooibakSound** made) {
  if (sdl == nullptr || made == nullptr) return GOOIBAK_INVALID;
  *made = nullptr;
  return guarded([&] {
    *made = new GooibakSound(sdl->life);
    return GOOIBAK_OK;
  });
}

extern "C" GooibakStatus prepareSound(GooibakSound* sound) {
  if (sound == nullptr) return GOOIBAK_INVALID;
  return guarded([&] {
    sound->audio.prepare();
    return GOOIBAK_OK;
  });
}

extern "C" GooibakStatus changeTone(GooibakSound* sound, const GooibakTone* change) {
  if (sound == nullptr || change == nullptr) return GOOIBAK_INVALID;
  const std::optional<TimePoint> at = momentOf(change->at);
  if (!at) return GOOIBAK_INVALID;
  return guarded([&] {
    if (change->hertz > 0.0) sound->audio.setTone(change->hertz, *at);
    else sound->audio.silence(*at);
    return GOOIBAK_OK;
  });
}

extern "C" GooibakStatus closeSound(GooibakSound* sound, std::uint8_t* stalled) {
  if (sound == nullptr) return GOOIBAK_INVALID;
  return guarded([&] {
    sound->audio.close();
    if (stalled != nullptr) *stalled = sound->audio.stalled() ? 1 : 0;
    return GOOIBAK_OK;
  });
}

extern "C" GooibakStatus endSound(GooibakSound* sound) {
  if (sound == nullptr) return GOOIBAK_INVALID;
  return guarded([&] {
    delete sound;
    return GOOIBAK_OK;
  });
}

constexpr GooibakSdlModule TABLE{
    .token = SDL_MODULE_BUILD,
    .makeSdl = makeSdl,
    .endSdl = endSdl,
    .makeWindow = makeWindow,
    .openWindow = openWindow,
    .presentFrame = presentFrame,
    .reportPointer = reportPointer,
    .restoreWindow = restoreWindow,
    .waitWindow = waitWindow,
    .wakeWindow = wakeWindow,
    .endWindow = endWindow,
    .makeSound = makeSound,
    .prepareSound = prepareSound,
    .changeTone = changeTone,
    .closeSound = closeSound,
    .endSound = endSound,
};

}  // namespace
}  // namespace gooibak

// The module's one export: it hands back the constant table, and does nothing else.
extern "C" __attribute__((visibility("default"))) const GooibakSdlModule* gooibak_sdl_module() {
  return &gooibak::TABLE;
}
