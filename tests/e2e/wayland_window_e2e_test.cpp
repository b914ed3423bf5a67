// The program's window on a Wayland desktop of the test's own (weston, through SDL's
// Wayland driver) against the same window on X, pixel for pixel: one game played in both
// at once, and each picture the X window shows, the Wayland window shows too, in the first
// window of two screens and over the whole screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game_timing.h"
#include "platform/frame_copy.h"
#include "platform/raster/sharp_scale.h"
#include "platform/raster/text_raster.h"
#include "platform/window/window_fit.h"
#include "support/game_search.h"
#include "support/in_memory_game.h"
#include "support/wayland_display.h"
#include "support/x_display.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto WINDOW_UP = 20s;  // the calibration, the title page's five seconds, the rules

// The window of width x height as it shows the picture in the blink phase: in its shape,
// sharply scaled, black around.
Image windowPicture(const Picture& picture, bool blinkOn, int width, int height, PictureShape shape) {
  std::vector<std::uint8_t> raster(RASTER_BYTES);
  rasterise(picture.frame(), blinkOn, RasterPixels(raster.data(), raster.size()));
  const PictureRect fit = fitPicture(width, height, shape);
  SharpScaler scaler;
  scaler.resize(fit.width, fit.height);
  scaler.scale(std::span<const std::uint8_t, RASTER_BYTES>(raster.data(), RASTER_BYTES));
  const std::span<const std::uint8_t> scaled = scaler.result();
  Image image{width, height, std::vector<Rgb>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))};
  for (int y = 0; y < fit.height; ++y) {
    for (int x = 0; x < fit.width; ++x) {
      const auto at = static_cast<std::size_t>((y * fit.width + x) * RASTER_BYTES_PER_PIXEL);
      image.pixels[static_cast<std::size_t>((fit.y + y) * width + fit.x + x)] = Rgb{scaled[at], scaled[at + 1], scaled[at + 2]};
    }
  }
  return image;
}

bool same(const Image& a, const Image& b) { return a.width == b.width && a.height == b.height && a.pixels == b.pixels; }

// The X window and the Wayland window, with the same game in each.
class BothWindows {
 public:
  BothWindows(const WindowedGame& x, const WestonDesktop& wayland, PictureShape shape)
      : x_(x), wayland_(wayland), shape_(shape) {}

  // Waits until the X window shows the picture at width x height (in each of its blink
  // phases, where it blinks), then until the Wayland window shows what the X window
  // showed, pixel for pixel, somewhere on its desktop.
  ::testing::AssertionResult show(const Picture& picture, int width, int height) {
    const Image phases[] = {windowPicture(picture, true, width, height, shape_),
                            windowPicture(picture, false, width, height, shape_)};
    const bool blinks = !same(phases[0], phases[1]);
    std::vector<Image> shownOnX;
    bool seen[2] = {false, false};
    std::string why = "no capture of the X window";
    const auto giveUp = std::chrono::steady_clock::now() + STEP;
    while (!(seen[0] && (seen[1] || !blinks)) && std::chrono::steady_clock::now() < giveUp) {
      const std::optional<Image> image = x_.capture();
      if (!image) continue;
      why = "the X window " + std::to_string(image->width) + " x " + std::to_string(image->height) +
            " shows another picture";
      for (int phase = 0; phase < 2; ++phase) {
        if (seen[phase] || !same(*image, phases[phase])) continue;
        seen[phase] = true;
        shownOnX.push_back(*image);
      }
    }
    if (shownOnX.empty()) return ::testing::AssertionFailure() << why;

    std::optional<Image> last;
    const auto waylandGivesUp = std::chrono::steady_clock::now() + STEP;
    do {
      last = wayland_.capture();
      if (!last) continue;
      for (const Image& x : shownOnX) {
        if (findPicture(*last, x)) return ::testing::AssertionSuccess();
      }
    } while (std::chrono::steady_clock::now() < waylandGivesUp);
    if (!last) return ::testing::AssertionFailure() << "no capture of weston's output";
    return ::testing::AssertionFailure() << "the X window's picture (" << width << " x " << height
                                         << ") is nowhere on the Wayland desktop of " << last->width << " x "
                                         << last->height;
  }

