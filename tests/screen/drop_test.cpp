/*
 * Runs dropStone on a fake host and holds the frames, the moments and the speaker calls it
 * produced against a timetable. A DropRun draws the board, keeps a copy of the grid and performs
 * the drop in its constructor; the tests then read the frame log, the recorded audio, the fake
 * clock and the final screen. dropPlanFor supplies the start time of a step, which serves both to
 * look up the frame shown then and to build the expected sounds. One test spells out the sounds of
 * a single drop by hand instead, and the last plays several drops on one screen.
 */
#include "screen/drop.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "devices/speaker.h"
#include "platform/text/cp437.h"
#include "platform/text/text_colour.h"
#include "screen/board_screen.h"
#include "support/board_text.h"
#include "support/drop_plan.h"
#include "support/fake_host.h"
#include "support/frame_log.h"
#include "support/screen_picture.h"

namespace gooibak {
namespace {

using testing::boardCellOnScreen;
using testing::DESCENT;
using testing::DropPhase;
using testing::DropPlan;
using testing::FALL;
using testing::FrameLog;
using testing::REEL_BACK;
using testing::TRAVEL;
using testing::RecordingAudio;

// The glyphs on a row from a column on, as readable UTF-8.
std::string textAt(const CellGrid& grid, int row, int column, int length) {
  return testing::pictureOf(grid, {row, column, 1, length}).text[0];
}

// Regions are measured in glyphs, not bytes: "═╡" takes six bytes in UTF-8 but covers two screen
// columns.
int glyphCount(const std::string& utf8) { return static_cast<int>(testing::glyphs(utf8).size()); }

// What the eye sees: a blank shows only its background.
bool looksAlike(const Cell& a, const Cell& b) {
  if (a.ch != b.ch || a.background() != b.background()) return false;
  // The foreground and blink of a space are ignored, so a cell that was blanked in another colour
  // still counts as restored.
  return a.ch == ' ' || (a.foreground() == b.foreground() && a.blink() == b.blink());
}

// The speaker with sound on: a click per step, one stepping tone through the fall.
std::vector<RecordingAudio::Call> speakerCallsFor(const DropPlan& plan) {
  // Going through the timer divisor gives the pitch that really sounds, so hertz can be compared
  // exactly: 80 Hz has divisor 15060 and comes back as about 79.2.
  const auto pitch = [](double hz) { return pitchForDivisor(speakerDivisor(hz)); };
  const auto at = [](long long ms) { return TimePoint{} + Milliseconds(ms); };
  std::vector<RecordingAudio::Call> calls;
  for (int phase = DESCENT; phase < testing::DROP_PHASES; ++phase) {
    for (int step = 0; step < plan.steps[phase]; ++step) {
      const long long t = plan.startOf(static_cast<DropPhase>(phase), step);
      // The fall gets no Silence. Its tones run into one another, 1000 Hz, then 900 and so on,
      // until the first click of REEL_BACK replaces the last one.
      if (phase == FALL) {
        calls.push_back({RecordingAudio::Call::Tone, pitch(1000.0 - 100.0 * step), at(t)});
        continue;
      }
      calls.push_back({RecordingAudio::Call::Tone, pitch(80.0), at(t)});
      // A descent step takes 100 ms and clicks for half of it; the 50 ms steps of travel and
      // reel-back click for 30.
      calls.push_back({RecordingAudio::Call::Silence, 0.0, at(t + (phase == DESCENT ? 50 : 30))});
    }
  }
  return calls;
}

// Glyphs expected at the start of a step, from (row, column) on, and their colours when given.
struct Picture {
  DropPhase phase;
  int step;
  // Screen positions counted from 1, row first, whereas DropCase puts the board column first.
  int row;
  int column;
  std::string text;
  // One hex colour digit per glyph of text: "fffffffccccc" is seven white rope glyphs and five
  // light red stone glyphs. When empty, colours are not checked.
  std::string fg = {};
};

// Column comes before row, as in the call to dropStone. A fastDisplay case must leave pictures
// empty, because no frame is logged for it and the lookup by time would find nothing.
struct DropCase {
  const char* name;
  int column;
  int row;
  Piece piece;
  bool soundOff;
  bool fastDisplay;
  std::vector<Picture> pictures;
};

// The members are built in the order declared, and log, screen and devices each need earlier ones,
// so that order must stay. The drop is already over when the constructor returns.
struct DropRun {
  explicit DropRun(const DropCase& c) {
    settings.colourScreen = 1;
    settings.soundOff = c.soundOff;
    settings.fastDisplay = c.fastDisplay;
    drawBoardScreen(screen, settings);
    // Neither a stone's colour nor the rope's white, so the check of the final text colour cannot
    // pass on a colour left from before the drop.
    screen.setTextColour(colour::LIGHT_GREY);
    before = screen.grid();
    dropStone(devices, c.column, c.row, c.piece);
  }
  testing::FakeHost host;
  Settings settings;
  FrameLog log{host.clockImpl};
  TextScreen screen{log};
  Devices devices{settings, screen, host};
  CellGrid before;
};

// The pictures follow simple sums. In the first case the stone's left glyph travels at screen
// column 2 + step, so step 6 puts it at 8, one short of its cell at 9 to 13. From fall step 1 on,
// the stone is on screen row 6 + 2 * step: step 7 shows it on row 20, and the reel-back starts
// with it at rest on row 22. The computer's stone comes from the right, from column 74 down to 52
// at step 22.
const std::vector<DropCase>& dropCases() {
  static const std::vector<DropCase> cases = {
      {"human into column 1 row 1", 1, 1, HUMAN, false, false,
       {{DESCENT, 0, 2, 1, " █████ ║"},
        {DESCENT, 3, 4, 1, "       "},
        {DESCENT, 3, 5, 1, " █████ "},
        {TRAVEL, 0, 5, 1, "       "},
        {TRAVEL, 0, 6, 1, " █████ "},
        {TRAVEL, 6, 6, 1, "══════╡█████ "},
        {TRAVEL, 6, 6, 1, "══════╡█████", "fffffffccccc"},
        {FALL, 0, 6, 1, "═══════╡ ████ "},
        {FALL, 0, 6, 1, "═══════╡ ████", "fffffffffcccc"},
        {FALL, 1, 6, 1, "══════╡       "},
        {FALL, 1, 8, 8, "║█████│"},
        {FALL, 1, 9, 8, "╟─────┼"},
        {FALL, 7, 6, 1, "╡             "},
        {FALL, 7, 18, 8, "║     │"},
        {FALL, 7, 20, 8, "║█████│"},
        {FALL, 7, 22, 8, "║     │"},
        {REEL_BACK, 0, 6, 1, "╡ "},
        {REEL_BACK, 0, 22, 8, "║█████│"}}},
      {"human into row 8", 4, 8, HUMAN, false, false,
       {{TRAVEL, 24, 6, 24, "═╡█████ "},
        {FALL, 0, 6, 25, "═╡ ████ "},
        {FALL, 0, 8, 26, "│     │"},
        {REEL_BACK, 0, 6, 25, "═╡      "},
        {REEL_BACK, 0, 8, 26, "│█████│"},
        {REEL_BACK, 24, 6, 1, "═╡ "},
        {REEL_BACK, 25, 6, 1, "╡  "}}},
      {"computer into column 8", 8, 3, COMPUTER, false, false,
       {{DESCENT, 0, 2, 73, " █████ "},
        {TRAVEL, 0, 6, 73, " █████╞═"},
        {TRAVEL, 22, 6, 51, " █████╞══"},
        {TRAVEL, 22, 6, 52, "█████╞══", "bbbbbfff"},
        {FALL, 0, 6, 50, " █████ ╞═"},
        {FALL, 5, 6, 50, "            ╞═"},
        {FALL, 5, 16, 50, "│█████║"},
        {REEL_BACK, 0, 6, 61, "  ╞═"},
        {REEL_BACK, 0, 18, 50, "│█████║"},
        {REEL_BACK, 17, 6, 78, "  ╞"}}},
      {"fast display", 2, 5, COMPUTER, false, true, {}},
      {"sound off", 8, 1, HUMAN, true, false,
       {{TRAVEL, 48, 6, 48, "═╡█████ "},
        {FALL, 0, 6, 49, "═╡ ████ "},
        {FALL, 7, 20, 50, "│█████║"},
        {REEL_BACK, 0, 6, 42, "═╡  "},
        {REEL_BACK, 42, 6, 1, "╡  "}}},
  };
  return cases;
}

TEST(DropStone, StepsTimesPicturesAndSoundsFollowTheTable) {
  for (const DropCase& c : dropCases()) {
    SCOPED_TRACE(c.name);
    DropRun run(c);
    const DropPlan plan = testing::dropPlanFor(c.column, c.row, c.piece, c.soundOff);

    EXPECT_EQ(run.host.clockImpl.elapsedMs(), c.fastDisplay ? 0 : plan.total());
    const bool sounds = !c.soundOff && !c.fastDisplay;
    const std::vector<RecordingAudio::Call> expected = sounds ? speakerCallsFor(plan) : std::vector<RecordingAudio::Call>{};
    const std::vector<RecordingAudio::Call>& calls = run.host.audioImpl.calls;
    // ASSERT rather than EXPECT, since the loop indexes expected by the position in calls and
    // would run past its end if it were shorter.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].kind, expected[i].kind) << "call " << i;
      EXPECT_EQ(calls[i].hertz, expected[i].hertz) << "call " << i;
      EXPECT_EQ(calls[i].at, expected[i].at) << "call " << i;
    }

    for (const Picture& p : c.pictures) {
      const long long t = plan.startOf(p.phase, p.step);
      const CellGrid* shown = run.log.at(t);
      ASSERT_NE(shown, nullptr) << "nothing shown at " << t << " ms";
      const testing::Region region{p.row, p.column, 1, glyphCount(p.text)};
      const std::vector<std::string> fg = p.fg.empty() ? std::vector<std::string>{} : std::vector<std::string>{p.fg};
      EXPECT_TRUE(testing::showsPicture(*shown, region, {{p.text}, fg, {}}))
          << "phase " << p.phase << " step " << p.step;
    }
    for (const FrameLog::Shot& s : run.log.shots) EXPECT_FALSE(s.cursorVisible) << "at " << s.at << " ms";
    EXPECT_FALSE(run.screen.cursorVisible());
    // The board is drawn in both modes, so an empty log also shows that drawing alone presents no
    // frame; the shots of an animated case come from the drop.
    EXPECT_TRUE(c.fastDisplay ? run.log.shots.empty() : !run.log.shots.empty());
  }
}

TEST(DropStone, LeavesTheStoneInItsCellAndOnlyTheRopeEndOnRowSix) {
  for (const DropCase& c : dropCases()) {
    SCOPED_TRACE(c.name);
    DropRun run(c);
    const bool human = c.piece == HUMAN;
    const int stoneColour = human ? colour::LIGHT_RED : colour::LIGHT_CYAN;
    const int background = run.screen.backgroundColour();

    // Starting from the grid before the drop means that a border or cell the animation passed over
    // and did not restore shows up as a difference.
    CellGrid expected = run.before;
    const CellPos cell = boardCellOnScreen(c.row, c.column);
    for (int column = cell.column; column < cell.column + 5; ++column) {
      expected.at(cell.row, column) = Cell{0xDB, makeAttribute(stoneColour, background)};
    }
    if (!c.fastDisplay) {
      // The human's rope hangs from the left edge and the computer's from the right, so the end
      // that stays is ╡ in column 1 or ╞ in the last column.
      const int edge = human ? 1 : SCREEN_COLUMNS;
      expected.at(6, edge) = Cell{static_cast<std::uint8_t>(human ? 0xB5 : 0xC6), makeAttribute(colour::WHITE, background)};
    }
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
      for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
        EXPECT_TRUE(looksAlike(run.screen.grid().at(row, column), expected.at(row, column)))
            << "row " << row << " column " << column << ": "
            << textAt(run.screen.grid(), row, column, 1) << " where " << textAt(expected, row, column, 1);
      }
    }
    // The animation ends on the rope's colour; the fast path on the stone's.
    EXPECT_EQ(run.screen.getTextColour(), c.fastDisplay ? stoneColour : colour::WHITE);
  }
}

