#include "devices/mouse.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "devices/keyboard.h"
#include "support/fake_machine.h"

namespace gooibak {
namespace {

using namespace std::chrono_literals;

constexpr CellPos ECHO_AT{21, 75};
// The board's inside, its column 1 from text column 9 on, six text columns a column.
constexpr ColumnPickArea BOARD{{8, 9}, {22, 55}, 9, 6};
constexpr int ECHO_COLOUR = 11;

// Input while the picks wait, each at its own time: a key, or a click on a text column.
struct Input {
  Milliseconds when;
  int key;
  int clickColumn;
};

// Inputs, and the columns of the picks they make; then the next pick waits.
struct PicksCase {
  const char* name;
  std::vector<Input> inputs;
  std::vector<int> picks;
};

// A terminal that reports the mouse, with the driver set up as at start.
struct Machine : testing::FakeMachine {
  explicit Machine(bool mouse = true) {
    host.displayImpl.mouse = mouse;
    devices.mouse.resetMouse();
    setUpMouse(devices, BOARD);
    screen.setTextColour(ECHO_COLOUR);
    screen.setTextPosition(ECHO_AT.row, ECHO_AT.column);
  }

  // One pick; none when the program was still waiting as the script ran out.
  std::optional<int> pick() {
    std::int16_t column = -1;
    try {
      pickColumnWithMouse(devices, column);
    } catch (const ProgramEnd&) {
      return std::nullopt;
    }
    return column;
  }

  // A pause of the program (a drop, the computer's move): input arrives meanwhile.
  void pauseFor(Milliseconds ms) {
    const TimePoint end = host.clock().now() + ms;
    while (host.clock().now() < end) devices.waitUntil(end);
  }

  TimePoint at(Milliseconds ms) const { return TimePoint{} + ms; }
  void move(Milliseconds when, int row, int column) { host.pump.pointerAt(at(when), {{row, column}, false, false}); }
  void click(Milliseconds when, int row, int column) {
    host.pump.pointerAt(at(when), {{row, column}, true, false});
    host.pump.pointerAt(at(when), {{row, column}, false, true});
  }

