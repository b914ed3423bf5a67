#include "game/sdl_table_host.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/exit_status.h"
#include "platform/process/signal_forwarder.h"
#include "platform/process/signals.h"
#include "platform/program_end.h"

namespace gooibak {
namespace {

// What one call of the window's wait hands back at most.
constexpr std::size_t EVENTS_AT_ONCE = 64;

// The context the module is lent: a share of the owner, until the module lets it go.
StderrOwner& ownerOf(void* context) { return **static_cast<std::shared_ptr<StderrOwner>*>(context); }

// Called by the module, through C: nothing may leave them.
extern "C" void sayOnStderr(void* context, const char* text, std::size_t length) {
  try {
    ownerOf(context).say(std::string_view(text, length));
  } catch (...) {
    // Nothing left to say it with.
  }
}
extern "C" void startDroppingStderr(void* context) {
  try {
    ownerOf(context).startDropping();
  } catch (...) {
    // Descriptor 2 stays as it is: only a library's words may show.
  }
}
extern "C" void stopDroppingStderr(void* context) {
  try {
    ownerOf(context).stopDropping();
  } catch (...) {
    // As above.
  }
}
extern "C" void releaseStderr(void* context) { delete static_cast<std::shared_ptr<StderrOwner>*>(context); }

// A status of the module's as the program's failures are: the system's refusal as the
// system's error, anything else as the module's fault.
void check(GooibakStatus status) {
  if (status == GOOIBAK_OK) return;
  if (status > 0) throw std::system_error(status, std::generic_category());
  throw std::runtime_error("gooibak-sdl.so failed (status " + std::to_string(status) + ")");
}

std::int64_t nanosecondsOf(TimePoint moment) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
}

GooibakFrame frameFor(const Frame& frame) {
  GooibakFrame plain{};
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      const Cell cell = frame.grid.at(row, column);
      plain.cells[row - 1][column - 1] = GooibakCell{cell.ch, cell.attr};
    }
  }
  plain.cursorRow = frame.cursor.row;
  plain.cursorColumn = frame.cursor.column;
  plain.cursorVisible = frame.cursorVisible ? 1 : 0;
  plain.pointerShown = frame.pointer ? 1 : 0;
  plain.pointerScreenMask = frame.pointerShape.screenMask;
  plain.pointerCursorMask = frame.pointerShape.cursorMask;
  if (frame.pointer) {
    plain.pointerRow = frame.pointer->row;
    plain.pointerColumn = frame.pointer->column;
  }
  return plain;
}

std::int32_t reportingFor(MouseReporting reporting) {
  switch (reporting) {
    case MouseReporting::Off: return GOOIBAK_POINTER_OFF;
    case MouseReporting::Presses: return GOOIBAK_POINTER_PRESSES;
    case MouseReporting::Motion: return GOOIBAK_POINTER_MOTION;
  }
  return GOOIBAK_POINTER_OFF;
}

// A handle of the module's, ended through its table by its one owner.
template <class Handle, GooibakStatus (*GooibakSdlModule::*End)(Handle*)>
struct EndThrough {
  const GooibakSdlModule* table;
  void operator()(Handle* handle) const { (table->*End)(handle); }
};
using SdlHandle = std::unique_ptr<GooibakSdl, EndThrough<GooibakSdl, &GooibakSdlModule::endSdl>>;
using WindowHandle = std::unique_ptr<GooibakWindow, EndThrough<GooibakWindow, &GooibakSdlModule::endWindow>>;
using SoundHandle = std::unique_ptr<GooibakSound, EndThrough<GooibakSound, &GooibakSdlModule::endSound>>;

// The module's window. The signals stay the program's: a thread of their own takes them
// and wakes the module's wait, and this side looks at them on each of its returns.
class TableWindow final : public ModuleWindow {
 public:
  TableWindow(const GooibakSdlModule& table, WindowHandle window, const sigset_t& waitMask)
      : table_(table), window_(std::move(window)), forwarder_(waitMask, [this](int sig) { forward(sig); }) {}
  ~TableWindow() override {
    // A terminating signal that came too late for the game's last wait is handed on to
    // the program's own end, not lost with the window.
    forwarder_.stop();
    if (forwarded_.terminating != 0) kill(getpid(), forwarded_.terminating);
    restore();
  }
  TableWindow(const TableWindow&) = delete;
  TableWindow& operator=(const TableWindow&) = delete;

