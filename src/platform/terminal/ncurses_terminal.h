#pragma once
// The real terminal through ncursesw: takes it over, shows the 80 x 25 grid on it
// (centred, only the changed cells sent) and gives it back as it was found. Its input is
// read by NcursesInput, over the same curses screen.

#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/frame_copy.h"
#include "platform/pointer_map.h"
#include "platform/process/stderr_owner.h"
#include "platform/text_display.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/console_mouse.h"
#include "platform/terminal/glyph_set.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/window_size_request.h"
#include "platform/text/cell_grid.h"

struct screen;

namespace gooibak {

class NcursesTerminal final : public TextDisplay {
 public:
  // How a CP437 code goes out: a character, with curses' attribute of the terminal's
  // line-drawing set where it is drawn from that.
  struct DrawnGlyph {
    wchar_t ch = L' ';
    unsigned attrs = 0;
  };

  // The terminal the program reads from and writes to; what standard error takes while
  // the game is on it is kept by `stderrOwner` and shows once the terminal is given back.
  explicit NcursesTerminal(StderrOwner& stderrOwner, int inFd = STDIN_FILENO, int outFd = STDOUT_FILENO);
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  // Whether the terminal can report the mouse, found before it is taken over: on a Linux
  // virtual console only where the console's mouse server answers, elsewhere where its
  // description declares mouse reports.
  bool reportsMouse();

  // Until the terminal is taken over (the calibration), keys typed are not shown on the
  // shell's screen; they wait to be read. open() and restore() give echo back.
  void holdEcho();
  // Takes the terminal over. False (and one line on standard error) when it is unusable.
  bool open();
  bool isOpen() const { return open_; }

  int videoMode() const override { return videoModeFor(depth_); }
  void present(const Frame& frame) override;
  void setMouseReporting(MouseReporting reporting) override;
  void restore() override;

  // For the input pump.
  int inputFd() const { return inFd_; }
  MouseReporting mouseReporting() const { return reporting_; }
  // Whether the terminal sends UTF-8 (else a character a byte), as the locale says.
  bool readsUtf8() const { return glyphSet_ == GlyphSet::Unicode; }
  // Whether a whole escape sequence is one of the keys the terminal's description names.
  bool namesKey(std::string_view sequence) const;
  // The console mouse server's connection, while the mouse is on; -1 where there is none.
  int consoleMouseFd() const;
  // What has come on it, read through curses (see ConsoleMouse::read).
  bool readConsoleMouse(std::vector<ConsoleMouseEvent>& out) { return consoleMouse_.read(out); }
  bool fits() const;
  ScreenOffset offset() const;
  TerminalOutput& output() { return output_; }
  // The window may have another size: take it and paint everything anew.
  void resized();
  // Output has gone out: a picture held back for a terminal that did not read goes now.
  void outputMoved();
  // When the picture shown is to be drawn again by the clock, though the game gives no
  // new frame: the next switch of a blink the terminal cannot show itself. None while
  // nothing blinks so, and while a picture is held back or the terminal given back.
  std::optional<TimePoint> nextRedrawAt() const;
  // Draws what has changed by the clock, once that time has come.
  void redrawIfDue();
  // Gives the terminal back for a while (a stop) and takes it again, with the picture.
  // `after`: bytes for the terminal once it is given back.
  void leave(std::string_view after = {});
  void enter();

 private:
  void setGameModes();
  void show(bool full);
  void drawBlinkPhase(CellGrid& target);
  void send();
  void drawCell(int row, int column, Cell cell);
  void showTooSmall(bool full);
  void placeCursor();
  void resetScrollRegion();
  void applyMouseMask();
  void switchCursesMouse(MouseReporting reporting);
  std::optional<WindowSize> windowSize() const;
  void askForRoom();
  void releaseEcho();

  StderrOwner& stderrOwner_;
  int inFd_;
  int outFd_;
  screen* screen_ = nullptr;
  std::FILE* cursesInput_ = nullptr;
  ConsoleMouse consoleMouse_;
  bool open_ = false;
  bool left_ = false;  // given back for a while
  GlyphSet glyphSet_ = GlyphSet::Unicode;
  std::array<DrawnGlyph, 256> glyphs_{};
  ColourDepth depth_ = ColourDepth::None;
  BlinkShown blink_ = BlinkShown::Blinking;
  std::optional<StderrOwner::KeepingHold> stderrKept_;
  termios savedModes_{};
  bool modesSaved_ = false;
  bool echoHeld_ = false;  // echo off before the terminal is ours; savedModes_ as found
  TerminalOutput output_;

  FrameCopy latest_;           // the last frame the game gave
  CellGrid onScreen_;          // what the terminal shows now, pointer included
  bool onScreenValid_ = false;
  bool tooSmall_ = false;
  bool heldBack_ = false;      // a picture waits for the terminal to read
  bool heldBackFull_ = false;
  TimePoint openedAt_{};       // a blink drawn here counts its phases from this moment
  std::optional<TimePoint> blinkSwitchAt_;  // when the blink phase shown ends, where one is drawn
  int cursorState_ = -1;       // last curs_set value, -1 unknown
  MouseReporting reporting_ = MouseReporting::Off;
  std::optional<WindowSize> sizeAsked_;  // the size the window was asked for, until given back
  WindowSize sizeFound_;
  std::string clearedScreen_;  // how the screen is left where no alternate screen takes it back
};

}  // namespace gooibak
