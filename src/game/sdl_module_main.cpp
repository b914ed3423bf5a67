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

#include "game/build_parts.h"
#include "game/sdl_module_build.h"
#include "platform/sdl/host_stderr.h"
#include "platform/sdl/sdl_life.h"
#include "platform/sdl/sdl_module.h"
#if GOOIBAK_HAS_SOUND
#include "platform/audio/sdl_audio.h"
#endif
#if GOOIBAK_HAS_WINDOW
#include "platform/window/sdl_window.h"
#endif

// The handles, opaque to the program.
struct GooibakSdl {
  // Every window and sound is constructed with its own copy of this pointer, so deleting the
  // GooibakSdl handle gives up one share and does not by itself destroy the SdlLife while another
  // share is held.
  std::shared_ptr<gooibak::SdlLife> life;
};

#if GOOIBAK_HAS_SOUND
struct GooibakSound {
  explicit GooibakSound(std::shared_ptr<gooibak::SdlLife> life) : audio(std::move(life)) {}
  gooibak::SdlAudio audio;
};

#endif

namespace gooibak {
namespace {

#if GOOIBAK_HAS_WINDOW
// The input a wait took, for the program to have in order; with the window's end last.
class TakenInput final : public InputSink {
 public:
  // The fields run kind, code, row, column, pressed, released; a key fills only the code, a
  // pointer report only the last four.
  void key(int code) override { events.push_back({GOOIBAK_EVENT_KEY, code, 0, 0, 0, 0}); }
  void pointer(const PointerReport& report) override {
    events.push_back({GOOIBAK_EVENT_POINTER, 0, report.position.row, report.position.column,
                      static_cast<std::uint8_t>(report.pressed), static_cast<std::uint8_t>(report.released)});
  }
  // Called once the window's wait has returned, so the end is queued behind the input that wait
  // delivered. Any other reason for returning, such as a passed deadline, queues nothing.
  void ended(const WindowWaitEnd& end) {
    if (end.why == WindowWaitEnd::Why::Closed) events.push_back({GOOIBAK_EVENT_CLOSED, 0, 0, 0, 0, 0});
    if (end.why == WindowWaitEnd::Why::Signal) events.push_back({GOOIBAK_EVENT_SIGNAL_KEY, end.signal, 0, 0, 0, 0});
  }
  // Outlives a single waitWindow call: what did not fit in the caller's array stays here for the
  // next one.
  std::deque<GooibakEvent> events;  // taken and not yet handed back
};

FrameCopy copyOf(const GooibakFrame& frame) {
  FrameCopy copy;
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      // The grid counts from 1 and the C array from 0: row 1, column 1 comes from cells[0][0].
      const GooibakCell& cell = frame.cells[row - 1][column - 1];
      copy.grid.at(row, column) = Cell{cell.character, cell.attribute};
    }
  }
  copy.cursor = CellPos{frame.cursorRow, frame.cursorColumn};
  copy.cursorVisible = frame.cursorVisible != 0;
  // Left empty when the pointer is hidden, so the row and column sent with it are not read.
  if (frame.pointerShown != 0) copy.pointer = CellPos{frame.pointerRow, frame.pointerColumn};
  copy.pointerShape = PointerShape{frame.pointerScreenMask, frame.pointerCursorMask};
  return copy;
}

#endif

// Counts from the epoch of TimePoint's clock, as the program's nanosecondsOf does.
// GOOIBAK_NO_DEADLINE becomes an empty optional, which a caller must rule out before
// dereferencing.
std::optional<TimePoint> momentOf(std::int64_t nanoseconds) {
  if (nanoseconds == GOOIBAK_NO_DEADLINE) return std::nullopt;
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::nanoseconds(nanoseconds)));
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
    // Only in these two categories is the value an errno number the program can turn back into a
    // system error. EAGAIN from a thread that cannot start goes out as EAGAIN; a std::future_error
    // is no system_error and goes out as GOOIBAK_FAILED.
    const bool errorNumber = code.category() == std::generic_category() || code.category() == std::system_category();
    return errorNumber && code.value() > 0 ? code.value() : GOOIBAK_FAILED;
  } catch (...) {
    return GOOIBAK_FAILED;
  }
}

// The work on a handle the program passed, as a status; GOOIBAK_INVALID for none.
template <class Handle, class Work>
GooibakStatus on(Handle* handle, Work&& work) noexcept {
  if (handle == nullptr) return GOOIBAK_INVALID;
  return guarded([&] {
    // Whatever the work returns is dropped, so an entry with more than one good answer, such as
    // openWindow, calls guarded itself.
    work(*handle);
    return GOOIBAK_OK;
  });
}

// A handle made by `make` into `made`, as a status.
template <class Handle, class Make>
GooibakStatus made(Handle** made, Make&& make) noexcept {
  if (made == nullptr) return GOOIBAK_INVALID;
  *made = nullptr;
  // The caller's pointer was nulled first and is set only after make() succeeds, so a throw leaves
  // it null and not dangling.
  return guarded([&] {
    *made = make();
    return GOOIBAK_OK;
  });
}