  bool open() override {
    const GooibakStatus status = table_.openWindow(window_.get());
    if (status == GOOIBAK_REFUSED) return false;
    check(status);
    open_ = true;
    return true;
  }
  int videoMode() const override { return COLOUR_TEXT_MODE; }
  void present(const Frame& frame) override {
    const GooibakFrame plain = frameFor(frame);
    check(table_.presentFrame(window_.get(), &plain));
  }
  void setMouseReporting(MouseReporting reporting) override {
    check(table_.reportPointer(window_.get(), reportingFor(reporting)));
  }
  void restore() override {
    table_.restoreWindow(window_.get());  // nothing more to do where even that fails
    open_ = false;
  }
  void setSink(InputSink* sink) override { sink_ = sink; }
  void waitUntil(std::optional<TimePoint> deadline) override {
    if (open_) waitInWindow(deadline);
    else waitForSignals(deadline);
  }

 private:
  // Before the window is open (the calibration) only the clock and signals count.
  void waitForSignals(std::optional<TimePoint> deadline) {
    for (;;) {
      handleSignals();
      std::unique_lock lock(signalMutex_);
      if (forwarded_.any()) continue;
      if (!deadline) {
        signalled_.wait(lock);
      } else if (signalled_.wait_until(lock, *deadline) == std::cv_status::timeout) {
        return;
      }
    }
  }

  void waitInWindow(std::optional<TimePoint> deadline) {
    std::array<GooibakEvent, EVENTS_AT_ONCE> events{};
    bool delivered = false;
    for (;;) {
      handleSignals();
      std::uint32_t taken = 0;
      check(table_.waitWindow(window_.get(), deadline ? nanosecondsOf(*deadline) : GOOIBAK_NO_DEADLINE,
                              sink_ != nullptr ? 1 : 0, events.data(), events.size(), &taken));
      for (std::uint32_t i = 0; i < taken; ++i) delivered = deliver(events[i]) || delivered;
      // A signal forwarded while the module took its events woke it: looked at now.
      handleSignals();
      if (taken == events.size()) {
        // More may wait: taken without waiting, as they came.
        deadline = TimePoint{};
        continue;
      }
      if (delivered || (deadline && std::chrono::steady_clock::now() >= *deadline)) return;
    }
  }

  // True when it reached the sink; the window's end ends the game.
  bool deliver(const GooibakEvent& event) {
    switch (event.kind) {
      // The window closed (or destroyed from outside) is the end of input, a hang-up.
      case GOOIBAK_EVENT_CLOSED: throw ProgramEnd{exit_status::HANG_UP};
      case GOOIBAK_EVENT_SIGNAL_KEY: throw ProgramEnd{exit_status::signalled(event.code)};
      case GOOIBAK_EVENT_KEY:
        if (sink_ == nullptr) return false;
        sink_->key(event.code);
        return true;
      case GOOIBAK_EVENT_POINTER:
        if (sink_ == nullptr) return false;
        sink_->pointer(PointerReport{CellPos{event.row, event.column}, event.pressed != 0, event.released != 0});
        return true;
      default: return false;
    }
  }

  // On the forwarder's thread.
  void forward(int sig) {
    {
      const std::lock_guard lock(signalMutex_);
      if (isTerminatingSignal(sig)) {
        if (forwarded_.terminating == 0) forwarded_.terminating = sig;
      } else if (sig == SIGTSTP) {
        forwarded_.suspend = true;
      } else {
        return;  // a new size means nothing to a window
      }
      signalled_.notify_all();
    }
    // Recorded first: the wait it ends finds it.
    table_.wakeWindow(window_.get());
  }

