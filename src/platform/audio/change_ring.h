#pragma once
// A fixed ring of pitch changes from one producer thread (the game) to one consumer (the
// audio callback). Neither side ever blocks or locks; each index is written by one side.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace gooibak {

struct PitchChange {
  std::int64_t sample = 0;  // the output sample from which it holds
  double hertz = 0.0;       // 0 for silence
};

template <std::size_t N>
class ChangeRing {
  static_assert(N >= 2 && (N & (N - 1)) == 0, "a power of two");
  // The audio callback may not wait for a lock, and neither may an atomic that hides one.
  static_assert(std::atomic<std::size_t>::is_always_lock_free, "the indices are lock-free");

 public:
  // Producer side. False when the ring is full; the change is then not queued.
  bool push(const PitchChange& change) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == N) return false;
    slots_[head & (N - 1)] = change;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

  // Consumer side: the oldest change, left in the ring.
  std::optional<PitchChange> front() const {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return std::nullopt;
    return slots_[tail & (N - 1)];
  }
  // Consumer side: drops the change front() returned.
  void pop() { tail_.store(tail_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

 private:
  std::array<PitchChange, N> slots_{};
  std::atomic<std::size_t> head_{0};
  std::atomic<std::size_t> tail_{0};
};

}  // namespace gooibak
