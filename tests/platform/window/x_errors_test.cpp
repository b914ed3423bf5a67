// gtest before Xlib: Xlib's macros (None, Bool) would break gtest's own names.
#include <gtest/gtest.h>

#include "platform/window/x_errors.h"

#include <X11/X.h>
#include <X11/Xproto.h>

namespace gooibak {
namespace {

// Both the request and the error code must match. The second and third cases each change one of
// the two and the last changes both, so a check that looked at only one of them would fail here.
TEST(XErrors, OnlyTheWakeupThatCrossesTheWindowsEndIsDropped) {
  struct Case {
    const char* what;
    int request;
    int code;
    bool harmless;
  };
  for (const Case c : {Case{"the wakeup sent to a gone window", X_SendEvent, BadWindow, true},
                       Case{"another request on a gone window", X_MapWindow, BadWindow, false},
                       Case{"another error of the wakeup", X_SendEvent, BadValue, false},
                       Case{"drawing on a gone picture", X_PutImage, BadDrawable, false}}) {
    EXPECT_EQ(isHarmlessXError(c.request, c.code), c.harmless) << c.what;
  }
}

}  // namespace
}  // namespace gooibak
