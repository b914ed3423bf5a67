#pragma once
// The window's picture handed to a compositor in buffers of its own, which it reads while
// the next picture is drawn: which buffer the next picture goes into, which of its rows
// are written (those it missed since it was last drawn), and which rows the compositor is
// told have changed since the picture it shows. Pure: the buffers are the presenter's.

#include <optional>
#include <vector>

namespace gooibak {

// Rows from `first` up to `end`.
struct RowSpan {
  int first = 0;
  int end = 0;
  bool empty() const { return first >= end; }
  // The smallest span holding both.
  RowSpan joined(RowSpan other) const;
  friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

class FrameSlots {
 public:
  // Two take turns; a third only while the compositor holds both.
  static constexpr int MOST = 3;

  struct Frame {
    int slot = 0;
    bool remake = false;  // its buffer is made anew at the picture's size, every row written
    RowSpan write;        // the rows to write into the buffer
    RowSpan damage;       // the rows that differ from the picture shown before
  };

  // The next frame of a picture of width x height whose rows `changed` differ from the
  // one asked for before (all of them at a new size). None while the compositor holds
  // every buffer: the rows are kept for the next call.
  std::optional<Frame> next(int width, int height, RowSpan changed);

  // The compositor is done with the slot's buffer.
  void released(int slot);
  // The slot's frame never reached the compositor (its buffer could not be made): made
  // anew next time, and the next frame damages every row.
  void failed(int slot);

  // Whether the picture shown is the last one asked for, at that size.
  bool showing(int width, int height) const;

  int slots() const { return static_cast<int>(slots_.size()); }

 private:
  struct Slot {
    int width = 0;
    int height = 0;
    RowSpan stale;  // rows the picture changed in since the buffer was written
    bool held = false;
  };
  std::vector<Slot> slots_;
  int width_ = 0;
  int height_ = 0;
  RowSpan unshown_;     // changed since the last frame
  bool shown_ = false;  // a frame at this size has been given
};

}  // namespace gooibak
