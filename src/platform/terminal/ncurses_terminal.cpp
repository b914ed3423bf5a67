#include "platform/terminal/ncurses_terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <cwchar>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/blink_pace.h"
#include "platform/process/rescue.h"
#include "platform/terminal/curses_colours.h"
#include "platform/terminal/glyph_set.h"
#include "platform/terminal/terminal_probe.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminal_problem_text.h"
#include "platform/text/ascii_glyph.h"
#include "platform/text/cp437.h"

namespace gooibak {
namespace {

// The size notice, in Dutch and then in English on a line of its own.
constexpr std::string_view TOO_SMALL[] = {"Maak het venster minstens 80 x 25 groot",
                                          "Make the window at least 80 x 25"};
using terminal_modes::MOTION_OFF;
using terminal_modes::MOTION_ON;
using terminal_modes::PASTE_OFF;
using terminal_modes::PASTE_ON;
// The most the way out waits for a terminal that does not read.
constexpr Milliseconds EXIT_FLUSH_LIMIT{400};
// Output not yet taken by the terminal beyond which no new picture is composed: the next
// one goes when the terminal reads again, with every change since.
constexpr std::size_t HOLD_BACK_BYTES = 64 * 1024;

// Why the terminal cannot be used, on standard error. `error`: errno, for a problem of
// the system's.
void complain(StderrOwner& stderrOwner, TerminalProblem problem, int inFd, int outFd, int error = 0) {
  const std::string message =
      problemLines({problem, std::getenv("TERM"), isatty(inFd) == 1, isatty(outFd) == 1, error});
  stderrOwner.say(message);
}

// What the system ran short of when curses could not set up a screen for a description
// it had read before: the errno it left where that says, else descriptors where none is
// free (its search of the database leaves ENOENT behind), else memory.
int shortageAfterCursesFailed(int error) {
  if (systemRefused(error)) return error;
  const int spare = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (spare >= 0) {
    close(spare);
    return ENOMEM;
  }
  return errno;
}

// The errno of a step that failed, as a problem: the system's when it ran short.
TerminalProblem problemOf(int error, TerminalProblem otherwise) {
  return systemRefused(error) ? TerminalProblem::SystemRefused : otherwise;
}

// A string capability of the loaded description; none where it has none.
const char* capability(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) || value[0] == '\0' ? nullptr : value;
}

// How the screen is left on a terminal without an alternate screen (the Linux console):
// the picture would stay behind, and one that clears in the current colours (bce) would
// keep the board's blue. So it is cleared as `clear` does, in the terminal's own colours
// (reset first), the cursor shown at the top left. Nothing where the alternate screen
// brings the screen found back.
std::string clearedScreenBytes() {
  if (capability("rmcup") != nullptr) return {};
  std::string bytes;
  for (const char* name : {"sgr0", "op", "clear", "cnorm"}) {
    if (const char* value = capability(name)) bytes += value;
  }
  return bytes;
}

// What gives the terminal back where curses cannot be called any more (rescue.h): the
// bytes that end every mode the game switches on, after a CAN that ends whatever sequence
// was cut off in the middle, and on a new line or on a cleared screen.
TerminalRescue rescueFor(int fd, const termios& modes, std::string_view cleared) {
  TerminalRescue rescue;
  rescue.fd = fd;
  rescue.modes = modes;
  std::string bytes;
  for (const std::string_view mode : {terminal_modes::CANCEL, MOTION_OFF, terminal_modes::DRAGS_OFF,
                                      terminal_modes::PRESSES_OFF, terminal_modes::SGR_MOUSE_OFF, PASTE_OFF}) {
    bytes += mode;
  }
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    if (const char* value = capability(name)) bytes += value;
  }
  bytes += cleared.empty() ? std::string_view("\r\n") : cleared;
  rescue.setBytes(bytes);
  return rescue;
}

