// The colours a terminal is sent, read back through libvterm: the PC's own colours as the
// nearest 256-colour entries or as exact RGB, and the theme's ANSI indices where asked for
// or where the terminal has no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game_timing.h"
#include "play_steps.h"
#include "platform/blink_pace.h"
#include "platform/terminal/colour_map.h"
#include "platform/text/text_colour.h"
#include "support/board_text.h"
#include "support/colour_space_field.h"
#include "support/contrast.h"
#include "support/game_search.h"
#include "support/terminal_colours.h"
#include "support/vterm_checks.h"
#include "support/vterm_session.h"

namespace gooibak::testing {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

enum class Look {
  Nearest256,  // the 256-colour entries nearest to the PC's colours
  Exact,       // the PC's colours as 24-bit RGB
  Ansi16,      // the sixteen ANSI indices, bright ones as 8..15
  Ansi8,       // the eight ANSI indices, bright ones in bold
};

struct Mode {
  const char* name;
  std::string term;
  Env env;
  Look look;
  bool blinkDrawn = false;  // the terminal cannot blink: what blinks is drawn, glyph and blank in turn
};

// Names the mode in test names instead of its bytes.
void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

// The test terminal starts every program with the theme's palette asked for; an empty
// value gives the program's own default back.
Env withEnv(Env extra) {
  Env env = {{"GOOIBAK_PALETTE", ""}};
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

const Mode MODES[] = {
    {"Xterm256", "xterm-256color", withEnv({}), Look::Nearest256},
    {"XtermDirect", "xterm-direct", withEnv({}), Look::Exact},
    {"ColortermTruecolor", "xterm-256color", withEnv({{"COLORTERM", "truecolor"}}), Look::Exact},
    {"Colorterm24bit", "xterm-256color", withEnv({{"COLORTERM", "24bit"}}), Look::Exact},
    {"PaletteTerminal", "xterm-256color", withEnv({{"GOOIBAK_PALETTE", "terminal"}, {"COLORTERM", "truecolor"}}),
     Look::Ansi16},
    {"Xterm16", "xterm-16color", withEnv({}), Look::Ansi16},
    // xterm-direct has only the eight ANSI colours below its packed RGB values.
    {"XtermDirectPaletteTerminal", "xterm-direct", withEnv({{"GOOIBAK_PALETTE", "terminal"}}), Look::Ansi8},
    // The Linux console and PuTTY: descriptions that leave the size to the system.
    {"Linux", "linux", withEnv({}), Look::Ansi8, true},
    {"Linux16", "linux-16color", withEnv({}), Look::Ansi8, true},
    {"Putty", "putty", withEnv({}), Look::Ansi8},
    {"Putty256", "putty-256color", withEnv({}), Look::Nearest256},
    {"ScreenPutty", "screen.putty", withEnv({}), Look::Ansi8},
};

// The xterm entries nearest to the PC's colours, in PC order.
constexpr int NEAREST[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};

VtermColour indexed(int index) { return {VtermColour::Kind::Indexed, index}; }

VtermColour direct(Rgb rgb) { return {VtermColour::Kind::Direct, -1, rgb.r, rgb.g, rgb.b}; }

VtermColour expectedColour(Look look, int pc) {
  switch (look) {
    case Look::Nearest256: return indexed(NEAREST[pc]);
    case Look::Exact:
      // Colour number 0 would be read as the theme's black: one step of green above it.
      return direct(pc == colour::BLACK ? Rgb{0, 1, 0} : PC_PALETTE[static_cast<std::size_t>(pc)]);
    case Look::Ansi16: return indexed(ansiIndex(pc));
    case Look::Ansi8: return indexed(ansiIndex(pc & 7));
  }
  return {};
}

std::string describe(const VtermColour& c) {
  switch (c.kind) {
    case VtermColour::Kind::Default: return "default";
    case VtermColour::Kind::Indexed: return "index " + std::to_string(c.index);
    case VtermColour::Kind::Direct:
      return "rgb " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
  }
  return "?";
}

// What the terminal shows a colour as: an indexed entry as xterm's palette has it.
Rgb shownRgb(const VtermColour& c) {
  if (c.kind == VtermColour::Kind::Indexed) return xterm256Rgb(c.index);
  return {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b)};
}

// The cell in PC colour `pc` (blink bit included) on PC background `background`, as the mode
// draws it: "" when it does, else what differs. Where the blink is drawn, no cell has the
// blink attribute.
std::string lookDifference(const VtermSession& s, Look look, int row, int column, int pc, int background,
                           bool blinkDrawn = false) {
  const VtermCellColours colours = s.cellColours(row, column);
  const VtermCell cell = s.cell(row, column);
  const int foreground = pc & 15;
  const std::string where = " at " + std::to_string(row) + "," + std::to_string(column) + ": ";
  if (!(colours.fg == expectedColour(look, foreground))) return "foreground" + where + describe(colours.fg);
  if (!(colours.bg == expectedColour(look, background))) return "background" + where + describe(colours.bg);
  if (cell.bold != (look == Look::Ansi8 && foreground >= 8)) return "bold" + where;
  if (cell.blink != ((pc & colour::BLINK) != 0 && !blinkDrawn)) return "blink" + where;
  if (cell.reverse) return "reverse" + where;
  return "";
}

class Colours : public ::testing::TestWithParam<Mode> {
 protected:
  VtermOptions options(std::vector<std::string> args, std::string program = {}) const {
    VtermOptions o;
    o.program = std::move(program);
    o.args = std::move(args);
    o.term = GetParam().term;
    o.env = GetParam().env;
    return o;
  }
  Look look() const { return GetParam().look; }
  bool blinkDrawn() const { return GetParam().blinkDrawn; }
  std::string difference(const VtermSession& s, int row, int column, int pc, int background) const {
    return lookDifference(s, look(), row, column, pc, background, blinkDrawn());
  }
};

TEST_P(Colours, EverySixteenBlinkAndThePointerOnTheTerminalLayer) {
  VtermSession s(options({}, GOOIBAK_TERMINAL_DRIVER));
  ASSERT_TRUE(settledOn(s, 25, 80, "E", STEP)) << s.screenText();
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(difference(s, 3, 1 + pc, pc, colour::BLUE), "") << pc;
  EXPECT_EQ(difference(s, 3, 17, colour::LIGHT_RED + colour::BLINK, colour::BLUE), "");

  // The pointer over a yellow blank on blue: blue (14 ^ 15) on brown (1 ^ 7).
  s.sendKeys("m");
  ASSERT_TRUE(s.waitFor([&] { return s.mouseMode() == 3; }, STEP));
  s.mouseMove(5, 7);
  ASSERT_TRUE(settledOn(s, 11, 1, "pointer 5,7 --", STEP)) << s.rowText(11);
  EXPECT_EQ(difference(s, 5, 7, colour::BLUE, colour::BROWN), "");
  EXPECT_EQ(s.cellColours(5, 8).bg, expectedColour(look(), colour::BLUE));
  s.sendKeys("q");
  EXPECT_EQ(s.waitForExit(STEP), 0);
}

TEST_P(Colours, BoardFrameStonesBannerAndMessagesOfAWonGame) {
  const RulesGame start = startGame('j');
  const auto win = findMoves(start, [](const RulesGame& g) { return g.outcome == Outcome::HumanWins; }, 8);
  ASSERT_TRUE(win);
  const RulesGame game = play(start, *win);

  VtermSession s(options({"-s", "-g", "-m"}));
  ASSERT_TRUE(settledOn(s, 25, 25, "Wil jij beginnen ? ", FIRST_QUESTION)) << s.screenText();
  EXPECT_EQ(difference(s, 25, 25, colour::WHITE, colour::BLUE), "");
  s.sendKeys("j");
  ASSERT_TRUE(s.waitForText(12, 59, "Beurt: 1", STEP)) << s.screenText();
  std::string keys;
  for (const int column : *win) keys += static_cast<char>('0' + column);
  s.sendKeys(keys);
  ASSERT_TRUE(s.waitForText(25, 25, " Jij wint!!! ", STEP)) << s.screenText();
  ASSERT_TRUE(settledOn(s, 6, 23, "Nog een keer ? ", STEP)) << s.screenText();
  // Where the blink is drawn, the stones that blink are those blank while the blinking
  // result is; then everything is read with the glyphs shown (the result, on the last
  // row, is drawn last).
  std::set<std::pair<int, int>> blankInTheOtherPhase;
  if (blinkDrawn()) {
    ASSERT_TRUE(s.waitFor([&] { return s.cell(25, 26).ch != U'J'; }, STEP)) << s.screenText();
    for (int row = 1; row <= 8; ++row) {
      for (int column = 1; column <= 8; ++column) {
        const auto [textRow, textColumn] = boardCellOnScreen(row, column);
        if (game.rules.cell(row, column) != EMPTY && s.cell(textRow, textColumn).ch != FULL_BLOCK) {
          blankInTheOtherPhase.insert({row, column});
        }
      }
    }
    ASSERT_TRUE(s.waitForText(25, 25, " Jij wint!!! ", STEP)) << s.screenText();
  }

  struct Place {
    const char* what;
    int row, column, pc;
  } places[] = {
      {"banner frame", 1, 8, colour::LIGHT_RED},
      {"banner side", 3, 70, colour::LIGHT_RED},
      {"banner title", 2, 23, colour::YELLOW},
      {"board frame", 7, 8, colour::LIGHT_GREEN},
      {"board line", 15, 32, colour::LIGHT_GREEN},
      {"column numbers", 24, 11, colour::LIGHT_GREY},
      {"human corner stone", 1, 2, colour::LIGHT_RED},
      {"computer corner stone", 1, 74, colour::LIGHT_CYAN},
      {"speler", 8, 65, colour::LIGHT_RED},
      {"computer", 10, 65, colour::LIGHT_CYAN},
      {"Beurt:", 12, 59, colour::LIGHT_GREY},
      {"turn number", 12, 66, colour::LIGHT_CYAN},
      {"Ik neem kolom", 18, 59, colour::LIGHT_GREY},
      {"the computer's column", 18, 73, colour::LIGHT_CYAN},
      {"result", 25, 26, colour::LIGHT_RED + colour::BLINK},
      {"Nog een keer ?", 6, 23, colour::WHITE},
  };
  for (const Place& p : places) EXPECT_EQ(difference(s, p.row, p.column, p.pc, colour::BLUE), "") << p.what;

  // Every stone on the board in its side's colour; the winning four blink.
  int blinking = 0;
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      const Piece piece = game.rules.cell(row, column);
      if (piece == EMPTY) continue;
      const auto [textRow, textColumn] = boardCellOnScreen(row, column);
      const bool blinks =
          blinkDrawn() ? blankInTheOtherPhase.count({row, column}) == 1 : s.cell(textRow, textColumn).blink;
      blinking += blinks ? 1 : 0;
      const int pc = (piece == HUMAN ? colour::LIGHT_RED : colour::LIGHT_CYAN) + (blinks ? colour::BLINK : 0);
      EXPECT_EQ(s.cell(textRow, textColumn).ch, FULL_BLOCK);
      EXPECT_EQ(difference(s, textRow, textColumn, pc, colour::BLUE), "") << column << "," << row;
      EXPECT_TRUE(!blinks || piece == HUMAN) << column << "," << row;
    }
  }
  EXPECT_EQ(blinking, 4);

  // Light red on blue as sent: the PC's 4.2:1 where the terminal shows the PC's colours.
  if (look() == Look::Nearest256 || look() == Look::Exact) {
    const VtermCellColours result = s.cellColours(25, 26);
    const double contrast = contrastRatio(shownRgb(result.fg), shownRgb(result.bg));
    RecordProperty("light_red_on_blue_contrast", std::to_string(contrast));
    EXPECT_GE(contrast, 4.0) << describe(result.fg) << " on " << describe(result.bg);
  }

  s.sendKeys("n");
  EXPECT_EQ(s.waitForExit(STEP), 0);
}

