#include "platform/window/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "platform/raster/icon.h"
#include "platform/raster/text_raster.h"
#include "platform/sdl/sdl_life.h"
#include "platform/window/wayland_presenter.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_messages.h"
#include "platform/window/x_desktop.h"
#include "platform/window/x_errors.h"

namespace gooibak {
namespace {

constexpr const char* WINDOW_TITLE = "GOOIBAK";
// The window's own icon, for the window manager's frame and task switcher; the desktop
// entry's icon comes from the icon theme instead.
constexpr int WINDOW_ICON_SIZE = 64;
void setIcon(SDL_Window* window) {
  std::vector<std::uint8_t> pixels = drawIcon(WINDOW_ICON_SIZE);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), WINDOW_ICON_SIZE, WINDOW_ICON_SIZE, 32,
                                                         WINDOW_ICON_SIZE * ICON_BYTES_PER_PIXEL, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;  // only the icon missing: not worth failing for
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

bool set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// Milliseconds to wait for a moment `left` ahead: rounded up, so that the wait does not
// end before it.
int waitMilliseconds(std::chrono::steady_clock::duration left) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::clamp<long long>(ms, 1, INT_MAX));
}

// Whether the two frames show the same picture (in the same blink phase).
bool looksAlike(const FrameCopy& a, const FrameCopy& b) {
  const bool samePointer = a.pointer == b.pointer && (!a.pointer || a.pointerShape == b.pointerShape);
  const bool sameCursor = a.cursorVisible == b.cursorVisible && (!a.cursorVisible || a.cursor == b.cursor);
  return a.grid == b.grid && samePointer && sameCursor;
}

}  // namespace

SdlWindow::SdlWindow(std::shared_ptr<SdlLife> life, const Clock& clock) : life_(std::move(life)), clock_(clock) {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Drawn in software, straight to the window: a GL driver would wake threads of its own
  // (llvmpipe: one a core) at every blink. SDL_RENDER_DRIVER and
  // SDL_FRAMEBUFFER_ACCELERATION in the environment still choose otherwise.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

SdlWindow::~SdlWindow() { restore(); }

int SdlWindow::videoMode() const { return COLOUR_TEXT_MODE; }

bool SdlWindow::open() {
  if (open_) return true;
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    life_->hostStderr().say(noDisplaySetMessage());
    return false;
  }
  shape_ = pictureShapeFor(std::getenv("GOOIBAK_WINDOW_SCALE"));
  std::string problem;
  {
    const HostStderr::Dropping dropping(life_->hostStderr());
    problem = createWindow();
  }
  if (!problem.empty()) {
    restore();
    life_->hostStderr().say(problem);
    return false;
  }
  pixels_.assign(RASTER_BYTES, 0);
  {
    const std::lock_guard lock(wakeMutex_);
    wakeEvent_ = SDL_RegisterEvents(1);
  }
  shownSince_ = clock_.now();
  drawnValid_ = false;
  open_ = true;
  setMouseReporting(reporting_);
  refresh();
  return true;
}

std::string SdlWindow::createWindow() {
  handleXErrors(life_->sharedHostStderr());
  const bool x11 = set("DISPLAY");
  const char* variable = x11 ? "DISPLAY" : "WAYLAND_DISPLAY";
  if (!life_->start(SDL_INIT_VIDEO)) return noDisplayAnswersMessage(variable, std::getenv(variable));
  videoStarted_ = true;
  // Where no display answers, SDL falls back on drivers that show nothing.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy") return noDisplayAnswersMessage(variable, std::getenv(variable));
  // Once connected, a display that goes away ends the game.
  handleDisplayLoss();

  const WindowSize smallest = smallestWindow(shape_);
  WindowSize size = naturalSize(shape_);
  SDL_Rect desktop{};
  if (SDL_GetDisplayUsableBounds(0, &desktop) == 0) {
    size = firstWindowSize(desktop.w, desktop.h, shape_);
    if (size == WindowSize{}) return screenTooSmallMessage(desktop.w, desktop.h, smallest);
  }
  window_ = SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                             SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) return noWindowMessage(SDL_GetError());
  watchWindow(xWindowOf(window_));
  SDL_SetWindowMinimumSize(window_, smallest.width, smallest.height);
  setIcon(window_);
  presenter_ = WaylandPresenter::forWindow(window_);
  if (presenter_ != nullptr) return "";
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) return noWindowMessage(SDL_GetError());
  return "";
}

