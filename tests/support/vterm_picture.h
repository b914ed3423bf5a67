#pragma once
// The picture assertion of the screen tests, on the terminal of the end-to-end tests: waits
// until the terminal shows the picture or the time is up, then prints both side by side and
// the actual screen ready to paste.
//
//   EXPECT_TRUE(showsPicture(s, {{"Beurt: 1"}, {"7     b"}, {"1"}}, STEP, {12, 59, 1, 8}));
//
// Colours are PC colours as in every picture (fg 0..f, bg 0..7 plus 8 for blink). The
// foreground of a blank cell cannot be seen and is not compared; a cell in the terminal's
// default colour shows as '-'.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/screen_picture.h"
#include "support/vterm_session.h"

namespace gooibak::testing {

// The region of the terminal as a picture; blank cells take their foreground from `like`
// where it has one, so that only what can be seen differs.
ScreenPicture pictureOf(const VtermSession& s, Region region = {}, const ScreenPicture* like = nullptr);

// The cursor of the terminal.
CursorMark cursorOf(const VtermSession& s);

// Whether the region shows the picture now, for a condition of the test's own wait.
bool showsNow(const VtermSession& s, const ScreenPicture& expected, Region region = {});

// Waits up to the timeout for the region to show the picture (and the cursor, when one is
// given); on failure both pictures side by side and the actual one to paste.
::testing::AssertionResult showsPicture(VtermSession& s, const ScreenPicture& expected,
                                        VtermSession::Duration timeout, Region region = {},
                                        std::optional<CursorMark> cursor = std::nullopt);

// The region as C++ source for a test (with the cursor), for writing a new picture.
std::string snapshot(const VtermSession& s, Region region = {});

}  // namespace gooibak::testing
