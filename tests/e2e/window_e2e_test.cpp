// The program in its own window (-w) on a virtual X display of the test's own: driven with
// real X events, read back as pictures and compared pixel for pixel with what the
// rasteriser draws for the same game played in memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "game_timing.h"
#include "platform/frame_copy.h"
#include "platform/raster/icon.h"
#include "platform/raster/sharp_scale.h"
#include "platform/raster/text_raster.h"
#include "platform/window/window_fit.h"
#include "support/board_picture.h"
#include "support/game_search.h"
#include "support/in_memory_game.h"
#include "support/left_behind.h"
#include "support/piped_run.h"
#include "support/vterm_session.h"
#include "support/x_display.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto WINDOW_UP = 15s;  // the calibration, then the window
constexpr int CLOSED_STATUS = 129;

std::vector<std::uint8_t> rasterOf(const Picture& picture, bool blinkOn) {
  std::vector<std::uint8_t> pixels(RASTER_BYTES);
  rasterise(picture.frame(), blinkOn, RasterPixels(pixels.data(), pixels.size()));
  return pixels;
}

// The picture in either blink phase, as the window shows it at each size: in its shape,
// scaled by the sharp scaler, centred, black around.
class Expected {
 public:
  Expected(const Picture& picture, PictureShape shape)
      : blinks_(frameBlinks(picture.frame())), shape_(shape), on_(rasterOf(picture, true)), off_(rasterOf(picture, false)) {}

  // Whether the image shows the picture in the phase; otherwise `why` says where it differs first.
  bool shownBy(const Image& image, bool blinkOn, std::string& why) {
    const PictureRect fit = fitPicture(image.width, image.height, shape_);
    const std::vector<std::uint8_t>& scaled = scaledTo(fit, blinkOn);
    int wrong = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const int px = x - fit.x;
        const int py = y - fit.y;
        Rgb want{0, 0, 0};
        if (px >= 0 && py >= 0 && px < fit.width && py < fit.height) {
          const auto at = static_cast<std::size_t>((py * fit.width + px) * RASTER_BYTES_PER_PIXEL);
          want = Rgb{scaled[at], scaled[at + 1], scaled[at + 2]};
        }
        if (image.at(x, y) == want) continue;
        if (wrong++ == 0) {
          const Rgb got = image.at(x, y);
          why = "first difference at " + std::to_string(x) + "," + std::to_string(y) + " of " +
                std::to_string(image.width) + " x " + std::to_string(image.height) + " (picture " +
                std::to_string(fit.width) + " x " + std::to_string(fit.height) + " at " + std::to_string(fit.x) + "," +
                std::to_string(fit.y) + "): " + std::to_string(got.r) + "/" + std::to_string(got.g) + "/" +
                std::to_string(got.b) + " instead of " + std::to_string(want.r) + "/" + std::to_string(want.g) + "/" +
                std::to_string(want.b);
        }
      }
    }
    if (wrong > 0) why += " (" + std::to_string(wrong) + " pixels differ)";
    return wrong == 0;
  }

  bool shownBy(const Image& image, std::string& why) {
    return shownBy(image, true, why) || (blinks_ && shownBy(image, false, why));
  }

 private:
  const std::vector<std::uint8_t>& scaledTo(const PictureRect& fit, bool blinkOn) {
    Scaled& s = blinkOn ? scaledOn_ : scaledOff_;
    if (s.width != fit.width || s.height != fit.height) {
      SharpScaler scaler;
      scaler.resize(fit.width, fit.height);
      const std::vector<std::uint8_t>& raster = blinkOn ? on_ : off_;
      scaler.scale(std::span<const std::uint8_t, RASTER_BYTES>(raster.data(), RASTER_BYTES));
      s.pixels.assign(scaler.result().begin(), scaler.result().end());
      s.width = fit.width;
      s.height = fit.height;
    }
    return s.pixels;
  }

  struct Scaled {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
  };
  bool blinks_;
  PictureShape shape_;
  std::vector<std::uint8_t> on_, off_;
  Scaled scaledOn_, scaledOff_;
};

