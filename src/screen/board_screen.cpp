/*
 * Paints the playing screen from fixed strings, and supplies the banner and the stone glyph that
 * other screen code draws with. The TextScreen keeps one current text colour, so each part sets
 * its colour before it writes, and the order of the calls decides what appears in which colour.
 * Strings with box or block characters are converted to code page 437, one character per screen
 * cell; the plain ASCII ones need no conversion.
 */
#include "screen/board_screen.h"

#include <array>

#include "platform/text/cp437.h"
#include "screen/screen_colours.h"
#include "screen/screen_layout.h"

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
// Starting in text column 8, the 1 lands in column 11, the middle of the cell that spans 9 to 13;
// each further digit stands six columns on, as the cells do.
constexpr std::string_view COLUMN_NUMBERS = "   1     2     3     4     5     6     7     8";
constexpr std::string_view HUMAN_LABEL = " speler";
constexpr std::string_view COMPUTER_LABEL = " computer";
constexpr std::string_view TURN_LABEL = "Beurt:";
// ScreenReader joins this line and the next with a blank and looks the result up in its
// translations, so new wording here needs the same change there.
constexpr std::string_view WHICH_COLUMN = "in welke kolom";
constexpr std::string_view THROW_QUESTION = "wil je gooien ?";
constexpr std::string_view MOUSE_ACTIVE = "Muis aktief";

constexpr std::string_view FULL_BLOCKS = "█████"_cp437;
constexpr std::string_view LIGHT_SHADE = "░░░░░"_cp437;

void at(TextScreen& screen, CellPos where, std::string_view text) { screen.outTextAt(where.row, where.column, text); }

}  // namespace

// The colour change outlasts the call: dropStone reads it back as the stone's colour.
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

// Takes column before row, the reverse of outTextAt. From row 1 the frame fills rows 1 to 5,
// leaving row 6 free for the travelling stone.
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
  drawBanner(screen, layout::BANNER.column, layout::BANNER.row);

  screen.setTextColour(colour_role::BOARD);
  at(screen, layout::BOARD_TOP, BOARD_TOP);
  // Rows 8 to 22 hold eight cell rows on even numbers with seven separators between them; the
  // parity test relies on the first inner row being even.
  for (int row = layout::BOARD_FIRST_INNER_ROW; row <= layout::BOARD_LAST_INNER_ROW; ++row) {
    screen.outTextAt(row, layout::BOARD_TOP.column, row % 2 == 0 ? BOARD_CELLS : BOARD_SEPARATOR);
  }
  at(screen, layout::BOARD_BOTTOM, BOARD_BOTTOM);

  screen.setTextColour(colour_role::PANEL_LABEL);
  at(screen, layout::COLUMN_NUMBERS, COLUMN_NUMBERS);

  // The labels follow their stones in the stones' colour.
  const std::string_view human = stoneGlyph(screen, settings, HUMAN);
  // ScreenReader compares board cells with this legend by character and foreground, so both must
  // come from stoneGlyph.
  at(screen, layout::HUMAN_LEGEND, human);
  screen.outText(HUMAN_LABEL);
  at(screen, layout::HUMAN_CORNER, human);

  // Fetched only after the human's stones and label are written, because the call switches the
  // colour.
  const std::string_view computer = stoneGlyph(screen, settings, COMPUTER);
  at(screen, layout::COMPUTER_LEGEND, computer);
  screen.outText(COMPUTER_LABEL);
  at(screen, layout::COMPUTER_CORNER, computer);

  screen.setTextColour(colour_role::PANEL_LABEL);
  at(screen, layout::TURN_LABEL, TURN_LABEL);
  at(screen, layout::WHICH_COLUMN, WHICH_COLUMN);
  at(screen, layout::THROW_QUESTION, THROW_QUESTION);
  if (usesMouse(settings)) at(screen, layout::MOUSE_ACTIVE, MOUSE_ACTIVE);
}

}  // namespace gooibak
