#pragma once
// The real terminal through ncursesw: shows the 80 x 25 grid (centred, only the changed
// cells sent), reads every key and mouse report in one wait, and gives the terminal back
// as it was found.

#include <signal.h>

#include <optional>

#include "platform/cell_grid.h"
#include "platform/colour_map.h"
#include "platform/input.h"
#include "platform/pointer_map.h"
#include "platform/terminal.h"

struct screen;

namespace gooibak {

class NcursesTerminal final : public Terminal, public InputPump {
 public:
  // waitMask: the signal mask to wait with (see takeOverSignals).
  explicit NcursesTerminal(const sigset_t& waitMask);
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  // Takes the terminal over. False (and one line on standard error) when it is unusable.
  bool open();

  int videoMode() const override { return videoModeFor(depth_); }
  void present(const Frame& frame) override;
  bool mouseAvailable() const override { return mouseDeclared_; }
  void setMouseReporting(MouseReporting reporting) override;
  void restore() override;

  void setSink(InputSink* sink) override { sink_ = sink; }
  void waitUntil(std::optional<TimePoint> deadline) override;

 private:
  struct FrameCopy {
    CellGrid grid;
    CellPos cursor;
    bool cursorVisible = false;
    std::optional<CellPos> pointer;
    PointerShape pointerShape;
  };

  // Presenting.
  void show(bool full);
  void drawCell(int row, int column, Cell cell);
  void showTooSmall(bool full);
  void placeCursor();
  bool fits() const;
  ScreenOffset offset() const;
  void repaintAfterResize();

  // Input.
  bool drainInput();  // true when something reached the sink
  bool handleMouse();  // true when a report reached the sink
  void handleSignal(int sig);
  void suspend();
  void applyMouseMask();
  void writeRaw(const char* bytes);

  sigset_t waitMask_;
  screen* screen_ = nullptr;
  bool open_ = false;
  bool unicode_ = true;
  bool mouseDeclared_ = false;
  ColourDepth depth_ = ColourDepth::None;
  int savedStderr_ = -1;
  InputSink* sink_ = nullptr;

  FrameCopy latest_;              // the last frame the game gave
  CellGrid onScreen_;          // what the terminal shows now, pointer included
  bool onScreenValid_ = false;
  bool tooSmall_ = false;
  int cursorState_ = -1;       // last curs_set value, -1 unknown
  MouseReporting reporting_ = MouseReporting::Off;
  PointerTracker tracker_;
};

}  // namespace gooibak
