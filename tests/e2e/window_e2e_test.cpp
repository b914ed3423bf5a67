// The program in its own window (-w) on a virtual X display of the test's own: driven with
// real X events, read back as pictures and compared pixel for pixel with what the
// rasteriser draws for the same game played in memory.
#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/startup.h"
#include "game_timing.h"
#include "platform/frame_copy.h"
#include "platform/raster/icon.h"
#include "platform/raster/text_raster.h"
#include "platform/window/window_fit.h"
#include "support/fake_host.h"
#include "support/game_search.h"
#include "support/parts_host.h"
#include "support/piped_run.h"
#include "support/x_display.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto WINDOW_UP = 15s;  // the calibration, then the window
constexpr int CLOSED_STATUS = 129;
constexpr auto LONG_PAUSE = 4s;  // only the title page stands this long (five seconds)

// What the game gets, one step at each wait for input: a key, or a click on a cell.
struct Step {
  char key = 0;
  std::optional<CellPos> click;
};

using Picture = FrameCopy;

std::vector<std::uint8_t> rasterOf(const Picture& picture, bool blinkOn) {
  std::vector<std::uint8_t> pixels(RASTER_BYTES);
  rasterise(picture.frame(), blinkOn, RasterPixels(pixels.data(), pixels.size()));
  return pixels;
}

// The same game played in memory: the picture on show at each wait for input, and the
// title page (the picture of the long pause).
class ScriptPump final : public InputPump {
 public:
  ScriptPump(FakeClock& clock, const FakeTerminal& terminal, std::vector<Step> steps)
      : clock_(clock), terminal_(terminal), steps_(steps.begin(), steps.end()) {}
  void setSink(InputSink* sink) override { sink_ = sink; }
  void waitUntil(std::optional<TimePoint> deadline) override {
    if (deadline) {
      if (*deadline - clock_.now() >= LONG_PAUSE && !title) title = shown();
      clock_.advanceTo(*deadline);
      return;
    }
    settled.push_back(shown());
    if (steps_.empty()) throw ProgramEnd{CLOSED_STATUS};
    const Step step = steps_.front();
    steps_.pop_front();
    if (sink_ == nullptr) return;
    if (step.click) {
      sink_->pointer({*step.click, true, false});
      sink_->pointer({*step.click, false, true});
    } else {
      sink_->key(step.key);
    }
  }
  std::optional<Picture> title;
  std::vector<Picture> settled;

 private:
  Picture shown() const {
    return FrameCopy{terminal_.grid, terminal_.cursor, terminal_.cursorVisible, terminal_.pointer,
                     terminal_.pointerShape};
  }
  FakeClock& clock_;
  const FakeTerminal& terminal_;
  InputSink* sink_ = nullptr;
  std::deque<Step> steps_;
};

struct InMemory {
  std::optional<Picture> title;
  std::vector<Picture> settled;
  int status = -1;
};

InMemory playInMemory(std::vector<const char*> args, std::vector<Step> steps) {
  FakeClock clock;
  FakeTerminal terminal;
  ScriptPump pump(clock, terminal, std::move(steps));
  RecordingAudio audio;
  std::ostringstream output;
  // A window always has the mouse.
  PartsHost host({.clock = clock, .input = pump, .audio = audio, .out = output, .terminal = terminal, .reportsMouse = true});
  args.insert(args.begin(), "gooibak");
  InMemory run;
  run.status = runGooibak(readCommandLine(static_cast<int>(args.size()), args.data()), host);
  run.title = pump.title;
  run.settled = pump.settled;
  return run;
}

// Whether the window shows the raster as it fits it: scaled by a whole factor, centred,
// black around. Otherwise `why` says where it differs first.
bool showsRaster(const Image& image, const std::vector<std::uint8_t>& raster, std::string& why) {
  const PictureRect fit = fitPicture(image.width, image.height);
  int wrong = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const int rx = x - fit.x;
      const int ry = y - fit.y;
      Rgb want{0, 0, 0};
      if (rx >= 0 && ry >= 0 && rx < fit.width && ry < fit.height) {
        const auto at = static_cast<std::size_t>(((ry / fit.scale) * RASTER_WIDTH + rx / fit.scale) * RASTER_BYTES_PER_PIXEL);
        want = Rgb{raster[at], raster[at + 1], raster[at + 2]};
      }
      if (image.at(x, y) == want) continue;
      if (wrong++ == 0) {
        const Rgb got = image.at(x, y);
        why = "first difference at " + std::to_string(x) + "," + std::to_string(y) + " of " +
              std::to_string(image.width) + " x " + std::to_string(image.height) + ": " + std::to_string(got.r) + "/" +
              std::to_string(got.g) + "/" + std::to_string(got.b) + " instead of " + std::to_string(want.r) + "/" +
              std::to_string(want.g) + "/" + std::to_string(want.b);
      }
    }
  }
  if (wrong > 0) why += " (" + std::to_string(wrong) + " pixels differ)";
  return wrong == 0;
}