bool codesetIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Glyphs as Unicode need a UTF-8 character type. Terminals today speak UTF-8 whatever
// the locale says, so where none is chosen (C, POSIX) we switch the character type alone
// to C.UTF-8. A locale of another character set that the player chose (Latin-1) tells
// that the terminal speaks that set: there the terminal's own line-drawing set draws,
// and ASCII stand-ins only where neither has a glyph.
GlyphSet chooseGlyphSet() {
  bool loaded = std::setlocale(LC_ALL, "") != nullptr;
  if (!loaded) loaded = std::setlocale(LC_CTYPE, "") != nullptr;
  if (codesetIsUtf8()) return GlyphSet::Unicode;
  const std::string_view named =
      characterLocaleNamed(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  if (choseNonUtf8Locale(named, loaded)) return GlyphSet::LineDrawing;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && codesetIsUtf8()) return GlyphSet::Unicode;
  std::setlocale(LC_CTYPE, "");
  return GlyphSet::Ascii;
}

bool inCharacterSet(char32_t glyph) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return glyph >= 0x20 && std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state) != static_cast<std::size_t>(-1);
}

// How a glyph goes out in the glyph set: a character, and the attribute of the terminal's
// line-drawing set where it is drawn from that. Only once curses has loaded the
// description: its ACS table says which of the set the terminal has (the rest has
// ASCII in it).
static_assert(sizeof(attr_t) <= sizeof(NcursesTerminal::DrawnGlyph::attrs), "curses attributes fit");