// The Linux console cannot blink: it shows the blink attribute as a bright background,
// which a full-block stone hides. There the winning four are drawn blinking, the stone and
// a blank in its background in turn, at the pace of the PC's text blink; the other stones
// stand still, and no cell has the blink attribute.
TEST(ConsoleBlink, TheWinningFourAlternateBetweenStoneAndBlankAtThePcsPace) {
  const RulesGame start = startGame('j');
  const auto win = findMoves(start, [](const RulesGame& g) { return g.outcome == Outcome::HumanWins; }, 8);
  ASSERT_TRUE(win);
  const RulesGame game = play(start, *win);
  std::string keys;
  for (const int column : *win) keys += static_cast<char>('0' + column);
  constexpr auto PHASE = std::chrono::duration_cast<std::chrono::microseconds>(BLINK_SWITCH_PERIOD);
  constexpr int SWITCHES = 9;

  for (const char* term : {"linux", "linux-16color"}) {
    SCOPED_TRACE(term);
    VtermSession s({.args = {"-s", "-g", "-m"}, .term = term});
    ASSERT_TRUE(settledOn(s, 25, 25, "Wil jij beginnen ? ", FIRST_QUESTION)) << s.screenText();
    s.sendKeys("j");
    ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 1", STEP)) << s.screenText();
    s.sendKeys(keys);
    ASSERT_TRUE(settledOn(s, 6, 23, "Nog een keer ? ", STEP)) << s.screenText();

    // The result, on the last row, is drawn last: once it has switched, so has the board.
    const auto resultShown = [&] { return s.cell(25, 26).ch == U'J'; };
    std::vector<std::pair<int, int>> stones;
    for (int row = 1; row <= 8; ++row) {
      for (int column = 1; column <= 8; ++column) {
        if (game.rules.cell(row, column) != EMPTY) stones.push_back({row, column});
      }
    }
    std::set<std::pair<int, int>> winning;
    std::vector<std::chrono::steady_clock::time_point> switched;
    for (int phase = 0; phase <= SWITCHES; ++phase) {
      const bool shown = phase == 0 ? resultShown() : !resultShown();
      if (phase > 0) {
        ASSERT_TRUE(s.waitFor([&] { return resultShown() == shown; }, STEP)) << "switch " << phase;
        switched.push_back(std::chrono::steady_clock::now());
      }
      std::set<std::pair<int, int>> blank;
      for (const auto& [row, column] : stones) {
        const auto [textRow, textColumn] = boardCellOnScreen(row, column);
        const VtermCell cell = s.cell(textRow, textColumn);
        EXPECT_FALSE(cell.blink) << row << "," << column;
        EXPECT_EQ(s.cellColours(textRow, textColumn).bg.index, ansiIndex(colour::BLUE)) << row << "," << column;
        if (cell.ch == FULL_BLOCK) continue;
        EXPECT_TRUE(cell.ch == 0 || cell.ch == U' ') << row << "," << column;
        blank.insert({row, column});
      }
      if (shown) {
        EXPECT_TRUE(blank.empty()) << "the stones all stand while the result shows";
      } else if (winning.empty()) {
        winning = blank;
      } else {
        EXPECT_EQ(blank, winning) << "the same four at every switch";
      }
    }
    EXPECT_EQ(winning.size(), 4u);
    for (const auto& [row, column] : winning) EXPECT_EQ(game.rules.cell(row, column), HUMAN) << row << "," << column;

    // Each phase as long as the PC's: late wake-ups shift a switch, never the pace.
    std::vector<std::chrono::microseconds> phases;
    for (std::size_t i = 1; i < switched.size(); ++i) {
      phases.push_back(std::chrono::duration_cast<std::chrono::microseconds>(switched[i] - switched[i - 1]));
    }
    std::sort(phases.begin(), phases.end());
    const std::chrono::microseconds median = phases[phases.size() / 2];
    RecordProperty(std::string(term) + "_blink_phase_median_us", std::to_string(median.count()));
    EXPECT_GT(median, PHASE * 4 / 5) << median.count();
    EXPECT_LT(median, PHASE * 6 / 5) << median.count();
    EXPECT_GT(phases.front(), PHASE / 2) << "never faster: " << phases.front().count();
    s.sendKeys("n");
    EXPECT_EQ(s.waitForExit(STEP), 0);
  }
}