void SdlWindow::present(const Frame& frame) {
  latest_ = FrameCopy::of(frame);
  if (open_) refresh();
}

void SdlWindow::refresh() {
  const bool blinkOn = blinkPhaseAt(clock_.now() - shownSince_);
  const Frame frame = latest_.frame();
  if (drawnValid_ && looksAlike(latest_, drawn_) && (blinkOn == drawnBlinkOn_ || !frameBlinks(frame))) return;
  rasterise(frame, blinkOn, RasterPixels(pixels_.data(), pixels_.size()));
  drawn_ = latest_;
  drawnBlinkOn_ = blinkOn;
  drawnValid_ = true;
  scaledValid_ = false;
  show();
}

PictureRect SdlWindow::pictureInWindow() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return fitPicture(width, height, shape_);
}

void SdlWindow::show() {
  int width = 0;
  int height = 0;
  if (presenter_ != nullptr) {
    SDL_GetWindowSize(window_, &width, &height);
  } else {
    SDL_GetRendererOutputSize(renderer_, &width, &height);
  }
  const PictureRect picture = fitPicture(width, height, shape_);
  const bool newSize = (presenter_ == nullptr && texture_ == nullptr) || picture.width != scaler_.width() ||
                       picture.height != scaler_.height();
  if (presenter_ == nullptr && newSize) {
    // A new size: the picture scaled anew, into a texture of its size, shown pixel for pixel.
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, picture.width,
                                 picture.height);
    if (texture_ == nullptr) return;
  }
  if (newSize) {
    scaler_.resize(picture.width, picture.height);
    scaledValid_ = false;
  }
  // Only the rows that changed go to the texture or the surface again.
  SharpScaler::Rows rows;
  if (!scaledValid_) {
    rows = scaler_.scale(std::span<const std::uint8_t, RASTER_BYTES>(pixels_.data(), RASTER_BYTES));
    scaledValid_ = true;
  }
  if (presenter_ != nullptr) {
    presenter_->show(width, height, picture, scaler_.result(), RowSpan{rows.first, rows.end});
    return;
  }
  if (!rows.empty()) {
    const int pitch = picture.width * RASTER_BYTES_PER_PIXEL;
    const SDL_Rect changed{0, rows.first, picture.width, rows.end - rows.first};
    SDL_UpdateTexture(texture_, &changed, scaler_.result().data() + static_cast<std::size_t>(rows.first) * pitch, pitch);
  }
  const SDL_Rect target{picture.x, picture.y, picture.width, picture.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::setMouseReporting(MouseReporting reporting) {
  reporting_ = reporting;
  if (!open_) return;
  // While the game reads the mouse, its own pointer is the only one over the window.
  SDL_ShowCursor(reporting == MouseReporting::Off ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::restore() {
  {
    const std::lock_guard lock(wakeMutex_);
    wakeEvent_ = 0;
  }
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  presenter_.reset();
  scaler_ = SharpScaler();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  if (videoStarted_) life_->stop(SDL_INIT_VIDEO);
  // Only now: an error on the window may come as late as the connection's end, and one
  // that says it is gone is still the window destroyed from outside.
  forgetWindow();
  stopSayingXErrors();
  videoStarted_ = false;
  open_ = false;
}

WindowWaitEnd SdlWindow::waitUntil(std::optional<TimePoint> deadline) {
  using Why = WindowWaitEnd::Why;
  for (;;) {
    bool delivered = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      std::optional<WindowWaitEnd> end;
      delivered = handle(event, end) || delivered;
      if (end) return *end;
    }
    // A wake that came while the events were taken had its event taken among them: it
    // ends the wait now, before SDL's wait, which would not come back for it.
    if (takeWake()) return {Why::Woken};
    // Destroyed from outside, the window ends the game as its closing does.
    if (watchedWindowGone()) return {Why::Closed};
    if (delivered) return {Why::Input};
    refresh();  // the blink phase may have switched
    const TimePoint now = clock_.now();
    if (deadline && now >= *deadline) return {Why::Deadline};
    // Awake only for an event, the deadline, or a blink phase switch that shows.
    std::optional<TimePoint> wake = deadline;
    // Out of sight the blink changes nothing; the picture is brought up to date when it shows.
    const bool visible = (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
    if (visible && frameBlinks(latest_.frame())) {
      const TimePoint nextSwitch = shownSince_ + nextBlinkSwitchAfter(now - shownSince_);
      if (!wake || nextSwitch < *wake) wake = nextSwitch;
    }
    SDL_WaitEventTimeout(nullptr, wake ? waitMilliseconds(*wake - now) : -1);
  }
}

bool SdlWindow::handle(const SDL_Event& event, std::optional<WindowWaitEnd>& end) {
  switch (event.type) {
    case SDL_QUIT: end = WindowWaitEnd{WindowWaitEnd::Why::Closed}; return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        end = WindowWaitEnd{WindowWaitEnd::Why::Closed};
        return false;
      }
      // Uncovered or of a new size: the same picture again, in its new place.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) show();
      return false;
    case SDL_KEYDOWN: {
      const WindowKey key = windowKeyFor(event.key.keysym.sym, event.key.keysym.mod);
      switch (key.kind) {
        case WindowKey::Kind::Signal: end = WindowWaitEnd{WindowWaitEnd::Why::Signal, key.code}; return false;
        case WindowKey::Kind::FullScreen: toggleFullScreen(); return false;
        case WindowKey::Kind::None: return false;
        case WindowKey::Kind::Code: break;
      }
      if (sink_ == nullptr) return false;
      sink_->key(key.code);
      return true;
    }
    case SDL_TEXTINPUT: {
      if (sink_ == nullptr) return false;
      const std::vector<int> codes = keyCodesOfText(event.text.text);
      for (const int code : codes) sink_->key(code);
      return !codes.empty();
    }
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return handleMouse(event);
    default: return false;
  }
}

bool SdlWindow::handleMouse(const SDL_Event& event) {
  if (sink_ == nullptr || reporting_ == MouseReporting::Off) return false;
  MouseEventKind kind;
  int x = 0;
  int y = 0;
  if (event.type == SDL_MOUSEMOTION) {
    if (reporting_ != MouseReporting::Motion) return false;
    x = event.motion.x;
    y = event.motion.y;
  } else {
    if (event.button.button != SDL_BUTTON_LEFT) return false;
    kind.pressed = event.type == SDL_MOUSEBUTTONDOWN;
    kind.released = event.type == SDL_MOUSEBUTTONUP;
    x = event.button.x;
    y = event.button.y;
  }
  const CellPos cell = cellAtPixel(pictureInWindow(), x, y);
  sink_->pointer(pointerReportFor(kind, cell, tracker_, reporting_ == MouseReporting::Motion));
  return true;
}

void SdlWindow::wake() {
  const std::lock_guard lock(wakeMutex_);
  woken_ = true;
  if (wakeEvent_ != 0) {
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);  // ends SDL's wait; the wake itself is taken from woken_
  }
}

bool SdlWindow::takeWake() {
  const std::lock_guard lock(wakeMutex_);
  return std::exchange(woken_, false);
}

void SdlWindow::toggleFullScreen() {
  if (ownFullScreen_ || !windowManagerRuns(window_)) {
    toggleOwnFullScreen();
    return;
  }
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::toggleOwnFullScreen() {
  // Without a window manager SDL only takes the window to fill the screen, and draws for
  // that size into the window as it was: the picture off its middle and cut off. Here the
  // window is moved and sized over the screen instead, and back.
  if (ownFullScreen_) {
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    ownFullScreen_ = false;
    return;
  }
  SDL_Rect screen{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  SDL_SetWindowPosition(window_, screen.x, screen.y);
  SDL_SetWindowSize(window_, screen.w, screen.h);
  SDL_RaiseWindow(window_);
  ownFullScreen_ = true;
}

}  // namespace gooibak
