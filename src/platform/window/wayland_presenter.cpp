/*
 * Puts a scaled picture onto SDL's Wayland surface through memory shared with the compositor.
 * forWindow() hands out a presenter only once the shared memory is bound on its own event queue.
 * Each show() first takes in the buffers given back, then lets slots_ choose one, remakes it if
 * its size is wrong, writes the rows it lacks, and attaches, damages and commits it. Releases
 * reach slots_ only while that queue is dispatched, so a buffer counts as held until a show()
 * looks.
 */
#include "platform/window/wayland_presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

#include "platform/window/xrgb_rows.h"

namespace gooibak {
namespace {

constexpr std::uint32_t SHM_VERSION = 1;

bool set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

}  // namespace

std::unique_ptr<WaylandPresenter> WaylandPresenter::forWindow(SDL_Window* window) {
  // A renderer the player chose is left to SDL.
  if (set("SDL_RENDER_DRIVER")) return nullptr;
  SDL_SysWMinfo info;
  // SDL reads the version from the struct to know its layout, so it is filled in before the call.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
  if (info.info.wl.display == nullptr || info.info.wl.surface == nullptr) return nullptr;
  std::unique_ptr<WaylandPresenter> presenter(new WaylandPresenter(info.info.wl.display, info.info.wl.surface));
  // On failure the half-built presenter is destroyed here; its destructor skips whatever was not
  // made.
  if (!presenter->bindSharedMemory()) return nullptr;
  // SDL 2.26 loads GL (EGL, the driver and its threads) for every Wayland window, drawn
  // with or not; nothing here draws with it. (Mesa's LLVM stays mapped: it cannot be
  // unloaded.)
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) != 0) SDL_GL_UnloadLibrary();
  return presenter;
}

WaylandPresenter::WaylandPresenter(wl_display* display, wl_surface* surface)
    : display_(display), surface_(surface), queue_(wl_display_create_queue(display)) {
  // Each buffer carries its owner and slot, as its address is all that released() has to go by.
  for (std::size_t i = 0; i < buffers_.size(); ++i) buffers_[i] = Buffer{this, static_cast<int>(i)};
}

WaylandPresenter::~WaylandPresenter() {
  // Objects go before the queue they are attached to. The display is SDL's and stays connected;
  // the flush sends it the destroy requests.
  for (Buffer& buffer : buffers_) destroy(buffer);
  if (shm_ != nullptr) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(shm_));  // version 1 has no release
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  if (queue_ != nullptr) wl_event_queue_destroy(queue_);
  wl_display_flush(display_);
}

bool WaylandPresenter::bindSharedMemory() {
  if (queue_ == nullptr) return false;
  // The registry, and with it the shared memory and the buffers, on the queue of our own.
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
  if (wrapper == nullptr) return false;
  // The queue is set on a wrapper so that the registry is born on it. Moved there afterwards, its
  // first events could already have landed on SDL's queue.
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
  registry_ = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  if (registry_ == nullptr) return false;
  static const wl_registry_listener listener = {
      [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
        auto* self = static_cast<WaylandPresenter*>(data);
        if (self->shm_ == nullptr && std::strcmp(interface, wl_shm_interface.name) == 0) {
          self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, SHM_VERSION));
        }
      },
      [](void*, wl_registry*, std::uint32_t) {},
  };
  wl_registry_add_listener(registry_, &listener, this);
  // The compositor announces its globals before it answers the roundtrip, so afterwards a null
  // shm_ means that none was offered.
  if (wl_display_roundtrip_queue(display_, queue_) < 0) return false;
  return shm_ != nullptr;
}

bool WaylandPresenter::make(Buffer& buffer, int width, int height) {
  destroy(buffer);
  // At 800 x 600 with 4 bytes a pixel, a row takes 3200 bytes and the buffer 1920000.
  const int stride = width * XRGB_BYTES_PER_PIXEL;
  const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  const int fd = memfd_create("gooibak-window", MFD_CLOEXEC);
  if (fd < 0) return false;
  void* pixels = MAP_FAILED;
  // A new memfd is empty: it gets its length first, since touching mapped pages past its end would
  // raise SIGBUS.
  if (ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
    pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (pixels == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(bytes));
  buffer.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory; the descriptor has been sent.
  wl_shm_pool_destroy(pool);
  close(fd);
  buffer.pixels = static_cast<std::uint8_t*>(pixels);
  buffer.bytes = bytes;
  static const wl_buffer_listener listener = {released};
  // The listener keeps this address, so buffers_ must not move while a wl_buffer lives.
  wl_buffer_add_listener(buffer.buffer, &listener, &buffer);
  return true;
}

void WaylandPresenter::destroy(Buffer& buffer) {
  // Does nothing for a buffer never made, which lets make() call it on first use. The fields are
  // cleared so that a second call frees nothing twice.
  if (buffer.buffer != nullptr) wl_buffer_destroy(buffer.buffer);
  if (buffer.pixels != nullptr) munmap(buffer.pixels, buffer.bytes);
  buffer.buffer = nullptr;
  buffer.pixels = nullptr;
  buffer.bytes = 0;
}

void WaylandPresenter::released(void* data, wl_buffer*) {
  const auto* buffer = static_cast<const Buffer*>(data);
  buffer->owner->slots_.released(buffer->slot);
}

void WaylandPresenter::show(int width, int height, const PictureRect& place, std::span<const std::uint8_t> picture,
                            RowSpan changed) {
  if (width <= 0 || height <= 0) return;
  // With the picture 40 rows down, its rows 10 to 12 are the window's 50 to 52.
  if (!changed.empty()) changed = RowSpan{place.y + changed.first, place.y + changed.end};  // in the window
  // The buffers the compositor gave back since the last picture.
  wl_display_dispatch_queue_pending(display_, queue_);
  if (changed.empty() && slots_.showing(width, height)) {
    wl_surface_commit(surface_);
    wl_display_flush(display_);
    return;
  }
  std::optional<FrameSlots::Frame> frame = slots_.next(width, height, changed);
  if (!frame) {
    // Every buffer still held: the compositor lets go of one once it has taken the last.
    wl_display_roundtrip_queue(display_, queue_);
    // The first call has already recorded the changed rows, so none are passed again.
    frame = slots_.next(width, height, RowSpan{});
  }
  if (!frame) return;  // the rows wait for the next picture
  Buffer& buffer = buffers_[static_cast<std::size_t>(frame->slot)];
  if (frame->remake && !make(buffer, width, height)) {
    // Nothing is attached or committed, so the surface keeps the picture it has.
    slots_.failed(frame->slot);
    return;
  }
  // Not just the latest change: a buffer that missed rows 3 to 5 while 10 to 12 change now gets 3
  // to 12 written, though only 10 to 12 may be damaged.
  writeXrgbRows(std::span<std::uint8_t>(buffer.pixels, buffer.bytes), width, place, picture, frame->write);
  wl_surface_attach(surface_, buffer.buffer, 0, 0);
  const RowSpan damage = frame->damage;
  if (!damage.empty()) {
    // The newer request counts in buffer pixels, the older in surface units; the two agree at a
    // buffer scale of 1.
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
      wl_surface_damage_buffer(surface_, 0, damage.first, width, damage.end - damage.first);
    } else {
      wl_surface_damage(surface_, 0, damage.first, width, damage.end - damage.first);
    }
  }
  // Attach and damage take effect together at the commit, and the flush sends them without waiting
  // for SDL's next turn.
  wl_surface_commit(surface_);
  wl_display_flush(display_);
}

}  // namespace gooibak