  // Every pick the inputs make, until one is still waiting as they run out.
  std::vector<int> picksFrom(const std::vector<Input>& inputs) {
    for (const Input& in : inputs) {
      if (in.key != 0) host.pump.typeAt(at(in.when), in.key);
      if (in.clickColumn != 0) click(in.when, 12, in.clickColumn);
    }
    std::vector<int> picks;
    while (const std::optional<int> column = pick()) picks.push_back(*column);
    return picks;
  }

};

TEST(MouseDriver, ResetAnswersWhetherTheTerminalReportsAndSwitchesNothingOn) {
  struct Case {
    bool terminalMouse;
    std::uint16_t answer;
    std::vector<MouseReporting> afterSetUp;
  } cases[] = {
      {true, 0xFFFF, {MouseReporting::Presses}},
      {false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminalMouse);
    testing::FakeMachine m;
    m.host.displayImpl.mouse = c.terminalMouse;
    EXPECT_EQ(m.devices.mouse.resetMouse(), c.answer);
    EXPECT_TRUE(m.host.displayImpl.reporting.empty());
    EXPECT_FALSE(m.screen.pointer().has_value());
    setUpMouse(m.devices, BOARD);
    EXPECT_EQ(m.host.displayImpl.reporting, c.afterSetUp);
  }
}

TEST(MouseDriver, CountsPressesUntilAskedAndKeepsThePlaceOfTheLast) {
  Machine m;
  MouseState state;
  m.click(0ms, 10, 20);
  m.click(0ms, 30, 70);  // beyond the range: counted at the nearest reachable place
  m.pauseFor(10ms);
  EXPECT_EQ(m.devices.mouse.countPresses(0, state), 2);
  EXPECT_EQ(state.x, 8 * 54);
  EXPECT_EQ(state.y, 8 * 21);
  EXPECT_EQ(state.buttons, 0);  // released again
  EXPECT_EQ(m.devices.mouse.countPresses(0, state), 0);
  EXPECT_EQ(m.devices.mouse.countPresses(1, state), 0);  // only the left button reports
}

TEST(PickColumnWithMouse, ColumnComesFromTheTextColumnClicked) {
  struct Case {
    int row, column;
    int picked;
  } cases[] = {
      {8, 9, 1},   {12, 13, 1}, {22, 14, 1},  // column 1's cell and the separator right of it
      {12, 15, 2}, {12, 20, 2}, {12, 21, 3}, {12, 50, 7}, {12, 51, 8}, {12, 55, 8},
      // Outside the board: the nearest column, whatever the row.
      {12, 1, 1},  {1, 8, 1},   {25, 3, 1},  {12, 56, 8}, {24, 80, 8}, {2, 33, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.row << "," << c.column);
    Machine m;
    m.click(0ms, c.row, c.column);
    EXPECT_EQ(m.pick(), c.picked);
    const Cell echo = m.screen.grid().at(ECHO_AT.row, ECHO_AT.column);
    EXPECT_EQ(echo.ch, '0' + c.picked);
    EXPECT_EQ(echo.foreground(), ECHO_COLOUR);
    EXPECT_EQ(m.screen.textPosition(), (CellPos{ECHO_AT.row, ECHO_AT.column + 1}));
  }
}

TEST(PickColumnWithMouse, AWaitingKeyWinsOverAClick) {
  struct Case {
    const char* name;
    std::vector<int> keysFirst;  // typed before the click arrives
    bool click;
    std::vector<int> keysAfter;  // typed at the same moment, after the click
    std::optional<int> picked;
    bool pointerShownAtEnd;
  } cases[] = {
      {"a key and no click", {'7'}, false, {}, 7, false},
      {"digit, then a click", {'5'}, true, {}, 5, false},
      {"command letter, then a click", {'G'}, true, {}, 'g' - '0', false},
      {"click with a key right behind it", {}, true, {'e'}, 'e' - '0', false},
      {"a key outside the set is dropped", {'x', '9', '3'}, true, {}, 3, false},
      {"keys outside the set leave the click", {'x', InputSink::KEY_SPECIAL}, true, {}, 6, false},
      {"only keys outside the set", {'x'}, false, {}, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m;
    for (const int k : c.keysFirst) m.host.pump.typeAt(m.at(0ms), k);
    if (c.click) m.click(0ms, 12, 40);
    for (const int k : c.keysAfter) m.host.pump.typeAt(m.at(0ms), k);
    EXPECT_EQ(m.pick(), c.picked);
    if (c.picked) {
      EXPECT_EQ(m.screen.grid().at(ECHO_AT.row, ECHO_AT.column).ch, '0' + *c.picked);
    } else {
      EXPECT_TRUE(m.host.displayImpl.pointer.has_value());  // shown while the key is awaited
    }
    EXPECT_EQ(m.screen.pointer().has_value(), c.pointerShownAtEnd);
    EXPECT_EQ(m.devices.mouse.pointerShown(), c.pointerShownAtEnd);
  }
}

TEST(PickColumnWithMouse, AKeyOutsideTheSetLeavesThePickWaitingForAClickOrAnAnswer) {
  const PicksCase cases[] = {
      {"a stray key, then a click", {{0ms, 'x', 0}, {100ms, 0, 40}}, {6}},
      {"a stray key, a click, then an answer", {{0ms, 'x', 0}, {100ms, 0, 40}, {200ms, '2', 0}}, {6, 2}},
      {"stray keys between two clicks", {{0ms, 0, 15}, {300ms, 'x', 0}, {350ms, 'y', 0}, {400ms, 0, 55}}, {2, 8}},
      {"a stray key, then an answer", {{0ms, 'x', 0}, {100ms, 'S', 0}}, {'s' - '0'}},
  };
  for (const PicksCase& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m;
    hideCursor(m.devices);  // as every drop leaves it
    EXPECT_EQ(m.picksFrom(c.inputs), c.picks);
    // The cursor showed as for any key typed at the question.
    EXPECT_TRUE(m.screen.cursorVisible());
  }
}

TEST(PickColumnWithMouse, APressMadeBeforeThePickEndsItAtOnce) {
  struct Case {
    const char* name;
    int pressColumn;
    std::optional<int> movedTo;  // the pointer moved on after the press, before the pick
    int strayKey;                // typed after the press, before the pick; 0 for none
    int picked;
  } cases[] = {
      {"column from the place of the press", 15, std::nullopt, 0, 2},
      {"column from where the pointer stands when the pick starts", 15, 40, 0, 6},
      {"a key outside the set typed meanwhile", 15, std::nullopt, 'x', 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m;
    m.click(100ms, 12, c.pressColumn);
    if (c.movedTo) m.move(200ms, 12, *c.movedTo);
    if (c.strayKey != 0) m.host.pump.typeAt(m.at(300ms), c.strayKey);
    m.pauseFor(1000ms);  // the drop animation
    ASSERT_TRUE(m.host.pump.scriptDone());
    // Nothing more arrives: a pick that waited would end the program instead.
    EXPECT_EQ(m.pick(), c.picked);
  }
}

TEST(PickColumnWithMouse, AQuickRunOfClicksIsOnePick) {
  const PicksCase cases[] = {
      {"double click", {{0ms, 0, 15}, {0ms, 0, 15}}, {2}},
      {"three clicks arrived together", {{0ms, 0, 15}, {0ms, 0, 15}, {0ms, 0, 15}}, {2}},
      {"a later click is the next pick", {{0ms, 0, 15}, {300ms, 0, 33}}, {2, 5}},
      {"a click that had not come when the pick ended is the next", {{0ms, 0, 15}, {1ms, 0, 33}}, {2, 5}},
      {"a run of clicks, then a key", {{0ms, 0, 15}, {0ms, 0, 15}, {1ms, '7', 0}}, {2, 7}},
  };
  for (const PicksCase& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m;
    EXPECT_EQ(m.picksFrom(c.inputs), c.picks);
  }
}

TEST(PickColumnWithMouse, ThePointerFollowsTheMouseInsideTheBoardOnly) {
  struct Case {
    CellPos movedTo;
    CellPos shown;
  } cases[] = {
      {{10, 20}, {10, 20}}, {{8, 9}, {8, 9}},   {{22, 55}, {22, 55}},
      {{2, 70}, {8, 55}},   {{25, 1}, {22, 9}}, {{24, 30}, {22, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.movedTo.row << "," << c.movedTo.column);
    Machine m;
    m.move(50ms, c.movedTo.row, c.movedTo.column);
    EXPECT_EQ(m.pick(), std::nullopt);  // still waiting when the moves ran out
    // What the terminal was last shown: the grid untouched, the pointer over it.
    EXPECT_EQ(m.host.displayImpl.pointer, c.shown);
    EXPECT_EQ(m.host.displayImpl.grid.at(c.shown.row, c.shown.column), m.screen.grid().at(c.shown.row, c.shown.column));
    EXPECT_EQ(m.host.displayImpl.reporting.back(), MouseReporting::Motion);
    // Drawn as the cell under it with both colours inverted, the blink kept.
    EXPECT_EQ(m.host.displayImpl.pointerShape.over(Cell{'x', 0x9A}), (Cell{'x', 0xE5}));
  }
}

TEST(PickColumnWithMouse, EachPickShowsThePointerOnceAndHidesItAgain) {
  Machine m;
  m.click(0ms, 12, 15);
  m.host.pump.typeAt(m.at(100ms), '4');
  m.click(200ms, 12, 55);
  EXPECT_EQ(m.pick(), 2);
  EXPECT_EQ(m.pick(), 4);
  EXPECT_EQ(m.pick(), 8);
  EXPECT_FALSE(m.devices.mouse.pointerShown());
  EXPECT_FALSE(m.screen.pointer().has_value());
  m.pauseFor(10ms);  // the next picture is shown without it
  EXPECT_FALSE(m.host.displayImpl.pointer.has_value());
  using R = MouseReporting;
  EXPECT_EQ(m.host.displayImpl.reporting,
            (std::vector<R>{R::Presses, R::Motion, R::Presses, R::Motion, R::Presses, R::Motion, R::Presses}));
}

// The keys of the question stand from before its first wait to the answer, once per
// question: a key that ends the pick's wait for a click and goes on into readKeyFrom
// does not end the question in between. Nothing stands during the pauses around it.
TEST(PickColumnWithMouse, TheQuestionsKeysStandFromItsFirstWaitToTheAnswer) {
  using Q = testing::FakePump::Question;
  struct Case {
    const char* what;
    bool mouse;
    std::vector<int> keys;  // typed at 100 ms, or a click there when none
  } cases[] = {
      {"a click", true, {}},
      {"a digit instead of a click", true, {'5'}},
      {"a stray key, then a digit", true, {'x', '3'}},
      {"the keyboard alone", false, {'x', '3'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m(c.mouse);
    m.pauseFor(50ms);
    if (c.keys.empty()) m.click(100ms, 12, 15);
    for (const int k : c.keys) m.host.pump.typeAt(m.at(100ms), k);
    const int waitsBefore = m.host.pump.waits;
    if (c.mouse) {
      ASSERT_TRUE(m.pick().has_value());
    } else {
      readKeyFrom(m.devices, "12345678gnqse");
    }
    const int waitsDuring = m.host.pump.waits - waitsBefore;
    m.pauseFor(50ms);
    ASSERT_GE(waitsDuring, 1);
    EXPECT_EQ(m.host.pump.questions, (std::vector<Q>{{m.at(50ms), "12345678gnqse", waitsBefore, {}},
                                                     {m.at(100ms), "", waitsBefore + waitsDuring, {}}}));
  }
}

}  // namespace
}  // namespace gooibak
