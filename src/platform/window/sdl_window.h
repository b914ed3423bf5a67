#pragma once
// The game in a window of its own through SDL2: the 80 x 25 text screen drawn as the VGA
// colour text mode shows it, scaled to fill the window in the monitor's shape (or by whole
// factors), and the window's keys, mouse and close button as the program's one wait.

#include <signal.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/frame_copy.h"
#include "platform/input.h"
#include "platform/pointer_map.h"
#include "platform/raster/sharp_scale.h"
#include "platform/sdl/sdl_module.h"
#include "platform/process/signal_forwarder.h"
#include "platform/process/signals.h"
#include "platform/text_display.h"
#include "platform/text/cell_grid.h"
#include "platform/window/window_fit.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace gooibak {

class SdlLife;
class WaylandPresenter;

class SdlWindow final : public ModuleWindow {
 public:
  // waitMask: the signal mask to wait with (see takeOverSignals). Sets the window's hints
  // of SDL: make it before any other thread uses SDL.
  SdlWindow(std::shared_ptr<SdlLife> life, const sigset_t& waitMask, const Clock& clock);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool open() override;

  int videoMode() const override;
  void present(const Frame& frame) override;
  void setMouseReporting(MouseReporting reporting) override;
  void restore() override;

  void setSink(InputSink* sink) override { sink_ = sink; }
  void waitUntil(std::optional<TimePoint> deadline) override;

 private:
  // SDL's video, the window and its renderer (on Wayland its buffers): the message when
  // one fails, else empty.
  std::string createWindow();
  void refresh();  // draws the latest frame where its picture differs from the one shown
  void show();     // puts the drawn picture into the window, scaled to its size
  bool handle(const SDL_Event& event);  // true when something reached the sink
  bool handleMouse(const SDL_Event& event);
  void forward(int sig);        // on the forwarder's thread
  void handleSignals();         // those forwarded since the last look
  void toggleFullScreen();
  void toggleOwnFullScreen();  // where no window manager does it
  PictureRect pictureInWindow() const;

  std::shared_ptr<SdlLife> life_;
  const Clock& clock_;
  InputSink* sink_ = nullptr;
  bool open_ = false;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // the scaled picture, of its size in the window
  // On Wayland, where SDL has no framebuffer for the window, in place of the renderer.
  std::unique_ptr<WaylandPresenter> presenter_;
  PictureShape shape_ = PictureShape::Monitor;
  bool ownFullScreen_ = false;  // over the whole screen by its own doing
  struct {
    int x = 0, y = 0, w = 0, h = 0;
  } windowed_;  // its place before that
  TimePoint shownSince_{};  // the blink phases count from here

  FrameCopy latest_;
  FrameCopy drawn_;
  bool drawnValid_ = false;
  bool drawnBlinkOn_ = true;
  std::vector<std::uint8_t> pixels_;  // the drawn picture, 720 x 400
  SharpScaler scaler_;       // and at the window's size
  bool scaledValid_ = false;  // whether the texture shows the drawn picture

  MouseReporting reporting_ = MouseReporting::Off;
  PointerTracker tracker_;

  // Signals are taken by a thread of their own and handed to the wait: as an event while
  // SDL's events run, else through the condition.
  std::mutex signalMutex_;
  std::condition_variable signalled_;
  RecordedSignals forwarded_;          // under signalMutex_
  std::uint32_t signalEvent_ = 0;      // under signalMutex_; 0 while SDL's events do not run
  SignalForwarder forwarder_;          // last: it calls forward() until it is gone
};

}  // namespace gooibak