// The picture in either blink phase.
struct Expected {
  explicit Expected(const Picture& picture)
      : blinks(frameBlinks(picture.frame())), on(rasterOf(picture, true)), off(rasterOf(picture, false)) {}
  bool blinks;
  std::vector<std::uint8_t> on, off;
};

class WindowOnX : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display = new VirtualDisplay(); }
  static void TearDownTestSuite() {
    delete display;
    display = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(display->running()) << "Xvfb did not start"; }

  // Waits until the window shows the picture (in either blink phase) at the size asked for
  // (any, where 0).
  static ::testing::AssertionResult showsSoon(const WindowedGame& game, const Picture& picture,
                                              WindowedGame::Duration timeout, int width = 0) {
    const Expected expected(picture);
    std::string why = "no capture";
    const auto seen = game.waitForPicture(
        [&](const Image& image) {
          if (width != 0 && image.width != width) {
            why = "window " + std::to_string(image.width) + " wide, not " + std::to_string(width);
            return false;
          }
          return showsRaster(image, expected.on, why) || (expected.blinks && showsRaster(image, expected.off, why));
        },
        timeout);
    if (seen) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why;
  }

  // The window pixel in the middle of a cell.
  static std::pair<int, int> middleOf(const WindowedGame& game, CellPos cell) {
    const std::optional<Image> image = game.capture();
    const PictureRect fit = image ? fitPicture(image->width, image->height) : PictureRect{};
    return {fit.x + ((cell.column - 1) * CELL_WIDTH + CELL_WIDTH / 2) * fit.scale,
            fit.y + ((cell.row - 1) * CELL_HEIGHT + CELL_HEIGHT / 2) * fit.scale};
  }

  static VirtualDisplay* display;
};

VirtualDisplay* WindowOnX::display = nullptr;

TEST_F(WindowOnX, TitleRulesAndBoardAsTheRasteriserDrawsThemAtEveryWholeScale) {
  const InMemory expected = playInMemory({"-w", "-g"}, {{'j', std::nullopt}});
  ASSERT_TRUE(expected.title);
  ASSERT_EQ(expected.settled.size(), 2u);  // the rules page, then the board

  WindowedGame game(*display, {"-g"});
  ASSERT_TRUE(game.waitForWindow(WINDOW_UP)) << game.standardError();
  // The desktop of 1600 x 1000 takes the picture twice: 1440 x 800.
  EXPECT_TRUE(showsSoon(game, *expected.title, 5s, 1440));
  ASSERT_TRUE(showsSoon(game, expected.settled[0], 10s, 1440));

  // Made smaller, the window shows the picture once, on black around it. (While the rules
  // question waits, the mouse is not read: the window may move under it.)
  game.resize(800, 450);
  EXPECT_TRUE(showsSoon(game, expected.settled[0], STEP, 800));
  // Alt+Enter: the whole screen, the picture twice again in its middle; again: back.
  game.key("alt+Return");
  EXPECT_TRUE(showsSoon(game, expected.settled[0], STEP, 1600));
  game.key("alt+Return");
  EXPECT_TRUE(showsSoon(game, expected.settled[0], STEP, 800));

  game.key("j");
  EXPECT_TRUE(showsSoon(game, expected.settled[1], STEP, 800));

  game.closeWindow();
  EXPECT_EQ(game.waitForExit(STEP), CLOSED_STATUS);
  EXPECT_EQ(game.standardError(), "");
}