  void key(const std::string& keysym) const {
    x_.key(keysym);
    wayland_.key(keysym);
  }

 private:
  const WindowedGame& x_;
  const WestonDesktop& wayland_;
  PictureShape shape_;
};

struct Screen {
  int width, height;
  PictureShape shape;
};

class WaylandWindow : public ::testing::TestWithParam<Screen> {};

TEST_P(WaylandWindow, AWholeGameShowsAsOnXInTheFirstWindowAndOverTheWholeScreen) {
  const Screen screen = GetParam();
  // The human wins, so that the end shows the blinking four; no other game.
  const auto win = findMoves(startGame('j'), [](const RulesGame& g) { return g.outcome == Outcome::HumanWins; }, 8);
  ASSERT_TRUE(win);
  std::vector<Step> steps = {{'j', std::nullopt}};
  for (const int column : *win) steps.push_back({static_cast<char>('0' + column), std::nullopt});
  steps.push_back({'n', std::nullopt});
  const InMemory expected = playInMemory({"-w", "-s", "-g"}, steps);
  ASSERT_EQ(expected.status, 0);
  ASSERT_EQ(expected.settled.size(), steps.size());

  const Environment env = screen.shape == PictureShape::Whole ? Environment{{"GOOIBAK_WINDOW_SCALE", "whole"}}
                                                              : Environment{};
  const VirtualDisplay x({.width = screen.width, .height = screen.height, .manager = DisplayOptions::Manager::Absent});
  ASSERT_TRUE(x.running()) << "Xvfb did not start";
  const WestonDesktop wayland(screen.width, screen.height);
  ASSERT_TRUE(wayland.running()) << "weston did not start: " << wayland.log();
  WindowedGame onX(x, {"-s", "-g"}, env);
  WaylandGame onWayland(wayland, {"-s", "-g"}, env);
  ASSERT_TRUE(onX.waitForWindow(WINDOW_UP)) << onX.standardError();
  BothWindows both(onX, wayland, screen.shape);

  // The rules page in the first window; over the whole screen and back (while the rules
  // question waits, the mouse is not read: the pointer under the window changes nothing).
  const WindowSize first = firstWindowSize(screen.width, screen.height, screen.shape);
  const auto [width, height] = first;
  const auto [fullWidth, fullHeight] = std::pair{screen.width, screen.height};
  {
    // The title page's five seconds first.
    const auto giveUp = std::chrono::steady_clock::now() + WINDOW_UP;
    ::testing::AssertionResult rules = ::testing::AssertionFailure();
    while (!(rules = both.show(expected.settled[0], width, height)) && std::chrono::steady_clock::now() < giveUp) {
    }
    ASSERT_TRUE(rules) << onWayland.standardError();
  }
  both.key("alt+Return");
  EXPECT_TRUE(both.show(expected.settled[0], fullWidth, fullHeight)) << "over the whole screen";
  both.key("alt+Return");
  EXPECT_TRUE(both.show(expected.settled[0], width, height)) << "back from the whole screen";

  // The game to its end, each picture at each question; the last one blinks.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) {
      ASSERT_TRUE(both.show(expected.settled[i], width, height)) << "before step " << i;
    }
    both.key(std::string(1, steps[i].key));
  }
  EXPECT_EQ(onX.waitForExit(STEP), 0);
  EXPECT_EQ(onWayland.waitForExit(STEP), 0);
  EXPECT_EQ(onX.standardError(), "");
  EXPECT_EQ(onWayland.standardError(), "");
}

INSTANTIATE_TEST_SUITE_P(, WaylandWindow,
                         ::testing::Values(Screen{1600, 1000, PictureShape::Monitor},
                                           Screen{1024, 768, PictureShape::Whole}),
                         [](const ::testing::TestParamInfo<Screen>& test) {
                           return std::to_string(test.param.width) + "x" + std::to_string(test.param.height) +
                                  (test.param.shape == PictureShape::Whole ? "WholeFactors" : "MonitorShape");
                         });

}  // namespace
}  // namespace gooibak::testing
