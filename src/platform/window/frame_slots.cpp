/*
 * Tracks which rows each buffer lacks and which rows have not yet gone out as damage. next() adds
 * a change to both records, picks a buffer that is not held and marks it held until released() or
 * failed() names its slot. When it finds none, the records stay and later changes join them.
 */
#include "platform/window/frame_slots.h"

#include <algorithm>

namespace gooibak {

RowSpan RowSpan::joined(RowSpan other) const {
  if (empty()) return other;
  if (other.empty()) return *this;
  return RowSpan{std::min(first, other.first), std::max(end, other.end)};
}

std::optional<FrameSlots::Frame> FrameSlots::next(int width, int height, RowSpan changed) {
  const RowSpan all{0, height};
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    shown_ = false;
    unshown_ = all;
    for (Slot& slot : slots_) slot.stale = all;
  } else {
    changed = RowSpan{std::max(changed.first, 0), std::min(changed.end, height)};
    unshown_ = unshown_.joined(changed);
    // Rows 3 to 5 joined with 10 to 12 become 3 to 12: the rows between are written again, but
    // none is missed.
    for (Slot& slot : slots_) slot.stale = slot.stale.joined(changed);
  }
  // A free buffer of the size, else a free one made anew, else one more.
  const auto free = [](const Slot& s) { return !s.held; };
  auto chosen = std::find_if(slots_.begin(), slots_.end(),
                             [&](const Slot& s) { return free(s) && s.width == width && s.height == height; });
  bool remake = false;
  if (chosen == slots_.end()) {
    chosen = std::find_if(slots_.begin(), slots_.end(), free);
    remake = true;
  }
  if (chosen == slots_.end()) {
    if (slots() >= MOST) return std::nullopt;
    chosen = slots_.emplace(slots_.end());
  }
  // Built before the slot is overwritten below, which empties the stale rows read here.
  const Frame frame{static_cast<int>(chosen - slots_.begin()), remake, remake ? all : chosen->stale, unshown_};
  *chosen = Slot{width, height, RowSpan{}, true};
  unshown_ = RowSpan{};
  shown_ = true;
  return frame;
}

void FrameSlots::released(int slot) {
  if (slot >= 0 && slot < slots()) slots_[static_cast<std::size_t>(slot)].held = false;
}

void FrameSlots::failed(int slot) {
  // A slot of size 0 x 0 matches no real picture, so next() asks for its buffer to be remade.
  if (slot >= 0 && slot < slots()) slots_[static_cast<std::size_t>(slot)] = Slot{};
  unshown_ = RowSpan{0, height_};
}

bool FrameSlots::showing(int width, int height) const {
  return shown_ && width == width_ && height == height_ && unshown_.empty();
}

}  // namespace gooibak
