#pragma once
// The game in a window of its own through SDL2: the 80 x 25 text screen drawn as the VGA
// colour text mode shows it, scaled to fill the window in the monitor's shape (or by whole
// factors), and the window's keys, mouse and close button as the program's one wait. The
// signals are the program's: it ends the wait with wake() to look at them.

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

// Why a wait of the window ended.
struct WindowWaitEnd {
  enum class Why {
    Input,     // input has reached the sink
    Deadline,  // the deadline has passed
    Woken,     // wake() was called
    Closed,    // the window closed, or destroyed from outside
    Signal,    // a key that stands for `signal` (Ctrl-C)
  };
  Why why = Why::Deadline;
  int signal = 0;
};

class SdlWindow final : public TextDisplay {
 public:
  // Sets the window's hints of SDL: make it before any other thread uses SDL.
  SdlWindow(std::shared_ptr<SdlLife> life, const Clock& clock);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window. False (and one line on standard error) without a display.
  bool open();
  bool isOpen() const { return open_; }

  int videoMode() const override;
  void present(const Frame& frame) override;
  void setMouseReporting(MouseReporting reporting) override;
  void restore() override;

  // Where keys and pointer reports go; none drops them.
  void setSink(InputSink* sink) { sink_ = sink; }
  // With the window open: until input has reached the sink, a key or the window's close
  // ends the game, the deadline passes, or wake() is called, whichever comes first.
  WindowWaitEnd waitUntil(std::optional<TimePoint> deadline);
  // Ends the wait now, or the next one at once. From any thread.
  void wake();

 private:
  // SDL's video, the window and its renderer (on Wayland its buffers): the message when
  // one fails, else empty.
  std::string createWindow();
  void refresh();  // draws the latest frame where its picture differs from the one shown
  void show();     // puts the drawn picture into the window, scaled to its size
  // Whether it reached the sink; an event that ends the wait at once says so in `end`.
  bool handle(const SDL_Event& event, std::optional<WindowWaitEnd>& end);
  bool handleMouse(const SDL_Event& event);
  bool takeWake();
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

  // A wake may come from another thread: it is marked, and while SDL's events run also
  // sent as an event, which ends SDL's wait.
  std::mutex wakeMutex_;
  bool woken_ = false;            // under wakeMutex_
  std::uint32_t wakeEvent_ = 0;   // under wakeMutex_; 0 while SDL's events do not run
};

}  // namespace gooibak