// Waits until the window shows the picture (in either blink phase) at the size asked for
// (any, where 0), in the shape it is shown in.
::testing::AssertionResult showsSoon(const WindowedGame& game, const Picture& picture, WindowedGame::Duration timeout,
                                     int width = 0, int height = 0, PictureShape shape = PictureShape::Monitor) {
  Expected expected(picture, shape);
  std::string why = "no capture";
  const auto seen = game.waitForPicture(
      [&](const Image& image) {
        if ((width != 0 && image.width != width) || (height != 0 && image.height != height)) {
          why = "window " + std::to_string(image.width) + " x " + std::to_string(image.height) + ", not " +
                std::to_string(width) + " x " + std::to_string(height);
          return false;
        }
        return expected.shownBy(image, why);
      },
      timeout);
  if (seen) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << why;
}

// The window pixel in the middle of a cell.
std::pair<int, int> middleOf(const WindowedGame& game, CellPos cell) {
  const std::optional<Image> image = game.capture();
  const PictureRect fit = image ? fitPicture(image->width, image->height, PictureShape::Monitor) : PictureRect{};
  const PictureRect in = cellInWindow(fit, cell);
  return {in.x + in.width / 2, in.y + in.height / 2};
}

// Gives the steps before `end`, each once the window shows the picture that the game
// played in memory waited with for it.
void giveSteps(const WindowedGame& game, const InMemory& expected, const std::vector<Step>& steps, std::size_t end) {
  for (std::size_t i = 0; i < end; ++i) {
    ASSERT_TRUE(showsSoon(game, expected.settled[i], i == 0 ? 15s : STEP)) << "before step " << i;
    if (steps[i].click) {
      const auto [x, y] = middleOf(game, *steps[i].click);
      game.click(x, y);
    } else {
      game.key(std::string(1, steps[i].key));
    }
  }
}

class WindowOnX : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display = new VirtualDisplay(); }
  static void TearDownTestSuite() {
    delete display;
    display = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(display->running()) << "Xvfb did not start"; }

  static VirtualDisplay* display;
};

VirtualDisplay* WindowOnX::display = nullptr;

TEST_F(WindowOnX, TitleRulesAndBoardAsTheRasteriserDrawsThem) {
  const InMemory expected = playInMemory({"-w", "-g"}, {{'j', std::nullopt}});
  ASSERT_TRUE(expected.title);
  ASSERT_EQ(expected.settled.size(), 2u);  // the rules page, then the board

  WindowedGame game(*display, {"-g"});
  ASSERT_TRUE(game.waitForWindow(WINDOW_UP)) << game.standardError();
  // Most of the desktop of 1600 x 1000 in the monitor's shape: 1200 x 900.
  EXPECT_TRUE(showsSoon(game, *expected.title, 5s, 1200, 900));
  ASSERT_TRUE(showsSoon(game, expected.settled[0], 10s, 1200, 900));
  game.key("j");
  EXPECT_TRUE(showsSoon(game, expected.settled[1], STEP, 1200, 900));

  game.closeWindow();
  EXPECT_EQ(game.waitForExit(STEP), CLOSED_STATUS);
  EXPECT_EQ(game.standardError(), "");
}

// The picture's size and place as the window changes: sizes of every shape, the whole
// screen and back, with and without a window manager, in either way of scaling.
struct Scaling {
  DisplayOptions::Manager manager;
  PictureShape shape;
};

class WindowScaling : public ::testing::TestWithParam<Scaling> {};

