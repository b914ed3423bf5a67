// The real curses presenter, in this process, on a pseudo-terminal read by libvterm:
// whatever runs of random cell changes, pointer moves, cursor changes, a window made too
// small and a suspend bring, the terminal ends up showing what a full repaint of the
// last frame shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vterm.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/terminal/ncurses_terminal.h"

namespace gooibak {
namespace {

struct ShownCell {
  std::uint32_t ch = 0;
  int fg = -1, bg = -1;
  bool bold = false, blink = false, reverse = false;
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

struct Shown {
  std::vector<ShownCell> cells;
  bool cursorVisible = true;
  VTermPos cursor{};
  // A hidden cursor's position is left out, so two screens that differ only there are equal.
  bool operator==(const Shown& other) const {
    return cells == other.cells && cursorVisible == other.cursorVisible &&
           (!cursorVisible || (cursor.row == other.cursor.row && cursor.col == other.cursor.col));
  }
};

// Gives -1 for the terminal's default colour, the palette number for an indexed one and -2 for a
// direct colour, whatever its red, green and blue.
int colourIndex(const VTermColor& colour, bool foreground) {
  // Asked first because libvterm keeps the default mark beside the kind of colour: a default one
  // would otherwise come out as an index or as -2.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
}

// A pseudo-terminal with libvterm on its far side and the presenter on its near side.
class Screen {
 public:
  Screen(int rows, int columns) : rows_(rows), columns_(columns) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
    // take() reads until nothing is left, and a blocking read would hang at that point.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // libvterm keeps the pointer to this table, not a copy, so it has to outlive each terminal.
    // One table serves all screens, and the user pointer tells which Screen a call is for.
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks c{};
      c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Screen*>(user)->cursorVisible_ = value->boolean;
        return 1;
      };
      return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    terminal_ = std::make_unique<NcursesTerminal>(stderrOwner_, slave_, slave_);
  }
  ~Screen() {
    // The presenter goes while the descriptors it was given are still open.
    terminal_.reset();
    vterm_free(vt_);
    close(slave_);
    close(master_);
  }

  NcursesTerminal& terminal() { return *terminal_; }

  // The pseudo-terminal and libvterm have the new size before the presenter hears of it, so what
  // it sends in answer is read at that size.
  void resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
    vterm_set_size(vt_, rows, columns);
    terminal_->resized();
  }

  // Everything the presenter has sent, into libvterm.
  void take() {
    // Reading and sending take turns on one thread, because the pseudo-terminal holds only so
    // much: a large frame goes out in parts, each read making room for the next. The end is
    // reached when a read gives nothing and no output is pending.
    for (;;) {
      char buffer[8192];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) {
        vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (terminal_->output().pending() == 0) return;
      terminal_->output().sendSome();
      terminal_->outputMoved();
    }
  }

  // Whether what the shell writes next comes in the terminal's own rendition.
  bool penIsNormal() {
    take();
    VTermState* state = vterm_obtain_state(vt_);
    for (const VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE}) {
      VTermValue value{};
      vterm_state_get_penattr(state, attr, &value);
      if (value.boolean != 0) return false;
    }
    VTermValue fg{}, bg{};
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &fg);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &bg);
    return VTERM_COLOR_IS_DEFAULT_FG(&fg.color) && VTERM_COLOR_IS_DEFAULT_BG(&bg.color);
  }

  // What a shell would show while the program is stopped.
  void shellWrites(const std::string& text) { vterm_input_write(vt_, text.data(), text.size()); }

  // The cells run row by row, so cell i is at row i / columns_ and column i % columns_, both from
  // 0.
  Shown shown() {
    take();
    Shown s;
    for (int row = 0; row < rows_; ++row) {
      for (int column = 0; column < columns_; ++column) {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
        // An erased cell and a blank look the same.
        s.cells.push_back({c.chars[0] == 0 ? U' ' : c.chars[0], colourIndex(c.fg, true), colourIndex(c.bg, false), c.attrs.bold != 0,
                           c.attrs.blink != 0, c.attrs.reverse != 0});
      }
    }
    s.cursorVisible = cursorVisible_;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &s.cursor);
    return s;
  }

 private:
  int rows_, columns_;
  int master_ = -1, slave_ = -1;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
  // Declared before terminal_, which is built on it, so that it is destroyed after it.
  StderrOwner stderrOwner_;
  std::unique_ptr<NcursesTerminal> terminal_;
};

