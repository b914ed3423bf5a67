#include "screen/board_screen.h"

#include <array>

#include "platform/cp437.h"

namespace gooibak {

namespace {

constexpr int FRAME_COLOUR = 12;    // light red
constexpr int TITLE_COLOUR = 14;    // yellow
constexpr int BOARD_COLOUR = 10;    // light green
constexpr int PANEL_COLOUR = 7;     // light grey
constexpr int HUMAN_COLOUR = 12;    // light red
constexpr int COMPUTER_COLOUR = 11; // light cyan
constexpr int MONO_COLOUR = 15;     // white
constexpr int BANNER_RIGHT = 62;    // right edge, counted from the left edge

struct BannerTexts {
  std::string top = cp437("╔═════════════════════════════════════════════════════════════╗");
  std::string side = cp437("║");
  std::string bottom = cp437("╚═════════════════════════════════════════════════════════════╝");
  // The small title, centred in the frame by its leading blanks.
  std::array<std::string, 3> title = {
      cp437("             █▀▀▀ █▀▀█ █▀▀█ █   █▀▀▄ ▄▀▀▄ █ ▄▀"),
      cp437("             █ ▀█ █  █ █  █ █   █▀▀▄ █▄▄█ █▀▄"),
      cp437("             █▄▄█ █▄▄█ █▄▄█ █   █▄▄▀ █  █ █ ▀▄"),
  };
};

struct BoardTexts {
  std::string top = cp437("╔═════╤═════╤═════╤═════╤═════╤═════╤═════╤═════╗");
  std::string cells = cp437("║     │     │     │     │     │     │     │     ║");
  std::string separator = cp437("╟─────┼─────┼─────┼─────┼─────┼─────┼─────┼─────╢");
  std::string bottom = cp437("╚═════╧═════╧═════╧═════╧═════╧═════╧═════╧═════╝");
  std::string numbers = cp437("   1     2     3     4     5     6     7     8");
  std::string human = cp437(" speler");
  std::string computer = cp437(" computer");
  std::string turn = cp437("Beurt:");
  std::string whichColumn = cp437("in welke kolom");
  std::string throwQuestion = cp437("wil je gooien ?");
  std::string mouse = cp437("Muis aktief");
};

const BannerTexts& bannerTexts() {
  static const BannerTexts converted;
  return converted;
}

const BoardTexts& boardTexts() {
  static const BoardTexts converted;
  return converted;
}

}  // namespace

const std::string& stoneGlyph(TextScreen& screen, const Settings& settings, Piece piece) {
  static const std::string fullBlocks = cp437("█████");
  static const std::string lightShade = cp437("░░░░░");
  const bool human = piece == 1;
  if (settings.colourScreen != 0) {
    screen.setTextColour(human ? HUMAN_COLOUR : COMPUTER_COLOUR);
    return fullBlocks;
  }
  // Without colour the two sides differ by their pattern.
  screen.setTextColour(MONO_COLOUR);
  return human ? lightShade : fullBlocks;
}

void drawBanner(TextScreen& screen, int column, int row) {
  const BannerTexts& t = bannerTexts();
  screen.setTextColour(FRAME_COLOUR);
  screen.outTextAt(row, column, t.top);
  for (int r = row + 1; r <= row + 3; ++r) {
    screen.outTextAt(r, column, t.side);
    screen.outTextAt(r, column + BANNER_RIGHT, t.side);
  }
  screen.outTextAt(row + 4, column, t.bottom);
  screen.setTextColour(TITLE_COLOUR);
  for (int line = 0; line < 3; ++line) screen.outTextAt(row + 1 + line, column + 2, t.title[line]);
}

void drawBoardScreen(TextScreen& screen, const Settings& settings) {
  const BoardTexts& t = boardTexts();
  screen.clearScreen();
  drawBanner(screen, 8, 1);

  screen.setTextColour(BOARD_COLOUR);
  screen.outTextAt(7, 8, t.top);
  for (int row = 8; row <= 22; ++row) screen.outTextAt(row, 8, row % 2 == 0 ? t.cells : t.separator);
  screen.outTextAt(23, 8, t.bottom);

  screen.setTextColour(PANEL_COLOUR);
  screen.outTextAt(24, 8, t.numbers);

  // The labels follow their stones in the stones' colour.
  const std::string& human = stoneGlyph(screen, settings, 1);
  screen.outTextAt(8, 59, human);
  screen.outText(t.human);
  screen.outTextAt(1, 2, human);

  const std::string& computer = stoneGlyph(screen, settings, 2);
  screen.outTextAt(10, 59, computer);
  screen.outText(t.computer);
  screen.outTextAt(1, 74, computer);

  screen.setTextColour(PANEL_COLOUR);
  screen.outTextAt(12, 59, t.turn);
  screen.outTextAt(20, 59, t.whichColumn);
  screen.outTextAt(21, 59, t.throwQuestion);
  if (settings.noMouse == 0) screen.outTextAt(23, 59, t.mouse);
}

}  // namespace gooibak