// The context is not tested: the module only passes it back to these four functions.
bool complete(const GooibakHost* host) {
  return host != nullptr && host->say != nullptr && host->startDropping != nullptr && host->stopDropping != nullptr &&
         host->release != nullptr;
}

}  // namespace
}  // namespace gooibak

namespace gooibak {
namespace {

extern "C" GooibakStatus makeSdl(const GooibakHost* host, GooibakSdl** sdl) {
  // Turned down before anything is taken, so the host still belongs to the caller, which releases
  // it on GOOIBAK_INVALID.
  if (!complete(host)) return GOOIBAK_INVALID;
  std::shared_ptr<HostStderr> link;
  try {
    // If this throws, no HostStderr exists to release the host later, so the catch below must do
    // it by hand.
    link = std::make_shared<HostStderr>(*host);
  } catch (...) {
    host->release(host->context);  // not kept: handed back at once
    return ENOMEM;
  }
  // From here on the link hands the host back whenever it goes.
  return made(sdl, [&] { return new GooibakSdl{std::make_shared<SdlLife>(std::move(link))}; });
}

extern "C" GooibakStatus endSdl(GooibakSdl* sdl) {
  return on(sdl, [](GooibakSdl& own) { delete &own; });
}

#if GOOIBAK_HAS_WINDOW

}  // namespace
}  // namespace gooibak

// Defined at global scope, which is why the namespaces are closed around it: the C table names
// this type, and one declared inside them would be a different type.
struct GooibakWindow {
  explicit GooibakWindow(std::shared_ptr<gooibak::SdlLife> life) : window(std::move(life), clock) {}
  // Declared before the window because members are built in this order: the window's constructor
  // receives the clock, and the clock is destroyed after the window.
  gooibak::SteadyClock clock;
  gooibak::SdlWindow window;
  gooibak::TakenInput taken;
};

