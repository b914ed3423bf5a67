#include "screen/drop.h"

#include <string>

#include "devices/delay.h"
#include "devices/keyboard.h"
#include "devices/speaker.h"
#include "platform/cp437.h"
#include "screen/board_screen.h"

namespace gooibak {

namespace {

constexpr int PATH_ROW = 6;         // the free row between the banner and the board
constexpr int ROPE_COLOUR = 15;     // white
constexpr int HUMAN_CORNER = 2;     // first column of the human's corner stone
constexpr int COMPUTER_CORNER = 74; // first column of the computer's corner stone
constexpr double CLICK_HZ = 80.0;
constexpr double FALL_START_HZ = 1000.0;
constexpr double FALL_STEP_HZ = 100.0;

struct DropTexts {
  std::string blank = cp437("     ");
  std::string humanRope = cp437("═╡");     // rope with its end piece, left of the stone
  std::string computerRope = cp437("╞═");  // end piece with its rope, right of the stone
  std::string humanEnd = cp437("╡ ");      // the end piece pulled one column back
  std::string computerEnd = cp437(" ╞");
};

const DropTexts& texts() {
  static const DropTexts converted;
  return converted;
}

// The copy of the corner stone sinks from row 2 to row 5 beside the one that stays on row 1.
void descendCorner(Devices& devices, const std::string& stone, int corner) {
  TextScreen& screen = devices.screen;
  for (int row = 2; row <= 5; ++row) {
    screen.outTextAt(row, corner, stone);
    tone(devices, CLICK_HZ, 50);
    pause(devices, 50);
    screen.outTextAt(row, corner, texts().blank);
  }
}

// Along the path row to the landing column; returns where the next rope piece goes.
int travelHuman(Devices& devices, const std::string& stone, int stoneColour, int cellColumn) {
  TextScreen& screen = devices.screen;
  int rope = 2;
  for (; rope <= cellColumn - 1; ++rope) {
    screen.setTextColour(stoneColour);
    screen.outTextAt(PATH_ROW, rope, stone);
    tone(devices, CLICK_HZ, 30);
    pause(devices, 20);
    screen.setTextColour(ROPE_COLOUR);
    screen.outTextAt(PATH_ROW, rope - 1, texts().humanRope);
  }
  return rope;
}

int travelComputer(Devices& devices, const std::string& stone, int stoneColour, int cellColumn) {
  TextScreen& screen = devices.screen;
  int rope = 79;
  for (; rope >= cellColumn + 6; --rope) {
    screen.setTextColour(stoneColour);
    screen.outTextAt(PATH_ROW, rope - 5, stone);
    screen.setTextColour(ROPE_COLOUR);
    screen.outTextAt(PATH_ROW, rope, texts().computerRope);
    tone(devices, CLICK_HZ, 30);
    pause(devices, 20);
  }
  return rope;
}

// Down through the empty cells with one falling tone, the rope giving one column per cell.
void fall(Devices& devices, const std::string& stone, int stoneColour, int cellColumn, int cellRow, bool human,
          int& rope) {
  TextScreen& screen = devices.screen;
  screen.setTextColour(stoneColour);
  double frequency = FALL_START_HZ;
  for (int y = PATH_ROW; y < cellRow; y += 2, frequency -= FALL_STEP_HZ) {
    screen.outTextAt(y, cellColumn, stone);
    speakerOn(devices, frequency);
    screen.setTextColour(ROPE_COLOUR);
    if (human) {
      --rope;
      screen.outTextAt(PATH_ROW, rope, texts().humanEnd);
    } else {
      screen.outTextAt(PATH_ROW, rope, texts().computerEnd);
      ++rope;
    }
    pause(devices, 50);
    screen.setTextColour(stoneColour);
    screen.outTextAt(y, cellColumn, texts().blank);
  }
}

// The rope back to the screen edge, a click per column; the first click ends the falling tone.
void reelBack(Devices& devices, bool human, int rope) {
  TextScreen& screen = devices.screen;
  if (human) {
    while (rope > 0) {
      screen.outTextAt(PATH_ROW, rope, texts().humanEnd);
      --rope;
      tone(devices, CLICK_HZ, 30);
      pause(devices, 20);
    }
  } else {
    while (rope < 80) {
      screen.outTextAt(PATH_ROW, rope, texts().computerEnd);
      ++rope;
      tone(devices, CLICK_HZ, 30);
      pause(devices, 20);
    }
  }
}

}  // namespace

void dropStone(Devices& devices, int column, int row, Piece piece) {
  TextScreen& screen = devices.screen;
  const std::string& stone = stoneGlyph(screen, devices.settings, piece);
  const int stoneColour = screen.getTextColour();
  hideCursor(devices);
  const int cellColumn = cellTextColumn(column);
  const int cellRow = cellTextRow(row);

  if (devices.settings.fastDisplay) {
    screen.outTextAt(cellRow, cellColumn, stone);
    return;
  }

  const bool human = piece == 1;
  descendCorner(devices, stone, human ? HUMAN_CORNER : COMPUTER_CORNER);
  int rope = human ? travelHuman(devices, stone, stoneColour, cellColumn)
                   : travelComputer(devices, stone, stoneColour, cellColumn);
  fall(devices, stone, stoneColour, cellColumn, cellRow, human, rope);
  screen.setTextColour(stoneColour);
  screen.outTextAt(cellRow, cellColumn, stone);
  screen.setTextColour(ROPE_COLOUR);
  reelBack(devices, human, rope);
}

}  // namespace gooibak
