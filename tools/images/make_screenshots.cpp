// Draws the store page's screenshots from the real game played in memory, as the window
// shows it filling a screen of WIDTH x HEIGHT (the monitor's shape): the title page, a game
// under way, and a won game with its winning four.
//   make_screenshots FOLDER WIDTH HEIGHT
// writes FOLDER/gooibak-title.png, gooibak-game.png and gooibak-won.png.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/raster/sharp_scale.h"
#include "platform/raster/text_raster.h"
#include "platform/window/window_fit.h"
#include "png_file.h"
#include "support/game_search.h"
#include "support/in_memory_game.h"

namespace gooibak::testing {
namespace {

// A game long enough to fill some of the board, from the middle columns out.
constexpr int MOST_HUMAN_MOVES = 8;
constexpr int FEWEST_STONES = 13;
const std::vector<int> MIDDLE_FIRST = {4, 5, 3, 6, 2, 7, 1, 8};

struct Size {
  int width;
  int height;
};

bool writeShot(const std::string& path, const Picture& picture, Size size) {
  std::vector<std::uint8_t> raster(RASTER_BYTES);
  rasterise(picture.frame(), true, RasterPixels(raster.data(), raster.size()));
  const PictureRect fit = fitPicture(size.width, size.height, PictureShape::Monitor);
  SharpScaler scaler;
  scaler.resize(fit.width, fit.height);
  scaler.scale(std::span<const std::uint8_t, RASTER_BYTES>(raster.data(), RASTER_BYTES));
  // Black round it where the screen is not of the monitor's shape.
  std::vector<std::uint8_t> shot(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) *
                                 RASTER_BYTES_PER_PIXEL);
  for (std::size_t i = RASTER_BYTES_PER_PIXEL - 1; i < shot.size(); i += RASTER_BYTES_PER_PIXEL) shot[i] = 0xFF;
  const std::size_t rowBytes = static_cast<std::size_t>(fit.width) * RASTER_BYTES_PER_PIXEL;
  for (int y = 0; y < fit.height; ++y) {
    const std::size_t at = (static_cast<std::size_t>(fit.y + y) * static_cast<std::size_t>(size.width) +
                            static_cast<std::size_t>(fit.x)) * RASTER_BYTES_PER_PIXEL;
    std::copy_n(scaler.result().begin() + static_cast<std::ptrdiff_t>(y * rowBytes), rowBytes, shot.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return tools::writePng(path, size.width, size.height, shot);
}

int run(const std::string& folder, Size size) {
  const auto won = [](const RulesGame& g) { return g.outcome == Outcome::HumanWins && g.stones >= FEWEST_STONES; };
  const std::optional<std::vector<int>> moves = findMoves(startGame('j'), won, MOST_HUMAN_MOVES, MIDDLE_FIRST);
  if (!moves) {
    std::fputs("make_screenshots: no game found to show\n", stderr);
    return 1;
  }
  // Who begins, then the columns; the game ends at "Nog een keer ?" as the input does.
  std::vector<Step> steps{{'j', std::nullopt}};
  for (const int column : *moves) steps.push_back({static_cast<char>('0' + column), std::nullopt});
  const InMemory game = playInMemory({"-w", "-g", "-s"}, steps);
  // The rules page, each pick, then the question after the win.
  if (game.status != ScriptPump::END_OF_INPUT || !game.title || game.settled.size() != steps.size() + 1 ||
      !frameBlinks(game.settled.back().frame())) {
    std::fputs("make_screenshots: the game did not play out as found\n", stderr);
    return 1;
  }
  const Picture& underWay = game.settled[1 + moves->size() / 2];
  const bool ok = writeShot(folder + "/gooibak-title.png", *game.title, size) &&
                  writeShot(folder + "/gooibak-game.png", underWay, size) &&
                  writeShot(folder + "/gooibak-won.png", game.settled.back(), size);
  if (!ok) std::fprintf(stderr, "make_screenshots: could not write into %s\n", folder.c_str());
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace gooibak::testing

int main(int argc, char** argv) {
  const int width = argc == 4 ? std::atoi(argv[2]) : 0;
  const int height = argc == 4 ? std::atoi(argv[3]) : 0;
  if (width <= 0 || height <= 0) {
    std::fputs("usage: make_screenshots FOLDER WIDTH HEIGHT\n", stderr);
    return 2;
  }
  return gooibak::testing::run(argv[1], {width, height});
}