TEST(DropStone, TheSpeakerOfOneDropCallByCall) {
  // The human's stone into column 1, row 1, with sound, written out: the timer divisors of
  // 80 Hz for the clicks and of 1000 down to 300 Hz for the fall, at their moments.
  constexpr double TIMER_HZ = 1193182.0;
  constexpr int CLICK = 15060;
  // Marks a Silence entry and is tested before the division below, so it never serves as a
  // divisor.
  constexpr int SILENT = 0;
  const std::vector<std::pair<long long, int>> expected = {
      {0, CLICK},     {50, SILENT},   {100, CLICK},   {150, SILENT},  {200, CLICK},  {250, SILENT},
      {300, CLICK},   {350, SILENT},  {400, CLICK},   {430, SILENT},  {450, CLICK},  {480, SILENT},
      {500, CLICK},   {530, SILENT},  {550, CLICK},   {580, SILENT},  {600, CLICK},  {630, SILENT},
      {650, CLICK},   {680, SILENT},  {700, CLICK},   {730, SILENT},  {750, 1204},   {800, 1338},
      {850, 1506},    {900, 1721},    {950, 2008},    {1000, 2409},   {1050, 3012},  {1100, 4016},
      {1150, CLICK},  {1180, SILENT},
  };
  DropRun run({"", 1, 1, HUMAN, false, false, {}});
  const std::vector<RecordingAudio::Call>& calls = run.host.audioImpl.calls;
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const auto [ms, divisor] = expected[i];
    EXPECT_EQ(calls[i].at, TimePoint{} + Milliseconds(ms)) << "call " << i;
    if (divisor == SILENT) {
      EXPECT_EQ(calls[i].kind, RecordingAudio::Call::Silence) << "call " << i;
    } else {
      EXPECT_EQ(calls[i].kind, RecordingAudio::Call::Tone) << "call " << i;
      EXPECT_DOUBLE_EQ(calls[i].hertz, TIMER_HZ / divisor) << "call " << i;
    }
  }
  // The last click falls silent at 1180 ms, but its step still runs its full 50 ms from 1150.
  EXPECT_EQ(run.host.clockImpl.elapsedMs(), 1200);
}

