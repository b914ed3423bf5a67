/*
 * Runs both title pages against a fake machine whose clock moves only when the program waits, so
 * the five seconds can be checked to the millisecond. The frame log holds the pictures shown
 * during the title, while the rules page is read from the screen afterwards.
 */
#include "screen/title.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/text/text_colour.h"
#include "screen/title_pages.h"
#include "support/fake_host.h"
#include "support/frame_log.h"
#include "support/screen_picture.h"

namespace gooibak {
namespace {

using testing::FrameLog;
using testing::Region;
using testing::showsPicture;

struct TitlePages : ::testing::Test {
  TitlePages() {
    settings.colourScreen = 1;
    screen.setBackgroundColour(colour::BLUE);
  }
  testing::FakeHost host;
  Settings settings;
  // Declaration order matters: log needs the host's clock, screen needs log, and devices needs
  // settings, screen and host.
  FrameLog log{host.clockImpl};
  TextScreen screen{log};
  Devices devices{settings, screen, host};
};

TEST_F(TitlePages, TitleForFiveSecondsWithTheCursorHiddenThenTheRulesWithTheCursorShown) {
  const TimePoint start = host.clockImpl.now();
  // Keys typed during the title neither cut it short nor get lost.
  host.pump.typeAt(start + Milliseconds(100), 'j');
  host.pump.typeAt(start + Milliseconds(4500), 'n');

  showTitlePages(devices);

  // Without this check an empty log would let the loop below pass unseen.
  ASSERT_FALSE(log.shots.empty());
  for (const FrameLog::Shot& shot : log.shots) {
    SCOPED_TRACE(::testing::Message() << "picture at " << shot.at << " ms");
    EXPECT_TRUE(showsPicture(shot.grid, Region{}, testing::titlePagePicture()));
    EXPECT_FALSE(shot.cursorVisible);
  }
  EXPECT_EQ(host.clockImpl.elapsedMs(), 5000);
  // A picture from 4500 ms or later shows the title outlasting both keys.
  EXPECT_GE(log.shots.back().at, 4500);

  EXPECT_TRUE(showsPicture(screen.grid(), Region{}, testing::rulesPagePicture()));
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.getTextColour(), 12);
  ASSERT_TRUE(devices.keyWaiting());
  EXPECT_EQ(devices.takeKey(), 'j');
  ASSERT_TRUE(devices.keyWaiting());
  EXPECT_EQ(devices.takeKey(), 'n');
}

}  // namespace
}  // namespace gooibak
