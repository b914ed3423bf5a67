#include "screen/drop.h"

#include <string_view>

#include "devices/delay.h"
#include "devices/keyboard.h"
#include "devices/speaker.h"
#include "platform/text/cp437.h"
#include "screen/board_screen.h"
#include "screen/screen_colours.h"
#include "screen/screen_layout.h"

namespace gooibak {

namespace {

using layout::PATH_ROW;
constexpr double CLICK_HZ = 80.0;
constexpr double FALL_START_HZ = 1000.0;
constexpr double FALL_STEP_HZ = 100.0;

constexpr std::string_view BLANK = "     ";
constexpr std::string_view HUMAN_ROPE = "═╡"_cp437;     // rope with its end piece, left of the stone
constexpr std::string_view COMPUTER_ROPE = "╞═"_cp437;  // end piece with its rope, right of the stone
constexpr std::string_view HUMAN_END = "╡ "_cp437;      // the end piece pulled one column back
constexpr std::string_view COMPUTER_END = " ╞"_cp437;

// The copy of the corner stone sinks from row 2 to row 5 beside the one that stays on row 1.
void descendCorner(Devices& devices, std::string_view stone, int corner) {
  TextScreen& screen = devices.screen;
  for (int row = 2; row <= 5; ++row) {
    screen.outTextAt(row, corner, stone);
    tone(devices, CLICK_HZ, 50);
    pause(devices, 50);
    screen.outTextAt(row, corner, BLANK);
  }
}

// Along the path row to the landing column; returns where the next rope piece goes.
int travelHuman(Devices& devices, std::string_view stone, int stoneColour, int cellColumn) {
  TextScreen& screen = devices.screen;
  int rope = 2;
  for (; rope <= cellColumn - 1; ++rope) {
    screen.setTextColour(stoneColour);
    screen.outTextAt(PATH_ROW, rope, stone);
    tone(devices, CLICK_HZ, 30);
    pause(devices, 20);
    screen.setTextColour(colour_role::ROPE);
    screen.outTextAt(PATH_ROW, rope - 1, HUMAN_ROPE);
  }
  return rope;
}

int travelComputer(Devices& devices, std::string_view stone, int stoneColour, int cellColumn) {
  TextScreen& screen = devices.screen;
  int rope = 79;
  for (; rope >= cellColumn + 6; --rope) {
    screen.setTextColour(stoneColour);
    screen.outTextAt(PATH_ROW, rope - 5, stone);
    screen.setTextColour(colour_role::ROPE);
    screen.outTextAt(PATH_ROW, rope, COMPUTER_ROPE);
    tone(devices, CLICK_HZ, 30);
    pause(devices, 20);
  }
  return rope;
}

// Down through the empty cells with one falling tone, the rope giving one column per cell.
void fall(Devices& devices, std::string_view stone, int stoneColour, int cellColumn, int cellRow, bool human,
          int& rope) {
  TextScreen& screen = devices.screen;
  screen.setTextColour(stoneColour);
  double frequency = FALL_START_HZ;
  for (int y = PATH_ROW; y < cellRow; y += 2, frequency -= FALL_STEP_HZ) {
    screen.outTextAt(y, cellColumn, stone);
    speakerOn(devices, frequency);
    screen.setTextColour(colour_role::ROPE);
    if (human) {
      --rope;
      screen.outTextAt(PATH_ROW, rope, HUMAN_END);
    } else {
      screen.outTextAt(PATH_ROW, rope, COMPUTER_END);
      ++rope;
    }
    pause(devices, 50);
    screen.setTextColour(stoneColour);
    screen.outTextAt(y, cellColumn, BLANK);
  }
}

// The rope back to the screen edge, a click per column; the first click ends the falling tone.
void reelBack(Devices& devices, bool human, int rope) {
  TextScreen& screen = devices.screen;
  if (human) {
    while (rope > 0) {
      screen.outTextAt(PATH_ROW, rope, HUMAN_END);
      --rope;
      tone(devices, CLICK_HZ, 30);
      pause(devices, 20);
    }
  } else {
    while (rope < 80) {
      screen.outTextAt(PATH_ROW, rope, COMPUTER_END);
      ++rope;
      tone(devices, CLICK_HZ, 30);
      pause(devices, 20);
    }
  }
}

}  // namespace

void dropStone(Devices& devices, int column, int row, Piece piece) {
  TextScreen& screen = devices.screen;
  std::string_view stone = stoneGlyph(screen, devices.settings, piece);
  const int stoneColour = screen.getTextColour();
  hideCursor(devices);
  const CellPos cell = layout::boardCell(row, column);
  const int cellColumn = cell.column;
  const int cellRow = cell.row;

  if (devices.settings.fastDisplay) {
    screen.outTextAt(cellRow, cellColumn, stone);
    return;
  }

  const bool human = piece == HUMAN;
  descendCorner(devices, stone, (human ? layout::HUMAN_CORNER : layout::COMPUTER_CORNER).column);
  int rope = human ? travelHuman(devices, stone, stoneColour, cellColumn)
                   : travelComputer(devices, stone, stoneColour, cellColumn);
  fall(devices, stone, stoneColour, cellColumn, cellRow, human, rope);
  screen.setTextColour(stoneColour);
  screen.outTextAt(cellRow, cellColumn, stone);
  screen.setTextColour(colour_role::ROPE);
  reelBack(devices, human, rope);
}

}  // namespace gooibak