TEST_P(WindowScaling, ThePictureFillsTheWindowAtEverySizeAndAfterTheWholeScreen) {
  const auto [manager, shape] = GetParam();
  const InMemory expected = playInMemory({"-w", "-g"}, {});
  ASSERT_FALSE(expected.settled.empty());
  const Picture& rules = expected.settled[0];

  const VirtualDisplay screen({.width = 1600, .height = 1000, .manager = manager});
  ASSERT_TRUE(screen.running()) << "Xvfb or its window manager did not start";
  const Environment env = shape == PictureShape::Whole ? Environment{{"GOOIBAK_WINDOW_SCALE", "whole"}} : Environment{};
  WindowedGame game(screen, {"-g"}, env);
  ASSERT_TRUE(game.waitForWindow(WINDOW_UP)) << game.standardError();
  const WindowSize first = firstWindowSize(1600, 1000, shape);
  ASSERT_TRUE(showsSoon(game, rules, 15s, first.width, first.height, shape));

  // Wider, taller, smaller than the picture's own size, and odd sizes. (While the rules
  // question waits, the mouse is not read: the window may move under it.)
  // Each within the screen where the window stands: a capture shows only that part.
  for (const auto& [width, height] : {std::pair{800, 450}, {1000, 850}, {1280, 720}, {731, 849}, {1100, 600}}) {
    game.resize(width, height);
    EXPECT_TRUE(showsSoon(game, rules, STEP, width, height, shape)) << width << " x " << height;
  }
  // Alt+Enter: the whole screen; again: the window as it was, the picture whole and in its
  // middle; then on to other sizes as before.
  for (int round = 0; round < 2; ++round) {
    game.key("alt+Return");
    EXPECT_TRUE(showsSoon(game, rules, STEP, 1600, 1000, shape)) << "round " << round;
    game.key("alt+Return");
    EXPECT_TRUE(showsSoon(game, rules, STEP, 1100, 600, shape)) << "round " << round;
  }
  game.resize(900, 700);
  EXPECT_TRUE(showsSoon(game, rules, STEP, 900, 700, shape));

  game.closeWindow();
  EXPECT_EQ(game.waitForExit(STEP), CLOSED_STATUS);
  EXPECT_EQ(game.standardError(), "");
}

