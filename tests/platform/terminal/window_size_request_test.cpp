// Asking the window for room: what size, in what words, and the setting that forbids it.
#include "platform/terminal/window_size_request.h"

#include <gtest/gtest.h>

namespace gooibak {
namespace {

TEST(WindowSizeRequest, AsksOnlyWhatIsMissingAndKeepsWhatIsMore) {
  struct Case {
    WindowSize now;
    std::optional<WindowSize> asked;
  } cases[] = {
      {{24, 80}, WindowSize{25, 80}},    // the usual one row short
      {{24, 79}, WindowSize{25, 80}},
      {{20, 120}, WindowSize{25, 120}},  // wide enough: its width stays
      {{40, 60}, WindowSize{40, 80}},    // tall enough: its height stays
      {{25, 80}, std::nullopt},
      {{50, 200}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.now.rows << " x " << c.now.cols);
    EXPECT_EQ(sizeToAskFor(c.now), c.asked);
  }
  EXPECT_EQ(resizeRequest({25, 80}), "\x1b[8;25;80t");
  EXPECT_EQ(resizeRequest({24, 132}), "\x1b[8;24;132t");
}

TEST(WindowSizeRequest, OnlyOffForbidsIt) {
  EXPECT_TRUE(resizeRequestsAllowed(nullptr));
  EXPECT_TRUE(resizeRequestsAllowed(""));
  EXPECT_TRUE(resizeRequestsAllowed("on"));
  EXPECT_FALSE(resizeRequestsAllowed("off"));
}

}  // namespace
}  // namespace gooibak