  // Those forwarded since the last look.
  void handleSignals() {
    RecordedSignals taken;
    {
      const std::lock_guard lock(signalMutex_);
      std::swap(taken, forwarded_);
    }
    if (taken.terminating != 0) throw ProgramEnd{exit_status::signalled(taken.terminating)};
    if (taken.suspend) suspendProcess();
  }

  const GooibakSdlModule& table_;
  WindowHandle window_;
  InputSink* sink_ = nullptr;
  bool open_ = false;
  std::mutex signalMutex_;
  std::condition_variable signalled_;
  RecordedSignals forwarded_;   // under signalMutex_
  SignalForwarder forwarder_;   // last: it calls forward() until it is gone
};

class TableSound final : public ModuleAudio {
 public:
  TableSound(const GooibakSdlModule& table, SoundHandle sound) : table_(table), sound_(std::move(sound)) {}
  ~TableSound() override { close(); }
  TableSound(const TableSound&) = delete;
  TableSound& operator=(const TableSound&) = delete;

  void prepare() override { check(table_.prepareSound(sound_.get())); }
  void setTone(double hertz, TimePoint at) override {
    if (hertz > 0.0) change(hertz, at);
  }
  void silence(TimePoint at) override { change(0.0, at); }
  void close() override {
    if (closed_) return;
    closed_ = true;
    std::uint8_t stalled = 0;
    if (table_.closeSound(sound_.get(), &stalled) == GOOIBAK_OK) stalled_ = stalled != 0;
  }
  bool stalled() const override { return stalled_; }

 private:
  void change(double hertz, TimePoint at) {
    const GooibakTone tone{hertz, nanosecondsOf(at)};
    check(table_.changeTone(sound_.get(), &tone));
  }

  const GooibakSdlModule& table_;
  SoundHandle sound_;
  bool closed_ = false;
  bool stalled_ = false;
};

class TableBackEnds final : public SdlBackEnds {
 public:
  TableBackEnds(const GooibakSdlModule& table, SdlHandle sdl) : table_(table), sdl_(std::move(sdl)) {}

  // None where the module was built without the part.
  std::unique_ptr<ModuleWindow> makeWindow(const sigset_t& waitMask) override {
    GooibakWindow* made = nullptr;
    const GooibakStatus status = table_.makeWindow(sdl_.get(), &made);
    if (status == GOOIBAK_REFUSED) return nullptr;
    check(status);
    WindowHandle window(made, {&table_});
    return std::make_unique<TableWindow>(table_, std::move(window), waitMask);
  }
  std::unique_ptr<ModuleAudio> makeAudio() override {
    GooibakSound* made = nullptr;
    const GooibakStatus status = table_.makeSound(sdl_.get(), &made);
    if (status == GOOIBAK_REFUSED) return nullptr;
    check(status);
    SoundHandle sound(made, {&table_});
    return std::make_unique<TableSound>(table_, std::move(sound));
  }

 private:
  const GooibakSdlModule& table_;
  SdlHandle sdl_;
};

}  // namespace

GooibakHost hostOver(std::shared_ptr<StderrOwner> owner) {
  return GooibakHost{new std::shared_ptr<StderrOwner>(std::move(owner)), sayOnStderr, startDroppingStderr,
                     stopDroppingStderr, releaseStderr};
}

std::unique_ptr<SdlBackEnds> backEndsFrom(const GooibakSdlModule& table, std::shared_ptr<StderrOwner> owner) {
  const GooibakHost host = hostOver(std::move(owner));
  GooibakSdl* made = nullptr;
  const GooibakStatus status = table.makeSdl(&host, &made);
  // Refused as it stands, the host was never taken; otherwise the module releases it.
  if (status == GOOIBAK_INVALID) releaseStderr(host.context);
  if (status > 0) check(status);
  if (status != GOOIBAK_OK) return nullptr;
  SdlHandle sdl(made, {&table});
  return std::make_unique<TableBackEnds>(table, std::move(sdl));
}

}  // namespace gooibak