// The test terminal's own repair, wherever the program's output is cut into chunks.
TEST(ColourSpaceField, DroppedFromDirectColoursWhereverTheOutputIsCut) {
  const std::string sent = "a\x1b[38:2::255:85:85m\x1b[1;48:2::0:0:170mb\x1b[?25l\x1b[38;5;203mc\x1b";
  const std::string wanted = "a\x1b[38:2:255:85:85m\x1b[1;48:2:0:0:170mb\x1b[?25l\x1b[38;5;203mc";
  for (std::size_t cut = 0; cut <= sent.size(); ++cut) {
    ColourSpaceFieldFix fix;
    std::string seen = fix.rewrite(std::string_view(sent).substr(0, cut));
    seen += fix.rewrite(std::string_view(sent).substr(cut));
    EXPECT_EQ(seen, wanted) << "cut at " << cut;  // the lone ESC at the end waits for more
  }
}

// Direct colour that only COLORTERM tells of goes out as 38;2;r;g;b, which every such
// terminal reads (qterminal ignores the colon form); a TERM that declares it keeps its
// description's own colon form.
TEST(DirectColours, InferredFromColortermInTheSemicolonFormOnly) {
  struct Case {
    std::string term;
    Env env;
    bool colonForm;
  } cases[] = {
      {"xterm-256color", withEnv({{"COLORTERM", "truecolor"}}), false},
      {"xterm-256color", withEnv({{"COLORTERM", "24bit"}}), false},
      {"xterm-direct", withEnv({}), true},
  };
  const std::regex colon("\x1b\\[[0-9;:]*[34]8:2:");
  const std::regex semicolon("\x1b\\[[0-9;]*[34]8;2;");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term + (c.colonForm ? "" : " with " + c.env.back().second));
    VtermSession s({.args = {"-s", "-g", "-m"}, .term = c.term, .env = c.env});
    ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
    s.sendKeys("4");
    ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 2", STEP)) << s.screenText();
    EXPECT_EQ(lookDifference(s, Look::Exact, 12, 66, colour::LIGHT_CYAN, colour::BLUE), "");
    endAndExpectRestored(s);
    EXPECT_EQ(std::regex_search(s.received(), colon), c.colonForm);
    EXPECT_EQ(std::regex_search(s.received(), semicolon), !c.colonForm);
  }
}

