#include "platform/ncurses_terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/ascii_glyph.h"
#include "platform/cp437.h"
#include "platform/curses_colours.h"
#include "platform/terminal_probe.h"

namespace gooibak {
namespace {

constexpr std::string_view TOO_SMALL = "Maak het venster minstens 80 x 25 groot";
constexpr const char* MOTION_ON = "\x1b[?1003h";
constexpr const char* MOTION_OFF = "\x1b[?1003l";

void complain(const char* line) {
  std::fputs(line, stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

const char* problemText(TerminalProblem problem) {
  switch (problem) {
    case TerminalProblem::NotATerminal: return "gooibak: geen bruikbare terminal gevonden";
    case TerminalProblem::UnknownTerm: return "gooibak: onbekend terminaltype (TERM)";
    case TerminalProblem::NoCursorAddressing: return "gooibak: deze terminal kan de cursor niet plaatsen";
    case TerminalProblem::None: break;
  }
  return "gooibak: geen bruikbare terminal gevonden";
}

bool codesetIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Glyphs need a UTF-8 character type. Terminals today speak UTF-8 whatever the locale
// says, so in a plain C or Latin locale we switch the character type alone to C.UTF-8;
// only where even that is missing do the glyphs fall back to ASCII stand-ins.
bool chooseUnicodeLocale() {
  std::setlocale(LC_ALL, "");
  if (codesetIsUtf8()) return true;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && codesetIsUtf8()) return true;
  std::setlocale(LC_CTYPE, "");
  return false;
}

mmask_t maskFor(MouseReporting reporting) {
  constexpr mmask_t presses = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED;
  switch (reporting) {
    case MouseReporting::Off: return 0;
    case MouseReporting::Presses: return presses;
    case MouseReporting::Motion: return presses | REPORT_MOUSE_POSITION;
  }
  return 0;
}

}  // namespace

NcursesTerminal::NcursesTerminal(const sigset_t& waitMask) : waitMask_(waitMask) {}

NcursesTerminal::~NcursesTerminal() { restore(); }

bool NcursesTerminal::open() {
  if (open_) return true;
  const TerminalProblem problem = probeTerminal();
  if (problem != TerminalProblem::None) {
    complain(problemText(problem));
    return false;
  }
  unicode_ = chooseUnicodeLocale();

  const std::optional<std::string> colourType = directColourTerminalType();
  screen_ = newterm(colourType ? colourType->c_str() : nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    complain(problemText(TerminalProblem::UnknownTerm));
    return false;
  }
  // From here on only the screen writes to the terminal: libraries that report on
  // standard error (the sound stack does) would scribble over it.
  std::fflush(stderr);
  savedStderr_ = dup(STDERR_FILENO);
  const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devNull >= 0) {
    dup2(devNull, STDERR_FILENO);
    close(devNull);
  }

  set_term(screen_);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(25);
  const char* kmous = tigetstr("kmous");
  mouseDeclared_ = (kmous != nullptr && kmous != reinterpret_cast<char*>(-1) && kmous[0] != '\0') || has_mouse();

  depth_ = startColours();
  open_ = true;
  onScreenValid_ = false;
  cursorState_ = -1;
  if (reporting_ != MouseReporting::Off) applyMouseMask();
  return true;
}

void NcursesTerminal::restore() {
  if (!open_) return;
  open_ = false;
  if (reporting_ == MouseReporting::Motion) writeRaw(MOTION_OFF);
  mousemask(0, nullptr);
  reporting_ = MouseReporting::Off;
  curs_set(1);
  endwin();
  std::fflush(stdout);
  if (savedStderr_ >= 0) {
    dup2(savedStderr_, STDERR_FILENO);
    close(savedStderr_);
    savedStderr_ = -1;
  }
}

void NcursesTerminal::present(const Frame& frame) {
  latest_.grid = frame.grid;
  latest_.cursor = frame.cursor;
  latest_.cursorVisible = frame.cursorVisible;
  latest_.pointer = frame.pointer;
  latest_.pointerShape = frame.pointerShape;
  if (open_) show(false);
}

bool NcursesTerminal::fits() const { return LINES >= SCREEN_ROWS && COLS >= SCREEN_COLUMNS; }

ScreenOffset NcursesTerminal::offset() const {
  return ScreenOffset{(LINES - SCREEN_ROWS) / 2, (COLS - SCREEN_COLUMNS) / 2};
}

void NcursesTerminal::show(bool full) {
  if (!fits()) {
    showTooSmall(full);
    return;
  }
  if (tooSmall_ || full || !onScreenValid_) {
    tooSmall_ = false;
    onScreenValid_ = false;
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  CellGrid target = latest_.grid;
  if (latest_.pointer) {
    Cell& under = target.at(latest_.pointer->row, latest_.pointer->column);
    under = latest_.pointerShape.over(under);
  }
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      const Cell cell = target.at(row, column);
      if (!onScreenValid_ || !(onScreen_.at(row, column) == cell)) drawCell(row, column, cell);
    }
  }
  onScreen_ = target;
  onScreenValid_ = true;
  placeCursor();
  wnoutrefresh(stdscr);
  doupdate();
}