INSTANTIATE_TEST_SUITE_P(
    , WindowScaling,
    ::testing::Values(Scaling{DisplayOptions::Manager::Absent, PictureShape::Monitor},
                      Scaling{DisplayOptions::Manager::Openbox, PictureShape::Monitor},
                      Scaling{DisplayOptions::Manager::Absent, PictureShape::Whole},
                      Scaling{DisplayOptions::Manager::Openbox, PictureShape::Whole}),
    [](const ::testing::TestParamInfo<Scaling>& test) {
      const std::string manager = test.param.manager == DisplayOptions::Manager::Absent ? "NoWindowManager" : "Openbox";
      return manager + (test.param.shape == PictureShape::Whole ? "WholeFactors" : "MonitorShape");
    });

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
  // All but the last answer: the blink is looked at first.
  ASSERT_NO_FATAL_FAILURE(giveSteps(game, expected, steps, steps.size() - 1));

  // The winning four and the message blink: both phases show, and nothing else. Read for
  // a second and a half, and on until both phases have been seen, however slowly the
  // captures come.
  const Picture& finished = expected.settled.back();
  ASSERT_TRUE(showsSoon(game, finished, STEP));
  Expected phases(finished, PictureShape::Monitor);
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
    if (phases.shownBy(*image, true, why)) {
      ++on;
    } else if (phases.shownBy(*image, false, why)) {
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

TEST_F(WindowOnX, AClickAfterAStrayKeyPicksItsColumnInThisTurn) {
  constexpr int COLUMN = 6;
  const RulesGame answered = play(startGame('j'), {COLUMN});
  // "x" means nothing at the column question; the click then picks column 6. "e" ends the
  // game at the next pick, so that a stone thrown without input would show.
  const std::vector<Step> steps = {
      {'j', std::nullopt}, {'x', std::nullopt}, {0, CellPos{15, 6 * COLUMN + 3}}, {'e', std::nullopt}, {'n', std::nullopt}};
  const InMemory expected = playInMemory({"-w", "-s", "-g"}, steps);
  ASSERT_EQ(expected.status, 0);
  ASSERT_EQ(expected.settled.size(), steps.size());
  // After the computer's answer, and at the end of the game: the two stones of the rules.
  for (const std::size_t atStep : {std::size_t{3}, std::size_t{4}}) {
    EXPECT_TRUE(showsPicture(expected.settled[atStep].grid, BOARD_REGION, boardPicture(answered.rules)))
        << "before step " << atStep;
  }

  WindowedGame game(*display, {"-s", "-g"});
  ASSERT_TRUE(game.waitForWindow(WINDOW_UP)) << game.standardError();
  ASSERT_NO_FATAL_FAILURE(giveSteps(game, expected, steps, steps.size()));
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
    EXPECT_EQ(game.waitForExit(ScriptPump::LONG_PAUSE), c.status) << how;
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

TEST(WindowWithoutDisplay, EndsAtOnceSayingWhatItFoundAndWhatToDoWithStatusTwo) {
  using Env = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    Env env;
    const char* message;
  };
  for (const Case& c : {
           Case{{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
                "gooibak: geen beeldscherm gevonden (DISPLAY en WAYLAND_DISPLAY niet gezet)\n"
                "gooibak: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); start gooibak -w on a "
                "desktop, or play in a terminal without -w\n"},
           // One named where no server listens.
           Case{{{"DISPLAY", ":4711"}, {"WAYLAND_DISPLAY", ""}},
                "gooibak: geen beeldscherm gevonden op ':4711' (DISPLAY)\n"
                "gooibak: no display answers at ':4711' (DISPLAY); check that DISPLAY names a running display, or "
                "play in a terminal without -w\n"},
       }) {
    const PipedRun run = runPiped({"-w"}, c.env);
    EXPECT_EQ(run.status, 2) << c.env[0].second;
    // Standard error is no terminal here: what the display's libraries say on the way is
    // left in, and the program's own two lines come last.
    EXPECT_TRUE(run.err.ends_with(c.message)) << c.env[0].second << ": " << run.err;
    EXPECT_TRUE(run.out.starts_with("elapsed count = ")) << run.out;
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "only the calibration line: " << run.out;
  }
}

// Screens smaller than the picture, without a window manager to place the window.
TEST(WindowOnASmallScreen, TheWindowFitsOnTheScreenAndShowsThePictureWhole) {
  const InMemory expected = playInMemory({"-w", "-g"}, {});
  ASSERT_FALSE(expected.settled.empty());
  for (const PictureShape shape : {PictureShape::Monitor, PictureShape::Whole}) {
    const VirtualDisplay screen({.width = 640, .height = 360, .manager = DisplayOptions::Manager::Absent});
    ASSERT_TRUE(screen.running());
    const Environment env = shape == PictureShape::Whole ? Environment{{"GOOIBAK_WINDOW_SCALE", "whole"}} : Environment{};
    WindowedGame game(screen, {"-g"}, env);
    ASSERT_TRUE(game.waitForWindow(WINDOW_UP)) << game.standardError();
    const std::optional<WindowPlace> place = game.geometry();
    ASSERT_TRUE(place);
    EXPECT_GE(place->x, 0);
    EXPECT_GE(place->y, 0);
    EXPECT_LE(place->x + place->width, 640);
    EXPECT_LE(place->y + place->height, 360);
    Expected rules(expected.settled[0], shape);
    std::string why = "no capture";
    EXPECT_TRUE(game.waitForPicture([&](const Image& image) { return rules.shownBy(image, why); }, 15s)) << why;
    game.closeWindow();
    EXPECT_EQ(game.waitForExit(STEP), CLOSED_STATUS);
    EXPECT_EQ(game.standardError(), "");
  }
}

TEST(WindowOnASmallScreen, AScreenTooSmallForAnyWindowIsNamedWithWhatItNeeds) {
  const VirtualDisplay screen({.width = 320, .height = 200, .manager = DisplayOptions::Manager::Absent});
  ASSERT_TRUE(screen.running());
  WindowedGame game(screen, {"-g"});
  EXPECT_EQ(game.waitForExit(WINDOW_UP), 2);
  EXPECT_EQ(game.standardError(),
            "gooibak: kan geen venster openen: het scherm is 320 x 200, het venster heeft minstens 360 x 270 nodig\n"
            "gooibak: cannot open a window: the screen is 320 x 200 and the window needs at least 360 x 270; use a "
            "larger screen, or play in a terminal without -w\n");
}

TEST(WindowLosingItsDisplay, EndsAsAVanishedTerminalDoesSayingSoAtOnce) {
  const auto seconds = [](std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); };
  // How long the program takes to end its own way here, now: its window closed.
  std::chrono::steady_clock::duration ownEnd{};
  {
    const VirtualDisplay screen({.manager = DisplayOptions::Manager::Absent});
    ASSERT_TRUE(screen.running());
    WindowedGame game(screen, {"-g"});
    ASSERT_TRUE(game.waitForWindow(WINDOW_UP)) << game.standardError();
    game.key("j");
    const auto asked = std::chrono::steady_clock::now();
    game.closeWindow();
    ASSERT_EQ(game.waitForExit(STEP), CLOSED_STATUS);
    ownEnd = std::chrono::steady_clock::now() - asked;
  }
  // Mid-game, at the board, the X server killed.
  VirtualDisplay screen({.manager = DisplayOptions::Manager::Absent});
  ASSERT_TRUE(screen.running());
  const InMemory expected = playInMemory({"-w", "-g"}, {{'j', std::nullopt}});
  ASSERT_EQ(expected.settled.size(), 2u);
  WindowedGame game(screen, {"-g"});
  ASSERT_TRUE(game.waitForWindow(WINDOW_UP)) << game.standardError();
  game.key("j");
  ASSERT_TRUE(showsSoon(game, expected.settled[1], 15s));
  const std::string name = screen.name();
  const auto killed = std::chrono::steady_clock::now();
  screen.killServer();
  const std::optional<int> status = game.waitForExit(STEP);
  const auto lost = std::chrono::steady_clock::now() - killed;
  EXPECT_EQ(status, CLOSED_STATUS);
  EXPECT_EQ(game.standardError(), "gooibak: verbinding met beeldscherm '" + name + "' verbroken\n"
                                  "gooibak: lost the connection to display '" + name +
                                      "'; the game has ended, start it again once the display is back\n");
  // Within a second, beyond what ending takes anyway on this machine at this moment.
  EXPECT_LT(seconds(lost), 1.0 + seconds(ownEnd)) << "its own end took " << seconds(ownEnd) << " s";
}

// Whether the program's sound keeper is inside the opening of its device.
bool soundKeeperOpening(pid_t pid) {
  const std::string openat = std::to_string(SYS_openat) + " ";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    std::ifstream call(task.path() / "syscall");
    std::string syscall;
    std::getline(call, syscall);
    if (name == "gooibak-sound" && syscall.starts_with(openat)) return true;
  }
  return false;
}