TEST_F(WindowOnX, AWholeGameWithAClickAndKeysThenTheWinningFourBlink) {
  const RulesGame start = startGame('j');
  const auto win = findMoves(start, [](const RulesGame& g) { return g.outcome == Outcome::HumanWins; }, 8);
  ASSERT_TRUE(win);
  // The first stone by a click on the board (row 15, the column's first text column), the
  // others by their digit keys; then no other game.
  // A capital answers as its small letter.
  std::vector<Step> steps = {{'J', std::nullopt}, {0, CellPos{15, 6 * win->front() + 3}}};
  for (auto c = win->begin() + 1; c != win->end(); ++c) steps.push_back({static_cast<char>('0' + *c), std::nullopt});
  steps.push_back({'n', std::nullopt});
  const InMemory expected = playInMemory({"-w", "-s", "-g"}, steps);
  ASSERT_EQ(expected.status, 0);
  ASSERT_EQ(expected.settled.size(), steps.size());
  ASSERT_TRUE(frameBlinks(expected.settled.back().frame())) << "the winning four blink";

  WindowedGame game(*display, {"-s", "-g"});
  ASSERT_TRUE(game.waitForWindow(WINDOW_UP)) << game.standardError();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ASSERT_TRUE(showsSoon(game, expected.settled[i], i == 0 ? 15s : STEP)) << "before step " << i;
    if (steps[i].click) {
      const auto [x, y] = middleOf(game, *steps[i].click);
      game.click(x, y);
    } else {
      game.key(std::string(1, steps[i].key));
    }
    if (i + 2 == steps.size()) break;  // the last question: look at the blink first
  }

  // The winning four and the message blink: both phases show, and nothing else. Read for
  // a second and a half, and on until both phases have been seen, however slowly the
  // captures come.
  const Picture& finished = expected.settled.back();
  ASSERT_TRUE(showsSoon(game, finished, STEP));
  const Expected phases(finished);
  int on = 0, off = 0, other = 0;
  const auto since = std::chrono::steady_clock::now();
  const auto reading = [&] {
    const auto now = std::chrono::steady_clock::now();
    return now < since + 1500ms || ((on == 0 || off == 0) && now < since + STEP);
  };
  while (reading()) {
    const std::optional<Image> image = game.capture();
    ASSERT_TRUE(image);
    std::string why;
    if (showsRaster(*image, phases.on, why)) {
      ++on;
    } else if (showsRaster(*image, phases.off, why)) {
      ++off;
    } else {
      ++other;
    }
  }
  EXPECT_GT(on, 0);
  EXPECT_GT(off, 0);
  EXPECT_EQ(other, 0);

  game.key("n");
  EXPECT_EQ(game.waitForExit(STEP), 0);
  EXPECT_EQ(game.standardError(), "");
}

TEST_F(WindowOnX, ClosingTheWindowASignalOrCtrlCEndsTheProgramAtOnce) {
  struct Case {
    const char* how;
    int status;
  };
  for (const Case c : {Case{"close", CLOSED_STATUS}, Case{"SIGTERM", 128 + SIGTERM}, Case{"SIGINT", 128 + SIGINT},
                       Case{"ctrl+c", 128 + SIGINT}}) {
    WindowedGame game(*display, {"-g"});
    ASSERT_TRUE(game.waitForWindow(WINDOW_UP)) << game.standardError();
    // During the title page's pause of five seconds: the end comes at once all the same.
    const std::string how = c.how;
    if (how == "close") {
      game.closeWindow();
    } else if (how == "SIGTERM") {
      game.signal(SIGTERM);
    } else if (how == "SIGINT") {
      game.signal(SIGINT);
    } else {
      game.key(how);
    }
    // Ended while the pause still ran, not by the pause's end.
    EXPECT_EQ(game.waitForExit(LONG_PAUSE), c.status) << how;
    // Quietly: whatever ends the run some other way (an X error, say) says why here.
    EXPECT_EQ(game.standardError(), "") << how;
  }
}

TEST_F(WindowOnX, TheWindowCarriesTheGamesIcon) {
  WindowedGame game(*display, {"-g"});
  ASSERT_TRUE(game.waitForWindow(WINDOW_UP)) << game.standardError();
  const std::optional<WindowIcon> icon = game.icon();
  ASSERT_TRUE(icon) << "no _NET_WM_ICON on the window";
  ASSERT_GE(icon->width, 32);
  ASSERT_EQ(icon->height, icon->width);
  // The icon the build installs, pixel for pixel at the window's size.
  const std::vector<std::uint8_t> want = drawIcon(icon->width);
  int wrong = 0;
  for (std::size_t i = 0; i < icon->argb.size(); ++i) {
    const std::uint32_t p = icon->argb[i];
    const std::uint8_t* w = &want[i * ICON_BYTES_PER_PIXEL];
    const bool sameAlpha = (p >> 24) == w[3];
    const bool sameColour = w[3] == 0 || (((p >> 16) & 0xFF) == w[0] && ((p >> 8) & 0xFF) == w[1] && (p & 0xFF) == w[2]);
    wrong += sameAlpha && sameColour ? 0 : 1;
  }
  EXPECT_EQ(wrong, 0) << "pixels of the window's icon differ from the game's icon";
  game.closeWindow();
  EXPECT_EQ(game.waitForExit(STEP), CLOSED_STATUS);
}

TEST(WindowWithoutDisplay, EndsAtOnceWithADutchMessageAndStatusTwo) {
  using Env = std::vector<std::pair<std::string, std::string>>;
  // No display named at all, and one named where no server listens.
  for (const Env& env : {Env{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
                         Env{{"DISPLAY", ":4711"}, {"WAYLAND_DISPLAY", ""}}}) {
    const PipedRun run = runPiped({"-w"}, env);
    EXPECT_EQ(run.status, 2) << env[0].second;
    EXPECT_EQ(run.err, "gooibak: geen beeldscherm gevonden (DISPLAY)\n") << env[0].second;
    EXPECT_TRUE(run.out.starts_with("elapsed count = ")) << run.out;
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "only the calibration line: " << run.out;
  }
}

}  // namespace
}  // namespace gooibak::testing
