/*
 * Checks a filter of terminal bytes both by its exact output and by its effect on a terminal. The
 * table cases first feed bytes that set up what the filter knows, then compare what comes out for
 * a second string, with escapes spelled out. Others cut one stream at each position or put held
 * changes out with flush(). A random test plays the same stream into two libvterm terminals, one
 * of them through the filter, and compares cells, cursor and pen. The last goes through
 * TerminalOutput and a pseudo-terminal. Without a flush, changes still held are missing from the
 * output, and expected strings count on that.
 */
#include "platform/terminal/rendition_filter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/terminal/terminal_output.h"

namespace gooibak {
namespace {

// Has no flush at the end, so a change still held when the bytes run out is missing from the
// result.
std::string filtered(std::string_view bytes) {
  RenditionFilter filter;
  std::string out;
  filter.feed(bytes, out);
  return out;
}

// What the bytes after `known` become once the terminal's state is known.
std::string filteredAfter(std::string_view known, std::string_view bytes) {
  RenditionFilter filter;
  std::string ignored, out;
  filter.feed(known, ignored);
  filter.feed(bytes, out);
  return out;
}

// Reads as plain text where a failure is shown.
std::string visible(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    if (c == '\x1b') text += "\\E";
    else if (c == '\b') text += "\\b";
    else if (c == '\r') text += "\\r";
    else if (c == '\n') text += "\\n";
    else if (c == '\a') text += "\\a";
    else text += c;
  }
  return text;
}

// A terminal in the normal rendition, the ASCII set in G0, with text drawn in them.
constexpr std::string_view NORMAL = "\x1b(B\x1b[mA";

// A change of rendition or G0 set waits until a byte depends on it, and then the shorter way is
// taken: the differences, or a reset with the rest. From 1;4;5;7;31;44 to plain green text the
// differences would be 22;24;25;27;49;32, so 0;32 goes out. From 1;2;31 to faint red it is 22;2
// rather than 0;2;31, and the 2 is needed because 22 takes off both bold and faint.
TEST(RenditionFilter, HoldsChangesBackUntilSomethingNeedsThem) {
  struct Case {
    const char* what;
    std::string_view known;  // fed first, its output not looked at
    std::string_view in;
    // Leaves out what is still held at the end: the first case closes with a return to normal that
    // does not appear here.
    std::string_view out;
  } cases[] = {
      {"curses' update back to the colours it started from", "\x1b(B\x1b[m\x1b[38;5;231m\x1b[48;5;19mA",
       "\x1b[39;49m\x1b(B\x1b[m\b\b\b\x1b[38;5;231m\x1b[48;5;19m\xe2\x95\xa1 \x1b[39;49m\x1b(B\x1b[m", "\b\b\b\xe2\x95\xa1 "},
      {"cursor movement between changes", NORMAL, "\x1b[31m\x1b[5;7H\x1b[2A\x1b[3C\x1b[B\x1b[D\x1b[4G\x1b[9d\r\bx",
       "\x1b[5;7H\x1b[2A\x1b[3C\x1b[B\x1b[D\x1b[4G\x1b[9d\r\b\x1b[31mx"},
      {"two colours in one sequence", NORMAL, "\x1b[38;5;203m\x1b[48;5;19mx", "\x1b[38;5;203;48;5;19mx"},
      {"colours go out as they were written", NORMAL, "\x1b[38:2::0:0:170m\x1b[48;2;1;2;3mx",
       "\x1b[38:2::0:0:170;48;2;1;2;3mx"},
      {"only what differs", "\x1b[0;1;7;31;44mA", "\x1b[m\x1b[1;31;44mx", "\x1b[27mx"},
      {"a reset where it is shorter", "\x1b[0;1;4;5;7;31;44mA", "\x1b[0;32mx", "\x1b[0;32mx"},
      {"back to normal", "\x1b[0;1;4;5;7;31;44mA", "\x1b[22;24;25;27;39;49mx", "\x1b[mx"},
      {"bold off keeps faint, by a reset where that is shorter", "\x1b[0;1;2;31mA", "\x1b[22;2mx", "\x1b[22;2mx"},
      {"faint added to bold", "\x1b[0;1mA", "\x1b[2mx", "\x1b[2mx"},
      {"every attribute on and off", NORMAL, "\x1b[1;2;3;4;5;7;8;9mx\x1b[23;24;25;27;28;29mx",
       "\x1b[1;2;3;4;5;7;8;9mx\x1b[0;1;2mx"},
      {"bright and basic colours, default again", NORMAL, "\x1b[91;104mx\x1b[39mx\x1b[49;31mx",
       "\x1b[91;104mx\x1b[39mx\x1b[0;31mx"},
      {"empty parameters reset", "\x1b[0;1;31mA", "\x1b[;32mx", "\x1b[0;32mx"},
      {"nothing known yet: a change goes out as it came", "", "\x1b[31mx", "\x1b[31mx"},
      {"nothing known yet: after a reset everything from a reset", "", "\x1b[0;1;31mx\x1b[mx", "\x1b[0;1;31mx\x1b[mx"},
      {"G0 set held back like the rendition", NORMAL, "\x1b(0\x1b(B\x1b[Hx\x1b(0q\x1b(Bq", "\x1b[Hx\x1b(0q\x1b(Bq"},
      {"G0 set not known yet", "", "\x1b(Bx", "\x1b(Bx"},
      {"erasing uses the colour asked for", NORMAL, "\x1b[44m\x1b[K\x1b[m\x1b[3X\x1b[45m\x1b[2J",
       "\x1b[44m\x1b[K\x1b[m\x1b[3X\x1b[45m\x1b[2J"},
      {"inserting, deleting, scrolling, repeating", NORMAL, "\x1b[44m\x1b[2@\x1b[45m\x1b[P\x1b[46m\x1b[L\x1b[47m\x1b[M\x1b[m\x1b[3b",
       "\x1b[44m\x1b[2@\x1b[45m\x1b[P\x1b[46m\x1b[L\x1b[47m\x1b[M\x1b[m\x1b[3b"},
      {"line feed and other controls", NORMAL, "\x1b[44m\n\x1b[45m\t\x1b[46m\a", "\x1b[44m\n\x1b[45m\t\x1b[46m\a"},
      {"plain private modes after the rendition, which stays known", NORMAL, "\x1b[44m\x1b[?2004h\x1b[?25l\x1b[44mx",
       "\x1b[44m\x1b[?2004h\x1b[?25lx"},
      {"other private modes: nothing known after them", NORMAL, "\x1b[44m\x1b[?1049h\x1b[44mx",
       "\x1b[44m\x1b[?1049h\x1b[44mx"},
      {"a restored cursor brings its own rendition", NORMAL, "\x1b[44m\x1b" "7\x1b[m\x1b" "8\x1b[44mx",
       "\x1b[44m\x1b" "7\x1b[m\x1b" "8\x1b[44mx"},
      {"keypad mode keeps what is known", NORMAL, "\x1b[44m\x1b=\x1b[44mx", "\x1b[44m\x1b=x"},
      {"a title in between", NORMAL, "\x1b[44m\x1b]2;t[31m\a\x1b[44mx", "\x1b[44m\x1b]2;t[31m\ax"},
      {"a device string ends with ST only", NORMAL, "\x1b[44m\x1bPq\a[31m\x1b\\\x1b[44mx", "\x1b[44m\x1bPq\a[31m\x1b\\x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visible(filteredAfter(c.known, c.in)), visible(c.out)) << c.what;
  }
}

// A sequence the filter cannot read may have changed the rendition, so what is held goes out
// before it and later changes are not shortened against the old state. With \E[31m, \E[1;60m and
// \E[32m before an x, all three come out unchanged. A reset makes the rendition known again, after
// which \E[31m\E[m cancels out to nothing.
TEST(RenditionFilter, PassesWhatItDoesNotUnderstandAsItCame) {
  struct Case {
    const char* what;
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {"an unknown parameter, after what was held", "\x1b[31m\x1b[1;60m\x1b[32mx", "\x1b[31m\x1b[1;60m\x1b[32mx"},
      {"known again after a reset", "\x1b[4:3m\x1b[mx\x1b[31m\x1b[mx", "\x1b[4:3m\x1b[mxx"},
      {"an underline colour", "\x1b[58;5;3m\x1b[0mx", "\x1b[58;5;3m\x1b[mx"},
      {"a colour cut short", "\x1b[38;5mx", "\x1b[38;5mx"},
      {"a colour out of range", "\x1b[48;5;256mx", "\x1b[48;5;256mx"},
      {"a direct colour without its space", "\x1b[38:2:1:2:3mx", "\x1b[38:2:1:2:3mx"},
      {"double underline or bold off: terminals differ", "\x1b[21mx", "\x1b[21mx"},
      {"a private SGR", "\x1b[>4;1mx", "\x1b[>4;1mx"},
      {"a control inside a sequence", "\x1b[3\b1mx\x1b[32mx", "\x1b[3\b1mx\x1b[32mx"},
      {"a sequence cut off by another", "\x1b[3\x1b[32mx", "\x1b[3\x1b[32mx"},
      {"a reset of the whole terminal", "\x1b" "c\x1b(Bx", "\x1b" "c\x1b(Bx"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visible(filteredAfter(NORMAL, c.in)), visible(c.out)) << c.what;
  }
}

// The number of fields tells whether a colour space is there: 38:2:0:1:2:3 has six, so the 0 is
// dropped and 38;2;1;2;3 is left, while 48:2:4:5:6 has five and keeps all its numbers. An empty
// space, as in 38:2::255:85:85, is dropped as well, since the semicolon form has no place for it.
TEST(RenditionFilter, ExtendedColoursInTheSemicolonFormWhereAsked) {
  struct Case {
    const char* what;
    std::string_view known;
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {"direct colours with an empty colour space", NORMAL, "\x1b[38:2::255:85:85m\x1b[48:2::0:0:170mx",
       "\x1b[38;2;255;85;85;48;2;0;0;170mx"},
      {"a colour space named, or none", NORMAL, "\x1b[1;38:2:0:1:2:3mx\x1b[48:2:4:5:6mx",
       "\x1b[1;38;2;1;2;3mx\x1b[48;2;4;5;6mx"},
      {"an indexed colour", NORMAL, "\x1b[38:5:203mx", "\x1b[38;5;203mx"},
      {"the semicolon form as it is", NORMAL, "\x1b[38;2;1;2;3mx", "\x1b[38;2;1;2;3mx"},
      {"nothing known yet: the sequence as it came, but in the semicolon form", "", "\x1b[0;38:2::1:2:3mx",
       "\x1b[0;38;2;1;2;3mx"},
      {"other colon parameters untouched", NORMAL, "\x1b[4:3mx", "\x1b[4:3mx"},
  };
  for (const Case& c : cases) {
    RenditionFilter filter;
    filter.useSemicolonColours(true);
    std::string ignored, out;
    filter.feed(c.known, ignored);
    filter.feed(c.in, out);
    EXPECT_EQ(visible(out), visible(c.out)) << c.what;
  }
}

TEST(RenditionFilter, FlushPutsOutWhatIsHeld) {
  RenditionFilter filter;
  std::string out;
  filter.feed(NORMAL, out);
  out.clear();
  // The A needs the background at once. The reset, the G0 set and the red are held, and \E[H
  // passes them because moving the cursor uses none of them.
  filter.feed("\x1b[44mA\x1b[m\x1b(0\x1b[31m\x1b[H", out);
  EXPECT_EQ(visible(out), visible("\x1b[44mA\x1b[H"));
  out.clear();
  filter.flush(out);
  // To get from background 44 to red on the default background, 0;31 is a character shorter than
  // 31;49. The rendition goes out before the G0 set.
  EXPECT_EQ(visible(out), visible("\x1b[0;31m\x1b(0"));
  out.clear();
  filter.flush(out);
  EXPECT_EQ(out, "") << "nothing is sent twice";

  // An unfinished sequence goes out as it is, and nothing is known after it.
  filter.feed("\x1b[3", out);
  // Nothing yet: the bytes may still become a change that can be held.
  EXPECT_EQ(out, "");
  filter.flush(out);
  EXPECT_EQ(visible(out), visible("\x1b[3"));
  out.clear();
  // Red was already set by the first flush, so this would be dropped if the rendition were still
  // known.
  filter.feed("\x1b[31mx", out);
  EXPECT_EQ(visible(out), visible("\x1b[31mx"));

  // Inside a string nothing may come in between.
  out.clear();
  filter.feed("\x1b[m\x1b]2;ti", out);
  // Falls in the middle of the title, which has to come out in one piece.
  filter.flush(out);
  filter.feed("tle\a", out);
  EXPECT_EQ(visible(out), visible("\x1b[m\x1b]2;title\a"));
}

// A stream with a bit of everything the filter tells apart.
constexpr std::string_view MIXED =
    "\x1b[?1049h\x1b[22;0;0t\x1b[1;25r\x1b(B\x1b[m\x1b[H\x1b[2J\x1b[38;5;231m\x1b[48;5;19m \x1b[38:2::255:85:85m"
    "\xe2\x96\x88\xe2\x96\x88\x1b[39;49m\x1b(B\x1b[m\x1b[12;40H\x1b[1;5;7;91;104mx\x1b[22;25;27m\x1b[K\r\n"
    "\x1b]0;title\a\x1b(0qqq\x1b(B\x1b[4:3mu\x1b[0m\x1bPq#0\x1b\\\x1b[?2004h\x1b[3b\b\b\x1b[4A\x1b[48;2;1;2;3mz";

TEST(RenditionFilter, ASplitAnywhereChangesNothing) {
  const std::string whole = filtered(MIXED);
  // Takes in both ends, where one of the two feeds is empty.
  for (std::size_t at = 0; at <= MIXED.size(); ++at) {
    RenditionFilter filter;
    std::string out;
    filter.feed(MIXED.substr(0, at), out);
    filter.feed(MIXED.substr(at), out);
    ASSERT_EQ(visible(out), visible(whole)) << "split at " << at;
  }
  RenditionFilter filter;
  std::string out;
  // The view points at the loop's own copy of the byte, gone after each turn, so the filter cannot
  // lean on its input once feed() returns.
  for (const char c : MIXED) filter.feed(std::string_view(&c, 1), out);
  EXPECT_EQ(visible(out), visible(whole)) << "a byte at a time";
}

// libvterm as the terminal: every cell's text, colours and attributes, the cursor, and
// the rendition new text would get.
class Terminal {
 public:
  static constexpr int ROWS = 8;
  static constexpr int COLUMNS = 20;

  Terminal() : vt_(vterm_new(ROWS, COLUMNS), vterm_free) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_reset(screen_, 1);
  }
  void write(std::string_view bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }

  using Colour = std::tuple<bool, bool, int, int, int, int>;
  static Colour colour(const VTermColor& c) {
    // The default marks are kept beside the value, so a default colour differs from the same
    // colour asked for by number. Fields that do not apply are -1.
    if (VTERM_COLOR_IS_INDEXED(&c)) return {VTERM_COLOR_IS_DEFAULT_FG(&c), VTERM_COLOR_IS_DEFAULT_BG(&c), c.indexed.idx, -1, -1, -1};
    return {VTERM_COLOR_IS_DEFAULT_FG(&c), VTERM_COLOR_IS_DEFAULT_BG(&c), -1, c.rgb.red, c.rgb.green, c.rgb.blue};
  }
  using Look = std::tuple<std::uint32_t, Colour, Colour, int, int, int, int, int, int>;

  std::vector<Look> cells() const {
    std::vector<Look> looks;
    for (int row = 0; row < ROWS; ++row) {
      for (int column = 0; column < COLUMNS; ++column) {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
        const VTermScreenCellAttrs& a = c.attrs;
        // An erased cell has 0 here and a written blank a space, so the two count as different.
        looks.emplace_back(c.chars[0], colour(c.fg), colour(c.bg), static_cast<int>(a.bold), static_cast<int>(a.underline), static_cast<int>(a.italic),
                           static_cast<int>(a.blink), static_cast<int>(a.reverse), static_cast<int>(a.strike));
      }
    }
    return looks;
  }
  std::pair<int, int> cursor() const {
    VTermPos at{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &at);
    return {at.row, at.col};
  }
  // The rendition and character set new text gets: written and read back from the screen.
  Look pen() {
    // Draws over the top left cell and moves the cursor, so pen() is asked after cells() and
    // cursor(). The q tells the character sets apart: in the line drawing set it is a horizontal
    // line.
    write("\x1b[Hq");
    return cells().front();
  }

 private:
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
  VTermScreen* screen_ = nullptr;
};

// Pieces of what curses and others send, from which random streams are made. A repeat
// follows its character: this libvterm hangs on one before any.
std::string randomPiece(std::mt19937& random) {
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  // Mixes parameters the filter reads with some it does not, such as 60, and an empty one, which
  // means 0. Joined, they make more: 38;5 followed by 31 is palette colour 31, but at the end of a
  // sequence it is a colour cut short.
  static constexpr std::array<std::string_view, 33> parameters = {
      "0",  "",   "1",  "2",  "22", "3",  "23", "4",        "24",       "5",              "25",
      "7",  "27", "9",  "29", "31", "37", "39", "42",       "49",       "94",             "103",
      "38;5;203", "48;5;19", "38;2;10;20;30", "48:2::0:0:170", "38:5:87", "4:3", "60", "38;5", "21", "6", "8"};
  static constexpr std::array<std::string_view, 22> others = {
      "A",      "q",        "x y",      "\xc3\xa9", "\b",       "\r",     "\n",     "\x1b[K",
      "\x1b[1K", "\x1b[3X", "\x1b[J",   "\x1b[2@",  "\x1b[P",   "\x1b[L", "\x1b[M", "\x1b(0",
      "\x1b(B", "\x1b[?25l", "\x1b" "7", "\x1b" "8", "\x1b]2;t\a", "A\x1b[2b"};
  const int what = pick(10);
  if (what < 4) {
    std::string sgr = "\x1b[";
    for (int n = pick(3); n >= 0; --n) {
      sgr += parameters[pick(parameters.size())];
      if (n > 0) sgr += ';';
    }
    return sgr + 'm';
  }
  if (what < 6) {
    static constexpr std::string_view moves = "HABCDGd";
    const char move = moves[pick(moves.size())];
    if (move == 'H') return "\x1b[" + std::to_string(1 + pick(Terminal::ROWS)) + ";" + std::to_string(1 + pick(Terminal::COLUMNS)) + "H";
    return "\x1b[" + std::to_string(1 + pick(4)) + move;
  }
  return std::string(others[pick(others.size())]);
}

TEST(RenditionFilter, TheTerminalShowsWhatTheUnfilteredBytesShow) {
  std::mt19937 random(17);
  for (int round = 0; round < 300; ++round) {
    std::string stream;
    for (int n = 0; n < 60; ++n) stream += randomPiece(random);
    Terminal plain, throughFilter;
    plain.write(stream);
    RenditionFilter filter;
    std::string out;
    for (std::size_t at = 0; at < stream.size();) {
      // Chunks of 1 to 12 bytes cut sequences and characters at random places; substr() shortens
      // the last one where at + length passes the end.
      const std::size_t length = std::uniform_int_distribution<std::size_t>(1, 12)(random);
      filter.feed(std::string_view(stream).substr(at, length), out);
      at += length;
    }
    // A change at the very end may still be held, and without the flush pen() could differ.
    filter.flush(out);
    throughFilter.write(out);
    ASSERT_EQ(throughFilter.cells(), plain.cells()) << visible(stream);
    ASSERT_EQ(throughFilter.cursor(), plain.cursor()) << visible(stream);
    ASSERT_EQ(throughFilter.pen(), plain.pen()) << visible(stream);
  }
}

// On the way to a real terminal: what is held goes out when everything is to go out.
TEST(RenditionFilter, TerminalOutputReleasesTheHeldRenditionBeforeHandingOver) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  // Raw mode keeps the line discipline from altering bytes on the way, as it would by putting a
  // carriage return before a line feed.
  termios raw{};
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  const auto received = [&] {
    std::string bytes;
    char buffer[256];
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
  };
  {
    TerminalOutput output;
    ASSERT_TRUE(output.open(slave));
    // Bytes printed to the stream are gathered by collect() and written out by sendSome(), so the
    // look at the master comes after both.
    std::fputs("\x1b(B\x1b[m\x1b[44mA\x1b[39;49m\x1b(B\x1b[m", output.cursesStream());
    output.collect();
    output.sendSome();
    // Nothing is known at first, so the background comes with a reset, as 0;44. The return to
    // normal after the A is held.
    EXPECT_EQ(visible(received()), visible("\x1b[0;44m\x1b(BA"));
    std::fputs("\x1b[?1049l\x1b[m\x1b[31m\x1b[H", output.cursesStream());
    output.collect();
    output.sendSome();
    // The held return to normal goes out ahead of \E[?1049l; the red stays behind, since \E[H does
    // not need it.
    EXPECT_EQ(visible(received()), visible("\x1b[m\x1b[?1049l\x1b[H"));
    // After \E[?1049l nothing is known, so the held red is released together with its reset, as
    // 0;31.
    ASSERT_TRUE(output.sendAll(Milliseconds(1000)));
    EXPECT_EQ(visible(received()), visible("\x1b[0;31m"));
  }
  close(slave);
  close(master);
}

}  // namespace
}  // namespace gooibak
