#pragma once
// The pointer device: the mouse driver's services, over the terminal's mouse reports.
// Positions are in the driver's virtual screen of 640 x 200 points, 8 x 8 per text cell.

#include <array>
#include <cstdint>

#include "platform/host.h"
#include "platform/input.h"
#include "platform/text_screen.h"

namespace gooibak {

struct MouseState {
  std::uint16_t buttons = 0;
  std::uint16_t presses = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
};

class MouseDriver {
 public:
  // A text cell is 8 x 8 points.
  static constexpr int POINTS_PER_CELL_SHIFT = 3;
  static constexpr int POINTS_PER_CELL = 1 << POINTS_PER_CELL_SHIFT;
  // The first point of a text row or column (1-based).
  static constexpr std::int16_t pointOf(int textRowOrColumn) {
    return static_cast<std::int16_t>(POINTS_PER_CELL * (textRowOrColumn - 1));
  }

  MouseDriver(TextScreen& screen, Host& host) : screen_(screen), host_(host) {}

  // FFFFh when the terminal can report the mouse, else 0. Takes no screen.
  std::uint16_t resetMouse();
  void showPointer();
  void hidePointer();
  void readPointer(MouseState& state) const;
  // Presses of the button (0 left) since the last query of it; also stored in state.
  std::uint16_t countPresses(std::uint16_t button, MouseState& state);
  void setPointerRange(std::int16_t xMin, std::int16_t yMin, std::int16_t xMax, std::int16_t yMax);
  void setTextPointer(std::uint16_t type, std::uint16_t screenMask, std::uint16_t cursorMask);
  // Switches the terminal's press reports on, so that presses are counted from now on.
  void startReporting();

  // A report from the terminal, in the order it arrived.
  void report(const PointerReport& report);

  bool pointerShown() const { return showCount_ == 0; }
  // How many reports have come in so far: tells whether a wait brought any.
  std::uint32_t reportsReceived() const { return reports_; }

 private:
  void clampPosition();
  CellPos pointerCell() const;

  TextScreen& screen_;
  Host& host_;
  bool available_ = false;
  bool reporting_ = false;
  int showCount_ = -1;  // the pointer shows while this is 0
  std::int16_t x_ = 0, y_ = 0;
  std::int16_t xMin_ = 0, yMin_ = 0, xMax_ = 639, yMax_ = 199;
  std::uint16_t buttons_ = 0;
  std::uint32_t reports_ = 0;
  std::array<std::uint16_t, 3> presses_{};
  std::array<std::int16_t, 3> pressX_{}, pressY_{};
};

}  // namespace gooibak