namespace gooibak {
namespace {

extern "C" GooibakStatus makeWindow(GooibakSdl* sdl, GooibakWindow** window) {
  // Tested here because the lambda reads sdl->life; in this case the caller's window pointer is
  // left untouched.
  if (sdl == nullptr) return GOOIBAK_INVALID;
  return made(window, [&] { return new GooibakWindow(sdl->life); });
}

extern "C" GooibakStatus openWindow(GooibakWindow* window) {
  if (window == nullptr) return GOOIBAK_INVALID;
  // A window that does not open is an answer, not a failure: the program turns GOOIBAK_REFUSED
  // into false, and other bad statuses into exceptions.
  return guarded([&] { return window->window.open() ? GOOIBAK_OK : GOOIBAK_REFUSED; });
}

extern "C" GooibakStatus presentFrame(GooibakWindow* window, const GooibakFrame* frame) {
  if (frame == nullptr) return GOOIBAK_INVALID;
  // The temporary FrameCopy lives until present() returns, so the frame taken from it may refer to
  // it during the call.
  return on(window, [&](GooibakWindow& own) { own.window.present(copyOf(*frame).frame()); });
}

extern "C" GooibakStatus reportPointer(GooibakWindow* window, std::int32_t reporting) {
  MouseReporting asked = MouseReporting::Off;
  switch (reporting) {
    case GOOIBAK_POINTER_OFF: asked = MouseReporting::Off; break;
    case GOOIBAK_POINTER_PRESSES: asked = MouseReporting::Presses; break;
    case GOOIBAK_POINTER_MOTION: asked = MouseReporting::Motion; break;
    // An unknown number is refused before the window is touched.
    default: return GOOIBAK_INVALID;
  }
  return on(window, [&](GooibakWindow& own) { own.window.setMouseReporting(asked); });
}

extern "C" GooibakStatus restoreWindow(GooibakWindow* window) {
  return on(window, [](GooibakWindow& own) {
    own.window.restore();
    // Drops input taken but not yet handed back, so a window opened again does not begin with old
    // keys.
    own.taken.events.clear();
  });
}

extern "C" GooibakStatus waitWindow(GooibakWindow* window, std::int64_t deadline, std::uint8_t takeInput,
                                    GooibakEvent* events, std::uint32_t capacity, std::uint32_t* taken) {
  // With no capacity the loop below could never hand anything over, and leftover events would stay
  // queued.
  if (events == nullptr || capacity == 0 || taken == nullptr) return GOOIBAK_INVALID;
  *taken = 0;
  if (window != nullptr && !window->window.isOpen()) return GOOIBAK_INVALID;
  return on(window, [&](GooibakWindow& own) {
    TakenInput& input = own.taken;
    // Waits only when nothing is left over. With 70 events queued and a capacity of 64, this call
    // returns 64 and the next returns the other 6 at once, whatever its deadline.
    if (input.events.empty()) {
      // Set again before each wait, since the program may start or stop taking input between
      // calls. With no sink only the window's end can be queued.
      own.window.setSink(takeInput != 0 ? &input : nullptr);
      input.ended(own.window.waitUntil(momentOf(deadline)));
    }
    while (*taken < capacity && !input.events.empty()) {
      events[(*taken)++] = input.events.front();
      input.events.pop_front();
    }
  });
}

extern "C" GooibakStatus wakeWindow(GooibakWindow* window) {
  // The program calls this from its signal thread while waitWindow may be running, so it must not
  // touch own.taken, which has no lock.
  return on(window, [](GooibakWindow& own) { own.window.wake(); });
}

extern "C" GooibakStatus endWindow(GooibakWindow* window) {
  // No wake may still be under way on this handle; the program's window stops its signal forwarder
  // before ending it.
  return on(window, [](GooibakWindow& own) { delete &own; });
}

#else

// A build without the window: the program looks for no module to open one, and no window
// handle can be made.
extern "C" GooibakStatus makeWindow(GooibakSdl*, GooibakWindow** window) {
  // Nulled as made() would do, so the caller finds no stale handle beside the refusal.
  if (window != nullptr) *window = nullptr;
  return GOOIBAK_REFUSED;
}
extern "C" GooibakStatus openWindow(GooibakWindow*) { return GOOIBAK_INVALID; }
extern "C" GooibakStatus presentFrame(GooibakWindow*, const GooibakFrame*) { return GOOIBAK_INVALID; }
extern "C" GooibakStatus reportPointer(GooibakWindow*, std::int32_t) { return GOOIBAK_INVALID; }
extern "C" GooibakStatus restoreWindow(GooibakWindow*) { return GOOIBAK_INVALID; }
extern "C" GooibakStatus waitWindow(GooibakWindow*, std::int64_t, std::uint8_t, GooibakEvent*, std::uint32_t, std::uint32_t* taken) {
  // A caller that reads the count despite the status finds no events.
  if (taken != nullptr) *taken = 0;
  return GOOIBAK_INVALID;
}
extern "C" GooibakStatus wakeWindow(GooibakWindow*) { return GOOIBAK_INVALID; }
extern "C" GooibakStatus endWindow(GooibakWindow*) { return GOOIBAK_INVALID; }

#endif

#if GOOIBAK_HAS_SOUND

extern "C" GooibakStatus makeSound(GooibakSdl* sdl, GooibakSound** sound) {
  if (sdl == nullptr) return GOOIBAK_INVALID;
  return made(sound, [&] { return new GooibakSound(sdl->life); });
}

extern "C" GooibakStatus prepareSound(GooibakSound* sound) {
  return on(sound, [](GooibakSound& own) { own.audio.prepare(); });
}

extern "C" GooibakStatus changeTone(GooibakSound* sound, const GooibakTone* change) {
  // GOOIBAK_NO_DEADLINE has to be refused here: momentOf would return an empty optional, and the
  // next line dereferences it.
  if (change == nullptr || change->at == GOOIBAK_NO_DEADLINE) return GOOIBAK_INVALID;
  const TimePoint at = *momentOf(change->at);
  return on(sound, [&](GooibakSound& own) {
    // 440.0 sounds a tone; 0.0, which the program sends for silence, ends it, as would a negative
    // number or NaN, since neither compares greater than zero.
    if (change->hertz > 0.0) own.audio.setTone(change->hertz, at);
    else own.audio.silence(at);
  });
}

extern "C" GooibakStatus closeSound(GooibakSound* sound, std::uint8_t* stalled) {
  return on(sound, [&](GooibakSound& own) {
    own.audio.close();
    // Read after close(), when the answer is settled. If close() throws, the caller's byte keeps
    // its earlier value.
    if (stalled != nullptr) *stalled = own.audio.stalled() ? 1 : 0;
  });
}

extern "C" GooibakStatus endSound(GooibakSound* sound) {
  // The program's TableSound calls closeSound in its destructor, before its handle is ended here.
  return on(sound, [](GooibakSound& own) { delete &own; });
}

#else

// A build without the sound: the program looks for no module to sound with.
extern "C" GooibakStatus makeSound(GooibakSdl*, GooibakSound** sound) {
  // The same answer as a build without the window gives: GOOIBAK_REFUSED makes the program's
  // makeAudio return none instead of throwing.
  if (sound != nullptr) *sound = nullptr;
  return GOOIBAK_REFUSED;
}
extern "C" GooibakStatus prepareSound(GooibakSound*) { return GOOIBAK_INVALID; }
extern "C" GooibakStatus changeTone(GooibakSound*, const GooibakTone*) { return GOOIBAK_INVALID; }
extern "C" GooibakStatus closeSound(GooibakSound*, std::uint8_t*) { return GOOIBAK_INVALID; }
extern "C" GooibakStatus endSound(GooibakSound*) { return GOOIBAK_INVALID; }

#endif

// Both branches of each #if define the same functions, so no entry is null in any build.
// Designated initializers must keep the order in which the struct declares its fields.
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
  // The table has static storage, so the caller frees nothing, and the pointer holds for as long
  // as the module stays loaded.
  return &gooibak::TABLE;
}