void NcursesTerminal::drawCell(int row, int column, Cell cell) {
  const CursesLook look = cursesLook(cell.attr, depth_);
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.blink) attrs |= A_BLINK;
  if (look.reverse) attrs |= A_REVERSE;
  short pair = 0;
  if (depth_ != ColourDepth::None) {
    const int allocated = alloc_pair(look.fg, look.bg);
    pair = allocated > 0 ? static_cast<short>(allocated) : 0;
  }
  const char32_t glyph = cp437Glyph(cell.ch);
  wchar_t text[2] = {unicode_ ? static_cast<wchar_t>(glyph) : static_cast<wchar_t>(asciiGlyph(glyph)), 0};
  if (text[0] == 0) text[0] = L' ';
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  const ScreenOffset at = offset();
  mvwadd_wch(stdscr, at.row + row - 1, at.column + column - 1, &cc);
}

void NcursesTerminal::showTooSmall(bool full) {
  // After a resize the terminal may hold anything of the old picture: paint it all anew.
  if (full || !tooSmall_) clearok(curscr, TRUE);
  tooSmall_ = true;
  onScreenValid_ = false;
  werase(stdscr);
  const int width = std::min<int>(COLS, static_cast<int>(TOO_SMALL.size()));
  const int column = std::max(0, (COLS - width) / 2);
  mvwaddnstr(stdscr, LINES / 2, column, TOO_SMALL.data(), width);
  if (cursorState_ != 0) {
    curs_set(0);
    cursorState_ = 0;
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void NcursesTerminal::placeCursor() {
  const ScreenOffset at = offset();
  wmove(stdscr, at.row + latest_.cursor.row - 1, at.column + latest_.cursor.column - 1);
  // A hidden cursor may stay wherever the last change left it: no bytes to put it back.
  leaveok(stdscr, latest_.cursorVisible ? FALSE : TRUE);
  const int wanted = latest_.cursorVisible ? 1 : 0;
  if (cursorState_ != wanted) {
    curs_set(wanted);  // ERR where the cursor cannot be hidden: nothing to do about it
    cursorState_ = wanted;
  }
}

void NcursesTerminal::setMouseReporting(MouseReporting reporting) {
  if (reporting == reporting_) return;
  if (!open_) {
    reporting_ = reporting;
    return;
  }
  if (reporting_ == MouseReporting::Motion) writeRaw(MOTION_OFF);
  reporting_ = reporting;
  applyMouseMask();
}

void NcursesTerminal::applyMouseMask() {
  mouseinterval(0);
  mousemask(maskFor(reporting_), nullptr);
  // Curses sends its mouse switch through stdio: out with it now, not at some later write.
  doupdate();
  std::fflush(stdout);
  // Curses never asks for every movement itself, and its own mouse switch resets it.
  if (reporting_ == MouseReporting::Motion) writeRaw(MOTION_ON);
}

void NcursesTerminal::writeRaw(const char* bytes) {
  // Whatever curses still holds goes out first, so the order on the wire is ours.
  doupdate();
  std::fflush(stdout);
  std::size_t left = std::strlen(bytes);
  while (left > 0) {
    const ssize_t n = write(STDOUT_FILENO, bytes, left);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;  // the terminal is gone: nothing more to tell it
    }
    bytes += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace gooibak
