/*
 * Checks how single keys are read from a scripted input queue: which are accepted, how they are
 * echoed, and what happens to the cursor meanwhile. A read drops unwanted keys until an allowed
 * one comes, and throws ProgramEnd once the script runs out, which lets a test observe a wait that
 * would otherwise not finish.
 */
#include "devices/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/text_colour.h"
#include "support/fake_machine.h"

namespace gooibak {
namespace {

struct KeyboardTest : ::testing::Test, testing::FakeMachine {};

TEST(Keyboard, TakesOnlyAllowedKeysLowerCasedAndEchoesThem) {
  struct Case {
    std::vector<int> typed;
    const char* allowed;
    char result;
  };
  const int special = InputSink::KEY_SPECIAL;
  const std::vector<Case> cases = {
      {{'x', 'J'}, "jny", 'j'},
      {{'5'}, "12345678gnqse", '5'},
      {{'G'}, "12345678gnqse", 'g'},
      {{special, 0, '9', 'E'}, "12345678gnqse", 'e'},
      {{0xE9, 200, ' ', 'Y'}, "jny", 'y'},  // characters outside ASCII are dropped
      {{'j'}, "12345678gnqse", '\0'},         // not allowed: waits on until input ends
  };
  for (const Case& c : cases) {
    testing::FakeMachine m;
    TextScreen& s = m.screen;
    for (const int k : c.typed) m.host.pump.typeAt(TimePoint{}, k);
    s.setTextColour(colour::LIGHT_CYAN);
    s.setTextPosition(21, 75);
    // Keeps its null value when the read throws, which is how the case with no allowed key is
    // recognised.
    char got = '\0';
    try {
      got = readKeyFrom(m.devices, c.allowed);
    } catch (const ProgramEnd&) {
    }
    EXPECT_EQ(got, c.result) << c.allowed;
    const Cell echo = s.grid().at(21, 75);
    // A blank here shows that refused keys leave no echo.
    EXPECT_EQ(echo.ch, c.result == '\0' ? ' ' : c.result) << c.allowed;
    if (c.result != '\0') {
      EXPECT_EQ(echo.foreground(), 11);
      EXPECT_EQ(s.textPosition(), (CellPos{21, 76}));
    }
  }
}

TEST_F(KeyboardTest, KeysAreReadInTheOrderTyped) {
  host.pump.type("n1a2");
  std::string got;
  // Three reads use up four keys, because the 'a' is dropped on the way to the '2'.
  for (int i = 0; i < 3; ++i) got += readKeyFrom(devices, "12345678gnqse");
  EXPECT_EQ(got, "n12");
}

TEST_F(KeyboardTest, OneShowBringsTheCursorBackAfterAnyNumberOfHides) {
  const std::uint16_t original = screen.cursorType();
  hideCursor(devices);
  EXPECT_FALSE(screen.cursorVisible());
  // Hides do not nest, and a second one must not save the hidden shape as the one to restore.
  hideCursor(devices);
  showCursor(devices);
  EXPECT_EQ(screen.cursorType(), original);
  EXPECT_TRUE(screen.cursorVisible());
  showCursor(devices);
  EXPECT_EQ(screen.cursorType(), original);
}

TEST_F(KeyboardTest, TheCursorShowsWhileAKeyIsAwaitedAndStaysShown) {
  hideCursor(devices);
  host.pump.type("j");
  readKeyFrom(devices, "jny");
  EXPECT_TRUE(host.displayImpl.cursorVisible);  // as presented while waiting
  EXPECT_TRUE(screen.cursorVisible());
}

TEST_F(KeyboardTest, TheEndOfInputEndsTheWait) {
  EXPECT_THROW(readKeyFrom(devices, "jny"), ProgramEnd);
}

}  // namespace
}  // namespace gooibak
