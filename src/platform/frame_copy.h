#pragma once
// A frame kept by value: what a back end last showed, to tell whether the next frame
// changes anything, and to show it again.

#include <optional>

#include "platform/text_display.h"

namespace gooibak {

struct FrameCopy {
  CellGrid grid;
  CellPos cursor;
  bool cursorVisible = false;
  std::optional<CellPos> pointer;
  PointerShape pointerShape;

  static FrameCopy of(const Frame& f) { return {f.grid, f.cursor, f.cursorVisible, f.pointer, f.pointerShape}; }
  Frame frame() const { return Frame{grid, cursor, cursorVisible, pointer, pointerShape}; }

  friend bool operator==(const FrameCopy& a, const FrameCopy& b) {
    return a.grid == b.grid && a.cursor == b.cursor && a.cursorVisible == b.cursorVisible && a.pointer == b.pointer &&
           a.pointerShape.screenMask == b.pointerShape.screenMask &&
           a.pointerShape.cursorMask == b.pointerShape.cursorMask;
  }
};

}  // namespace gooibak