struct State {
  CellGrid grid;
  CellPos cursor;
  bool cursorVisible = false;
  std::optional<CellPos> pointer;
  Frame frame() const { return Frame{grid, cursor, cursorVisible, pointer, PointerShape{}}; }
};

constexpr std::uint8_t GLYPHS[] = {' ', 'A', 'z', '5', 219, 176, 196, 179, 201, 205, 187, 250};

TEST(PresenterProperty, AnyRunOfChangesEndsAsAFullRepaint) {
  setenv("TERM", "xterm-256color", 1);
  std::mt19937 random(7);
  // From 0 to n - 1, so callers add 1 for the grid's rows and columns, which count from 1.
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const int rows = 25 + pick(3) * 2, columns = 80 + pick(3) * 4;
    State state;
    Shown incremental;
    {
      Screen screen(rows, columns);
      ASSERT_TRUE(screen.terminal().open());
      for (int step = 0; step < 60; ++step) {
        // Out of 20 values, 12 change cells, 3 the pointer, 2 the cursor, 1 makes the window too
        // small and 2 suspend.
        const int what = pick(20);
        if (what < 12) {
          for (int n = pick(40); n >= 0; --n) {
            state.grid.at(1 + pick(SCREEN_ROWS), 1 + pick(SCREEN_COLUMNS)) =
                Cell{GLYPHS[pick(sizeof GLYPHS)], static_cast<std::uint8_t>(pick(256))};
          }
        } else if (what < 15) {
          state.pointer = pick(4) == 0 ? std::nullopt : std::optional<CellPos>({1 + pick(SCREEN_ROWS), 1 + pick(SCREEN_COLUMNS)});
        } else if (what < 17) {
          state.cursor = {1 + pick(SCREEN_ROWS), 1 + pick(SCREEN_COLUMNS)};
          state.cursorVisible = pick(2) == 0;
        } else if (what < 18) {
          // Too small for a while, with changes that cannot be seen meanwhile.
          screen.resize(24, 79 + pick(2));
          // The first present meets the small window, the second brings a cell changed meanwhile.
          // Once the window has grown back, the present at the end of the step has to show that
          // cell too.
          screen.terminal().present(state.frame());
          state.grid.at(1 + pick(SCREEN_ROWS), 1 + pick(SCREEN_COLUMNS)) = Cell{'#', 0x1E};
          screen.terminal().present(state.frame());
          // What was sent for the small window has to be read before libvterm grows.
          screen.take();
          screen.resize(rows, columns);
        } else {
          screen.terminal().leave();
          // This also reads what leave() sent; otherwise the shell's lines would reach libvterm
          // ahead of it. Those lines go past the presenter, which has to cover them again after
          // enter().
          EXPECT_TRUE(screen.penIsNormal()) << "suspended in the game's colours";
          screen.shellWrites("\r\n[1]+  Stopped   gooibak\r\n$ fg\r\n");
          screen.terminal().enter();
        }
        screen.terminal().present(state.frame());
        screen.take();
      }
      incremental = screen.shown();
      screen.terminal().restore();
      EXPECT_TRUE(screen.penIsNormal()) << "left in the game's colours";
    }
    // A new presenter knows nothing of the steps before and is given only the last state, at the
    // same size.
    Screen fresh(rows, columns);
    ASSERT_TRUE(fresh.terminal().open());
    fresh.terminal().present(state.frame());
    const Shown repaint = fresh.shown();
    fresh.terminal().restore();
    ASSERT_EQ(incremental.cells.size(), repaint.cells.size());
    for (std::size_t i = 0; i < repaint.cells.size(); ++i) {
      // Cell 165 of an 80-column screen is reported as row 165 / 80 + 1 = 3, column 165 % 80 + 1 =
      // 6.
      ASSERT_EQ(incremental.cells[i], repaint.cells[i])
          << "row " << i / columns + 1 << " column " << i % columns + 1 << " of " << rows << " x " << columns;
    }
    EXPECT_EQ(incremental.cursorVisible, repaint.cursorVisible);
    if (repaint.cursorVisible) {
      EXPECT_EQ(incremental.cursor.row, repaint.cursor.row);
      EXPECT_EQ(incremental.cursor.col, repaint.cursor.col);
    }
  }
}

}  // namespace
}  // namespace gooibak
