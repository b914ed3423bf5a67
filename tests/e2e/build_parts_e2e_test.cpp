// A build without the window or the sound (GOOIBAK_WINDOW=OFF, GOOIBAK_SOUND=OFF): asked
// for, the part says in both languages that this build has none. Where the build has the
// part, its own tests take its place.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

#include "game/build_parts.h"
#include "support/piped_run.h"
#include "support/vterm_checks.h"
#include "support/vterm_session.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto QUESTION = 20s;  // up to the first question: the calibration and the title page
constexpr int WIDE = 200;       // each message on one row

TEST(BuildParts, WithoutTheWindowMinusWSaysSoAfterTheCalibrationAndEndsWithStatus2) {
  if (GOOIBAK_HAS_WINDOW != 0) GTEST_SKIP() << "this build has the window: the window's tests open it";
  // A display that would be used: it is not the want of one that is said.
  const PipedRun run = runPiped({"-w"}, {{"DISPLAY", ":0"}, {"LC_ALL", "C.UTF-8"}});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out.rfind("elapsed count = ", 0), 0u) << run.out;
  EXPECT_EQ(run.err,
            "gooibak: kan geen venster openen: deze bouw van gooibak heeft geen venster\n"
            "gooibak: cannot open a window: this build of gooibak has no window; play in a terminal without -w\n");
}

TEST(BuildParts, WithoutTheSoundAGameThatWouldSoundSaysSoOnceTheTerminalIsGivenBack) {
  if (GOOIBAK_HAS_SOUND != 0) GTEST_SKIP() << "this build has the sound: the sound's tests hear it";
  struct Case {
    const char* args;
    bool said;  // -g asks for no sound, and hears of none
  } cases[] = {{"", true}, {"-g", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    VtermOptions options;
    if (c.args[0] != '\0') options.args = {c.args};
    options.columns = WIDE;
    options.env = {{"LC_ALL", "C.UTF-8"}};
    VtermSession s(options);
    const auto shows = [&](const char* text) {
      return s.waitFor([&] { return s.screenText().find(text) != std::string::npos; }, QUESTION);
    };
    // A stone of each, with their clicks and falling tones, then the end.
    ASSERT_TRUE(shows("Wil jij beginnen ?")) << s.screenText();
    s.sendKeys("j");
    ASSERT_TRUE(shows("wil je gooien ?")) << s.screenText();
    s.sendKeys("4");
    ASSERT_TRUE(shows("Ik neem kolom")) << s.screenText();
    s.signal(SIGTERM);
    EXPECT_EQ(s.waitForExit(QUESTION), 128 + SIGTERM);
    EXPECT_TRUE(terminalGivenBack(s));
    const std::string screen = s.screenText();
    const bool dutch = screen.find("gooibak: geen geluid: deze bouw van gooibak heeft geen geluid; "
                                   "gooibak -g speelt zonder deze melding") != std::string::npos;
    const bool english = screen.find("gooibak: no sound: this build of gooibak has no sound; "
                                     "gooibak -g plays without this note") != std::string::npos;
    EXPECT_EQ(dutch, c.said) << screen;
    EXPECT_EQ(english, c.said) << screen;
  }
}

}  // namespace
}  // namespace gooibak::testing