NcursesTerminal::DrawnGlyph drawnGlyph(char32_t glyph, GlyphSet set) {
  if (glyph == 0) return {L' ', A_NORMAL};
  if (set == GlyphSet::Unicode) return {static_cast<wchar_t>(glyph), A_NORMAL};
  if (set == GlyphSet::LineDrawing) {
    if (const std::optional<char> letter = lineDrawingLetter(glyph)) {
      const chtype acs = NCURSES_ACS(*letter);
      return {static_cast<wchar_t>(acs & A_CHARTEXT), static_cast<attr_t>(acs & A_ALTCHARSET)};
    }
    if (inCharacterSet(glyph)) return {static_cast<wchar_t>(glyph), A_NORMAL};
  }
  return {static_cast<wchar_t>(asciiGlyph(glyph)), A_NORMAL};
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

NcursesTerminal::NcursesTerminal(StderrOwner& stderrOwner, int inFd, int outFd)
    : stderrOwner_(stderrOwner), inFd_(inFd), outFd_(outFd) {}

NcursesTerminal::~NcursesTerminal() { restore(); }

void NcursesTerminal::holdEcho() {
  if (open_ || echoHeld_ || isatty(inFd_) != 1) return;
  termios modes{};
  if (tcgetattr(inFd_, &modes) != 0) return;
  savedModes_ = modes;
  modesSaved_ = echoHeld_ = true;
  // The modes alone to put back, should the program be cut short meanwhile.
  TerminalRescue rescue;
  rescue.fd = inFd_;
  rescue.modes = savedModes_;
  armTerminalRescue(rescue);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  tcsetattr(inFd_, TCSANOW, &modes);
}

void NcursesTerminal::releaseEcho() {
  if (!echoHeld_) return;
  echoHeld_ = false;
  disarmTerminalRescue();
  tcsetattr(inFd_, TCSANOW, &savedModes_);
}

bool NcursesTerminal::open() {
  if (open_) return true;
  errno = 0;
  TerminalProblem problem = probeTerminal(inFd_, outFd_);
  const int probeError = errno;
  // A description that could not be read for want of memory or descriptors is no unknown one.
  if (problem == TerminalProblem::UnknownTerm) problem = problemOf(probeError, problem);
  if (problem != TerminalProblem::None) {
    releaseEcho();
    complain(stderrOwner_, problem, inFd_, outFd_, probeError);
    return false;
  }
  glyphSet_ = chooseGlyphSet();
  errno = 0;
  // With echo held since the calibration, the modes as found are saved already.
  if ((!echoHeld_ && tcgetattr(inFd_, &savedModes_) != 0) || !output_.open(outFd_)) {
    const int error = errno;
    output_.close();
    releaseEcho();
    complain(stderrOwner_, problemOf(error, TerminalProblem::NotATerminal), inFd_, outFd_, error);
    return false;
  }
  modesSaved_ = true;

  // The window's own size counts, not COLUMNS and LINES from the environment; asking the
  // system for it also opens descriptions that give no size of their own (linux, putty).
  use_env(FALSE);
  use_tioctl(TRUE);
  errno = 0;
  cursesInput_ = consoleMouse_.openCursesInput();
  const std::optional<std::string> colourType = directColourTerminalType();
  // A direct-colour variant chosen for COLORTERM writes the colon form, which some of the
  // terminals that set COLORTERM ignore (qterminal); all of them read the semicolon form.
  // A TERM that declares direct colour itself keeps its description's form.
  output_.useSemicolonColours(colourType.has_value());
  screen_ = cursesInput_ == nullptr
                ? nullptr
                : newterm(colourType ? colourType->c_str() : nullptr, output_.cursesStream(), cursesInput_);
  if (screen_ == nullptr) {
    // The description was found above: a failure here is the system's.
    const int error = shortageAfterCursesFailed(errno);
    if (cursesInput_ != nullptr) std::fclose(cursesInput_);
    cursesInput_ = nullptr;
    consoleMouse_.closeCursesInput();
    output_.close();
    releaseEcho();
    complain(stderrOwner_, TerminalProblem::SystemRefused, inFd_, outFd_, error);
    return false;
  }
  // From here on only the screen writes to the terminal: what goes to standard error
  // there meanwhile is kept and shows once the terminal has been given back.
  stderrKept_.emplace(stderrOwner_, outFd_);

  set_term(screen_);
  clearedScreen_ = clearedScreenBytes();
  armTerminalRescue(rescueFor(outFd_, savedModes_, clearedScreen_));
  // The game's modes take over from here; restore() puts back the ones found.
  echoHeld_ = false;
  for (int code = 0; code < static_cast<int>(glyphs_.size()); ++code) {
    glyphs_[static_cast<std::size_t>(code)] = drawnGlyph(cp437Glyph(static_cast<std::uint8_t>(code)), glyphSet_);
  }
  // Curses writes into our pipe, so the terminal's modes are set here, not by curses.
  setGameModes();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // Curses reads none of the input (the input pump does), but it sends the keypad's
  // switch, and its table of the description's keys tells which sequences are keys.
  keypad(stdscr, TRUE);
  // Every picture goes out whole, typed keys or not, and curses never looks at the
  // input: the pace of a slow terminal is taken care of by holding pictures back, and an
  // update cut short for a key that then means nothing would stay cut short.
  typeahead(-1);
  const CursesColours colours = startColours();
  depth_ = colours.depth;
  blink_ = colours.blink;
  openedAt_ = std::chrono::steady_clock::now();
  open_ = true;
  left_ = false;
  onScreenValid_ = false;
  cursorState_ = -1;
  // What curses sends to set the terminal up goes first.
  doupdate();
  output_.append(PASTE_ON);
  askForRoom();
  resized();
  if (reporting_ != MouseReporting::Off) applyMouseMask();
  return true;
}

std::optional<WindowSize> NcursesTerminal::windowSize() const {
  winsize size{};
  if (ioctl(outFd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
  return WindowSize{size.ws_row, size.ws_col};
}

// A window too small for the screen is asked once to grow, before the notice shows; many
// terminals open one row short.
void NcursesTerminal::askForRoom() {
  if (sizeAsked_ || !resizeRequestsAllowed(std::getenv("GOOIBAK_RESIZE"))) return;
  if (inKonsole([](const char* name) -> const char* { return std::getenv(name); })) return;
  const std::optional<WindowSize> found = windowSize();
  const std::optional<WindowSize> wanted = found ? sizeToAskFor(*found) : std::nullopt;
  if (!wanted) return;
  sizeFound_ = *found;
  sizeAsked_ = wanted;
  output_.append(resizeRequest(*wanted));
}

// Keys one at a time without echo, Ctrl-C and Ctrl-Z still signals, Ctrl-S and Ctrl-Q
// plain keys (flow control would let a stray Ctrl-S stop the screen), and output bytes
// passed as curses composed them.
void NcursesTerminal::setGameModes() {
  termios modes = savedModes_;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  modes.c_lflag |= ISIG;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR | TABDLY);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(inFd_, TCSANOW, &modes);
}

// The one way the terminal is given back, for good or for a stop: every mode the game
// switched on is switched off, the screen and the modes found are put back (a screen with
// no alternate one cleared). Bounded: a terminal that does not read loses the last bytes
// rather than keeping the program.
void NcursesTerminal::leave(std::string_view after) {
  if (!open_ || left_) return;
  left_ = true;
  if (reporting_ == MouseReporting::Motion) output_.append(MOTION_OFF);
  switchCursesMouse(MouseReporting::Off);
  curs_set(1);
  endwin();
  output_.append(PASTE_OFF);
  output_.append(after);
  output_.append(clearedScreen_);
  output_.sendAll(EXIT_FLUSH_LIMIT);
  if (modesSaved_) tcsetattr(inFd_, TCSANOW, &savedModes_);
}

void NcursesTerminal::enter() {
  if (!open_ || !left_) return;
  left_ = false;
  setGameModes();
  // The screen first: a terminal keeps the cursor's state with it, to show it on the way out.
  doupdate();
  output_.append(PASTE_ON);
  cursorState_ = -1;
  // Takes the screen back before the mouse is switched on again.
  resized();
  if (reporting_ != MouseReporting::Off) applyMouseMask();
}

void NcursesTerminal::restore() {
  if (!open_) {
    releaseEcho();
    return;
  }
  // The window grown at our request goes back to its old size; one the player has
  // resized since stays as it is.
  std::string sizeBack;
  if (sizeAsked_ && windowSize() == sizeAsked_) sizeBack = resizeRequest(sizeFound_);
  sizeAsked_.reset();
  leave(sizeBack);
  open_ = false;
  reporting_ = MouseReporting::Off;
  consoleMouse_.dropScreen();
  delscreen(screen_);
  screen_ = nullptr;
  std::fclose(cursesInput_);
  cursesInput_ = nullptr;
  consoleMouse_.closeCursesInput();
  output_.close();
  disarmTerminalRescue();
  stderrKept_.reset();
}

void NcursesTerminal::resized() {
  const std::optional<WindowSize> size = windowSize();
  if (size && (size->rows != LINES || size->cols != COLS)) resize_term(size->rows, size->cols);
  show(true);
}

void NcursesTerminal::outputMoved() {
  if (heldBack_ && output_.pending() <= HOLD_BACK_BYTES) show(heldBackFull_);
}

std::optional<TimePoint> NcursesTerminal::nextRedrawAt() const {
  if (!open_ || left_ || heldBack_) return std::nullopt;
  return blinkSwitchAt_;
}

void NcursesTerminal::redrawIfDue() {
  const std::optional<TimePoint> due = nextRedrawAt();
  if (due && std::chrono::steady_clock::now() >= *due) show(false);
}

void NcursesTerminal::present(const Frame& frame) {
  latest_ = FrameCopy::of(frame);
  if (open_ && !left_) show(false);
}

bool NcursesTerminal::namesKey(std::string_view sequence) const {
  if (!open_) return false;
  const std::string text(sequence);
  return key_defined(text.c_str()) > 0;
}

bool NcursesTerminal::fits() const { return LINES >= SCREEN_ROWS && COLS >= SCREEN_COLUMNS; }

ScreenOffset NcursesTerminal::offset() const {
  return ScreenOffset{(LINES - SCREEN_ROWS) / 2, (COLS - SCREEN_COLUMNS) / 2};
}

void NcursesTerminal::show(bool full) {
  if (output_.pending() > HOLD_BACK_BYTES) {
    heldBack_ = true;
    heldBackFull_ = heldBackFull_ || full;
    return;
  }
  heldBack_ = heldBackFull_ = false;
  blinkSwitchAt_.reset();
  if (!fits()) {
    showTooSmall(full);
    return;
  }
  if (tooSmall_ || full || !onScreenValid_) {
    tooSmall_ = false;
    onScreenValid_ = false;
    werase(stdscr);
    clearok(curscr, TRUE);
    resetScrollRegion();
  }
  CellGrid target = latest_.grid;
  if (latest_.pointer) {
    Cell& under = target.at(latest_.pointer->row, latest_.pointer->column);
    under = latest_.pointerShape.over(under);
  }
  if (blink_ == BlinkShown::Drawn) drawBlinkPhase(target);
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
  send();
}

// The blinking cells as the phase of this moment shows them, on a terminal that cannot
// blink: themselves, or blanks in their background colour.
void NcursesTerminal::drawBlinkPhase(CellGrid& target) {
  const auto since = std::chrono::steady_clock::now() - openedAt_;
  const bool glyphsShown = blinkPhaseAt(since);
  bool blinks = false;
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      Cell& cell = target.at(row, column);
      if (!cell.blink()) continue;
      blinks = true;
      if (!glyphsShown) cell = blinkedOff(cell);
    }
  }
  if (blinks) blinkSwitchAt_ = openedAt_ + nextBlinkSwitchAfter(since);
}