std::string hexOf(const std::string& decimal) {
  std::ostringstream hex;
  hex << std::hex << std::stoul(decimal);
  return hex.str();
}

// The window destroyed from outside where no window manager runs (as `xdotool windowclose`
// does), and the X server gone: the game ends as when its window is closed, saying why in
// both languages. Also while the sound holds standard error's silence: its keeper stuck
// in opening its device (SDL's disk driver on a FIFO that nobody reads), as it holds it
// while a driver starts.
TEST(WindowGoneFromUnderTheGame, EndsAsAClosedWindowDoesSayingWhyAlsoWhileTheSoundHoldsTheSilence) {
  const std::string fifo = ::testing::TempDir() + "gooibak_silence_" + std::to_string(getpid()) + ".fifo";
  const InMemory expected = playInMemory({"-w"}, {{'j', std::nullopt}});
  ASSERT_EQ(expected.settled.size(), 2u);  // the rules page, then the board
  struct Case {
    const char* what;
    bool soundHolding;
    bool killServer;
  };
  for (const Case c : {Case{"xdotool windowclose", false, false}, Case{"xdotool windowclose", true, false},
                       Case{"the X server killed", true, true}}) {
    SCOPED_TRACE(std::string(c.what) + (c.soundHolding ? ", the sound holding the silence" : ""));
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    VirtualDisplay screen({.manager = DisplayOptions::Manager::Absent});
    ASSERT_TRUE(screen.running());
    const Environment sound = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", fifo}};
    WindowedGame game(screen, c.soundHolding ? std::vector<std::string>{} : std::vector<std::string>{"-g"}, sound);
    ASSERT_TRUE(game.waitForWindow(WINDOW_UP)) << game.standardError();
    if (c.soundHolding) {
      // The first stone's first click opens the device.
      ASSERT_TRUE(showsSoon(game, expected.settled[0], 15s));
      game.key("j");
      ASSERT_TRUE(showsSoon(game, expected.settled[1], STEP));
      game.key("8");
      const auto giveUp = std::chrono::steady_clock::now() + STEP;
      while (!soundKeeperOpening(game.pid()) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(10ms);
      }
      ASSERT_TRUE(soundKeeperOpening(game.pid())) << "the sound never began to open its device";
    }
    const std::string name = screen.name();
    if (c.killServer) {
      screen.killServer();
    } else {
      screen.run({"xdotool", "windowclose", game.window()});
    }
    // Longer than the sound's wait for its stuck keeper at the end.
    EXPECT_EQ(game.waitForExit(STEP), CLOSED_STATUS);
    const std::string error = "\\('Bad(Window|Drawable) \\([a-zA-Z ]+\\)' ";
    const std::string failed = "[0-9.]+( \\(X_[A-Za-z]+\\))? ";
    const std::string id = "0x" + hexOf(game.window());
    const std::string gone = "gooibak: het venster is van buitenaf gesloten " + error + "bij verzoek " + failed +
                             "op " + id + "\\)\n" + "gooibak: the window was destroyed from outside the game " +
                             error + "in request " + failed + "on " + id +
                             "\\); the game has ended, start it again to play on\n";
    if (c.killServer) {
      EXPECT_EQ(game.standardError(), "gooibak: verbinding met beeldscherm '" + name + "' verbroken\n"
                                      "gooibak: lost the connection to display '" + name +
                                          "'; the game has ended, start it again once the display is back\n");
    } else {
      EXPECT_THAT(game.standardError(), ::testing::MatchesRegex(gone));
    }
  }
  std::remove(fifo.c_str());
}

