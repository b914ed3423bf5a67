#pragma once
// The window's picture on Wayland, where SDL's driver has no framebuffer for a window and
// its software renderer would fall through to GL: the scaled picture attached to SDL's own
// surface in shared-memory buffers (wl_shm), only the rows that changed written into them
// and damaged. SDL keeps the window, its events, the keys and the mouse. Its own objects
// take their events from a queue of their own, so that waiting for a buffer never
// dispatches SDL's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/window/frame_slots.h"
#include "platform/window/window_fit.h"

struct SDL_Window;
struct wl_buffer;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;
struct wl_surface;

namespace gooibak {

class WaylandPresenter {
 public:
  // The presenter for a window SDL shows through Wayland; none on other displays, where
  // the compositor offers no shared memory, or where SDL_RENDER_DRIVER in the environment
  // asks for one of SDL's renderers.
  static std::unique_ptr<WaylandPresenter> forWindow(SDL_Window* window);
  ~WaylandPresenter();
  WaylandPresenter(const WaylandPresenter&) = delete;
  WaylandPresenter& operator=(const WaylandPresenter&) = delete;

  // Shows the picture (R, G, B, A bytes, place.width x place.height) at its place in the
  // window of width x height, black around; `changed` are the picture's rows that differ
  // from the last call's. Nothing changed at the same size: the surface committed again as
  // it stands (which a decoration waits for).
  void show(int width, int height, const PictureRect& place, std::span<const std::uint8_t> picture, RowSpan changed);

 private:
  struct Buffer {
    WaylandPresenter* owner = nullptr;
    int slot = 0;
    wl_buffer* buffer = nullptr;
    std::uint8_t* pixels = nullptr;
    std::size_t bytes = 0;
  };

  WaylandPresenter(wl_display* display, wl_surface* surface);
  bool bindSharedMemory();
  bool make(Buffer& buffer, int width, int height);
  static void destroy(Buffer& buffer);
  static void released(void* data, wl_buffer* buffer);

  wl_display* display_;
  wl_surface* surface_;
  wl_event_queue* queue_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_shm* shm_ = nullptr;
  std::array<Buffer, FrameSlots::MOST> buffers_;
  FrameSlots slots_;
};

}  // namespace gooibak