void NcursesTerminal::send() {
  doupdate();
  output_.collect();
  output_.sendSome();
}

// Curses set the scroll region for the size it assumed before it knew the window's.
void NcursesTerminal::resetScrollRegion() {
  const char* region = change_scroll_region == nullptr ? nullptr : tiparm(change_scroll_region, 0, LINES - 1);
  if (region != nullptr) output_.append(region);
}

void NcursesTerminal::drawCell(int row, int column, Cell cell) {
  const CursesLook look = cursesLook(cell.attr, depth_, blink_);
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.blink) attrs |= A_BLINK;
  if (look.reverse) attrs |= A_REVERSE;
  short pair = 0;
  if (depth_ != ColourDepth::None) {
    const int allocated = alloc_pair(look.fg, look.bg);
    pair = allocated > 0 ? static_cast<short>(allocated) : 0;
  }
  const DrawnGlyph& glyph = glyphs_[cell.ch];
  const wchar_t text[2] = {glyph.ch, 0};
  cchar_t cc;
  setcchar(&cc, text, attrs | glyph.attrs, pair, nullptr);
  const ScreenOffset at = offset();
  mvwadd_wch(stdscr, at.row + row - 1, at.column + column - 1, &cc);
}

void NcursesTerminal::showTooSmall(bool full) {
  // After a resize the terminal may hold anything of the old picture: paint it all anew.
  if (full || !tooSmall_) {
    clearok(curscr, TRUE);
    resetScrollRegion();
  }
  tooSmall_ = true;
  onScreenValid_ = false;
  werase(stdscr);
  const int top = std::max(0, (LINES - 1) / 2);
  for (int line = 0; line < 2 && top + line < LINES; ++line) {
    const std::string_view text = TOO_SMALL[line];
    const int width = std::min<int>(COLS, static_cast<int>(text.size()));
    mvwaddnstr(stdscr, top + line, std::max(0, (COLS - width) / 2), text.data(), width);
  }
  if (cursorState_ != 0) {
    curs_set(0);
    cursorState_ = 0;
  }
  wnoutrefresh(stdscr);
  doupdate();
  // The notice may stand for long: nothing of its rendition is kept back.
  output_.release();
  output_.sendSome();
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
  if (!open_ || left_) {
    reporting_ = reporting;
    return;
  }
  if (reporting_ == MouseReporting::Motion) output_.append(MOTION_OFF);
  reporting_ = reporting;
  applyMouseMask();
}

