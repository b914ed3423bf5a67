#include "screen/board_screen.h"

#include <array>

#include "platform/text/cp437.h"
#include "screen/screen_colours.h"

namespace gooibak {

namespace {

constexpr int BANNER_RIGHT = 62;  // right edge, counted from the left edge

constexpr std::string_view BANNER_TOP = "╔═════════════════════════════════════════════════════════════╗"_cp437;
constexpr std::string_view BANNER_SIDE = "║"_cp437;
constexpr std::string_view BANNER_BOTTOM = "╚═════════════════════════════════════════════════════════════╝"_cp437;
// The small title, centred in the frame by its leading blanks.
constexpr std::array<std::string_view, 3> BANNER_TITLE = {
    "             █▀▀▀ █▀▀█ █▀▀█ █   █▀▀▄ ▄▀▀▄ █ ▄▀"_cp437,
    "             █ ▀█ █  █ █  █ █   █▀▀▄ █▄▄█ █▀▄"_cp437,
    "             █▄▄█ █▄▄█ █▄▄█ █   █▄▄▀ █  █ █ ▀▄"_cp437,
};

constexpr std::string_view BOARD_TOP = "╔═════╤═════╤═════╤═════╤═════╤═════╤═════╤═════╗"_cp437;
constexpr std::string_view BOARD_CELLS = "║     │     │     │     │     │     │     │     ║"_cp437;
constexpr std::string_view BOARD_SEPARATOR = "╟─────┼─────┼─────┼─────┼─────┼─────┼─────┼─────╢"_cp437;
constexpr std::string_view BOARD_BOTTOM = "╚═════╧═════╧═════╧═════╧═════╧═════╧═════╧═════╝"_cp437;
constexpr std::string_view COLUMN_NUMBERS = "   1     2     3     4     5     6     7     8";
constexpr std::string_view HUMAN_LABEL = " speler";
constexpr std::string_view COMPUTER_LABEL = " computer";
constexpr std::string_view TURN_LABEL = "Beurt:";
constexpr std::string_view WHICH_COLUMN = "in welke kolom";
constexpr std::string_view THROW_QUESTION = "wil je gooien ?";
constexpr std::string_view MOUSE_ACTIVE = "Muis aktief";

constexpr std::string_view FULL_BLOCKS = "█████"_cp437;
constexpr std::string_view LIGHT_SHADE = "░░░░░"_cp437;

}  // namespace

std::string_view stoneGlyph(TextScreen& screen, const Settings& settings, Piece piece) {
  const bool human = piece == HUMAN;
  if (settings.colourScreen != 0) {
    screen.setTextColour(human ? colour_role::HUMAN_STONE : colour_role::COMPUTER_STONE);
    return FULL_BLOCKS;
  }
  // Without colour the two sides differ by their pattern.
  screen.setTextColour(colour_role::MONO_STONE);
  return human ? LIGHT_SHADE : FULL_BLOCKS;
}

void drawBanner(TextScreen& screen, int column, int row) {
  screen.setTextColour(colour_role::BANNER_FRAME);
  screen.outTextAt(row, column, BANNER_TOP);
  for (int r = row + 1; r <= row + 3; ++r) {
    screen.outTextAt(r, column, BANNER_SIDE);
    screen.outTextAt(r, column + BANNER_RIGHT, BANNER_SIDE);
  }
  screen.outTextAt(row + 4, column, BANNER_BOTTOM);
  screen.setTextColour(colour_role::TITLE);
  for (int line = 0; line < 3; ++line) screen.outTextAt(row + 1 + line, column + 2, BANNER_TITLE[line]);
}

void drawBoardScreen(TextScreen& screen, const Settings& settings) {
  screen.clearScreen();
  drawBanner(screen, 8, 1);

  screen.setTextColour(colour_role::BOARD);
  screen.outTextAt(7, 8, BOARD_TOP);
  for (int row = 8; row <= 22; ++row) screen.outTextAt(row, 8, row % 2 == 0 ? BOARD_CELLS : BOARD_SEPARATOR);
  screen.outTextAt(23, 8, BOARD_BOTTOM);

  screen.setTextColour(colour_role::PANEL_LABEL);
  screen.outTextAt(24, 8, COLUMN_NUMBERS);

  // The labels follow their stones in the stones' colour.
  const std::string_view human = stoneGlyph(screen, settings, HUMAN);
  screen.outTextAt(8, 59, human);
  screen.outText(HUMAN_LABEL);
  screen.outTextAt(1, 2, human);

  const std::string_view computer = stoneGlyph(screen, settings, COMPUTER);
  screen.outTextAt(10, 59, computer);
  screen.outText(COMPUTER_LABEL);
  screen.outTextAt(1, 74, computer);

  screen.setTextColour(colour_role::PANEL_LABEL);
  screen.outTextAt(12, 59, TURN_LABEL);
  screen.outTextAt(20, 59, WHICH_COLUMN);
  screen.outTextAt(21, 59, THROW_QUESTION);
  if (settings.noMouse == 0) screen.outTextAt(23, 59, MOUSE_ACTIVE);
}

}  // namespace gooibak