// NO_COLOR outweighs whatever colours the terminal offers: bright is bold, blue is reverse.
TEST(NoColour, EvenWhereTheTerminalTakesEveryColour) {
  const std::pair<std::string, Env> cases[] = {
      {"xterm-direct", withEnv({{"NO_COLOR", "1"}})},
      {"xterm-256color", withEnv({{"NO_COLOR", "1"}, {"COLORTERM", "truecolor"}})},
  };
  for (const auto& [term, env] : cases) {
    SCOPED_TRACE(term);
    VtermSession s({.program = GOOIBAK_TERMINAL_DRIVER, .term = term, .env = env});
    ASSERT_TRUE(settledOn(s, 25, 80, "E", STEP)) << s.screenText();
    for (int pc = 0; pc < 16; ++pc) {
      SCOPED_TRACE(pc);
      const VtermCellColours colours = s.cellColours(3, 1 + pc);
      EXPECT_EQ(colours.fg.kind, VtermColour::Kind::Default);
      EXPECT_EQ(colours.bg.kind, VtermColour::Kind::Default);
      EXPECT_EQ(s.cell(3, 1 + pc).bold, pc >= 8);
      EXPECT_TRUE(s.cell(3, 1 + pc).reverse);
    }
    EXPECT_TRUE(s.cell(3, 17).blink);
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, Colours, ::testing::ValuesIn(MODES),
                         [](const ::testing::TestParamInfo<Mode>& mode) { return std::string(mode.param.name); });

}  // namespace
}  // namespace gooibak::testing