TEST(DropStone, SoundOffShowsTheSamePictures) {
  const auto pictures = [](bool soundOff) {
    DropRun run({"", 8, 1, HUMAN, soundOff, false, {}});
    std::vector<CellGrid> distinct;
    for (const FrameLog::Shot& s : run.log.shots) {
      // Consecutive equal frames count once, so the comparison concerns the sequence of pictures
      // and not how often or when each was presented.
      if (distinct.empty() || !(distinct.back() == s.grid)) distinct.push_back(s.grid);
    }
    return distinct;
  };
  const std::vector<CellGrid> loud = pictures(false);
  // Two empty logs would also be equal; this bound makes sure that the long way to column 8 was
  // really animated.
  EXPECT_GT(loud.size(), 100u);
  EXPECT_TRUE(loud == pictures(true));
}

TEST(DropStone, BothRopeEndsStayOnceBothSidesHavePlayed) {
  DropRun run({"human first", 8, 1, HUMAN, false, false, {}});
  // These drops reuse the screen of the first, so the human's second rope must leave the
  // computer's end at the right edge standing.
  dropStone(run.devices, 1, 1, COMPUTER);
  dropStone(run.devices, 5, 2, HUMAN);
  EXPECT_EQ(textAt(run.screen.grid(), 6, 1, SCREEN_COLUMNS), "╡" + std::string(78, ' ') + "╞");
}

}  // namespace
}  // namespace gooibak