// As under su, ssh or a bare Xvfb: a display, and no session bus to be found. libdbus
// would start one on the display for SDL, which outlives the game and writes its address
// under the home folder.
TEST(WithoutASessionBus, NeitherTheWindowNorTheSoundOnADisplayStartsOneOrWritesInTheHomeFolder) {
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/dbus-launch")) << "without dbus-x11 no bus could be started anyway";
  const VirtualDisplay screen({.manager = DisplayOptions::Manager::Absent});
  ASSERT_TRUE(screen.running());
  const std::filesystem::path root = ::testing::TempDir() + "gooibak_bus_" + std::to_string(getpid());
  const std::filesystem::path home = root / "home", runtime = root / "runtime";
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string savedAddress = address == nullptr ? "" : address;
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  // A runtime folder of the test's own, without a bus in it; the samples outside the home.
  const Environment env = {{"HOME", home.string()},
                           {"XDG_RUNTIME_DIR", runtime.string()},
                           {"SDL_AUDIODRIVER", "disk"},
                           {"SDL_DISKAUDIOFILE", (root / "samples.raw").string()},
                           {"SDL_DISKAUDIODELAY", "0"}};
  for (const bool window : {true, false}) {
    SCOPED_TRACE(window ? "-w -g" : "in the terminal with sound, DISPLAY set");
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(runtime);
    if (window) {
      WindowedGame game(screen, {"-g"}, env);
      ASSERT_TRUE(game.waitForWindow(WINDOW_UP)) << game.standardError();
      game.closeWindow();
      EXPECT_EQ(game.waitForExit(STEP), CLOSED_STATUS);
      EXPECT_EQ(game.standardError(), "");
    } else {
      Environment withDisplay = env;
      withDisplay.emplace_back("DISPLAY", screen.name());
      VtermSession s({.args = {"-m"}, .env = withDisplay});
      ASSERT_TRUE(s.waitForText(25, 25, "Wil jij beginnen ?", FIRST_QUESTION)) << s.screenText();
      s.sendKeys("j");
      ASSERT_TRUE(s.waitForText(23, 8, "╚═════╧", STEP)) << s.screenText();
      s.sendKeys("8");  // a drop with its clicks: the sound has started SDL's audio
      ASSERT_TRUE(s.waitForText(18, 59, "Ik neem kolom", 30s)) << s.screenText();
      s.signal(SIGTERM);
      EXPECT_EQ(s.waitForExit(STEP), 128 + SIGTERM);
    }
    // The display still there, as a bus started for it would be.
    EXPECT_EQ(processesWithHome(home), std::vector<std::string>{});
    EXPECT_EQ(contentsOf(home), std::vector<std::string>{});
  }
  if (!savedAddress.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", savedAddress.c_str(), 1);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace gooibak::testing