void NcursesTerminal::applyMouseMask() {
  mouseinterval(0);
  switchCursesMouse(reporting_);
  doupdate();  // out of curses' own buffer with its mouse switch
  // Curses never asks for every movement itself, and its own mouse switch resets it:
  // ours goes behind it. The console's mouse comes from its server instead.
  if (reporting_ == MouseReporting::Motion && !consoleMouse_.used()) output_.append(MOTION_ON);
  output_.collect();
  output_.sendSome();
}

void NcursesTerminal::switchCursesMouse(MouseReporting reporting) {
  consoleMouse_.switchCurses([reporting] { mousemask(maskFor(reporting), nullptr); },
                             reporting == MouseReporting::Motion);
}

bool NcursesTerminal::reportsMouse() {
  switch (consoleMouse_.look(inFd_)) {
    case ConsoleMouse::Place::NoConsole: return terminalDeclaresMouse(inFd_, outFd_);
    case ConsoleMouse::Place::ConsoleWithoutServer: return false;
    case ConsoleMouse::Place::ConsoleWithServer: return isatty(outFd_) == 1;
  }
  return false;
}

int NcursesTerminal::consoleMouseFd() const {
  return open_ && !left_ && reporting_ != MouseReporting::Off ? consoleMouse_.fd() : -1;
}

}  // namespace gooibak
