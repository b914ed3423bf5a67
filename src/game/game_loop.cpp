/*
 * Runs games until the player answers 'n' to another one. playGames resets the turn number and the
 * board, asks who begins and draws the screen; playTurns then alternates the human's and the
 * computer's turn until one reports GameOver, by a win, a draw or the human's 'e'. Both turns work
 * on the same RulesState: they place the stone, show it and then test for a win. The closing tune
 * and the question follow each of these endings.
 */
#include "game/game_loop.h"

#include <string>

#include "devices/answer_keys.h"
#include "devices/keyboard.h"
#include "devices/mouse.h"
#include "devices/speaker.h"
#include "rules/computer_move.h"
#include "screen/board_screen.h"
#include "screen/drop.h"
#include "screen/screen_colours.h"
#include "screen/screen_layout.h"
#include "screen/winning_line.h"

namespace gooibak {

namespace {

// How a turn left the game.
enum class TurnOutcome { Placed, GameOver };

void write(TextScreen& screen, int colour, CellPos at, std::string_view text) {
  screen.setTextColour(colour);
  screen.outTextAt(at.row, at.column, text);
}

void showResult(Game& game, std::string_view message) {
  write(game.devices.screen, colour_role::MESSAGE, layout::RESULT, message);
}

// After the mover's stone has landed: on a win the four blink and the message says so.
bool wins(Game& game, Piece mover, std::string_view message) {
  const Direction direction = findWinningDirection(game.rules, mover);
  if (direction == 0) return false;
  showWinningLine(game.devices.screen, game.devices.settings, game.rules, direction);
  showResult(game, message);
  return true;
}

bool anyColumnOpen(const RulesState& rules) {
  for (int column = 1; column <= BOARD_COLUMNS; ++column) {
    if (isColumnOpen(rules, column)) return true;
  }
  return false;
}

// The human's column 1..8, or a command: a letter's code minus '0', above any column.
std::int16_t humanChoice(Game& game) {
  Devices& devices = game.devices;
  devices.screen.setTextPosition(layout::HUMAN_ANSWER.row, layout::HUMAN_ANSWER.column);
  devices.screen.setTextColour(colour_role::PANEL_VALUE);
  if (usesMouse(devices.settings)) {
    std::int16_t column = 0;
    pickColumnWithMouse(devices, column);
    return column;
  }
  return static_cast<std::int16_t>(readKeyFrom(devices, COLUMN_ANSWERS) - '0');
}

void blankMessageRow(TextScreen& screen) {
  // In the colours the choice left: this takes away any refusal.
  const CellPos at = layout::MESSAGE_BLANK;
  screen.outTextAt(at.row, at.column, std::string(layout::MESSAGE_BLANK_WIDTH, ' '));
}

// Asks until a choice ends the turn: only a placed stone or 'e' leaves the loop, while switches,
// refusals and unknown keys go round again. The draw test comes first, since with every column
// closed no choice could place a stone.
TurnOutcome humansTurn(Game& game) {
  Devices& devices = game.devices;
  RulesState& rules = game.rules;
  if (!anyColumnOpen(rules)) {
    showResult(game, "Gelijk spel!!!");
    return TurnOutcome::GameOver;
  }
  for (;;) {
    rules.moveColumn = humanChoice(game);
    blankMessageRow(devices.screen);
    const int choice = rules.moveColumn;
    // Letters stay above the columns after '0' is taken off: 'e' is 101 - 48 = 53, and adding '0'
    // back gives the letter again.
    if (choice > BOARD_COLUMNS) {
      switch (static_cast<char>(choice + '0')) {
        case 'e': return TurnOutcome::GameOver;
        case 'g':
        // 1 - x swaps 0 and 1, which works only while the setting holds one of those two.
        case 'n': devices.settings.soundOff = static_cast<std::int16_t>(1 - devices.settings.soundOff); continue;
        case 'q':
        case 's': devices.settings.fastDisplay = static_cast<std::int16_t>(1 - devices.settings.fastDisplay); continue;
        default: continue;  // no column and no command: ask again
      }
    }
    // Zero and negative choices pass the test above, so they are dropped here and isColumnOpen
    // gets only 1 to BOARD_COLUMNS.
    if (choice < 1) continue;  // nothing the board can take; ask again
    const int column = choice;
    if (!isColumnOpen(rules, column)) {
      write(devices.screen, colour_role::MESSAGE, layout::REFUSAL, "Dat kan niet!\x07");
      continue;
    }
    // The stone goes on the board first: the drop and the win test both read the rules state as it
    // is afterwards.
    placeStone(rules, column, rules.humanPiece);
    dropStone(devices, column, rules.moveRow, rules.humanPiece);
    return wins(game, rules.humanPiece, " Jij wint!!! ") ? TurnOutcome::GameOver : TurnOutcome::Placed;
  }
}

TurnOutcome computersTurn(Game& game) {
  Devices& devices = game.devices;
  RulesState& rules = game.rules;
  const int column = chooseComputerColumn(rules);
  if (column == 0) {
    showResult(game, "Gelijk spel!!!");
    return TurnOutcome::GameOver;
  }
  placeStone(rules, column, rules.computerPiece);
  dropStone(devices, column, rules.moveRow, rules.computerPiece);
  devices.screen.setTextColour(colour_role::PANEL_LABEL);
  // The words stay for the whole game; later moves only replace the digit.
  if (game.state.turnNumber <= 2) {
    // playTurns has already raised turnNumber, so the first pass arrives here with 2 and the next
    // with 3.
    devices.screen.outTextAt(layout::COMPUTER_MOVE.row, layout::COMPUTER_MOVE.column, "Ik neem kolom ");
  }
  const char digit[2] = {static_cast<char>('0' + column), 0};
  write(devices.screen, colour_role::PANEL_VALUE, layout::COMPUTER_MOVE_DIGIT, digit);
  return wins(game, rules.computerPiece, "Ik win !!!") ? TurnOutcome::GameOver : TurnOutcome::Placed;
}

void playTurns(Game& game) {
  TextScreen& screen = game.devices.screen;
  for (;;) {
    write(screen, colour_role::PANEL_VALUE, layout::TURN_NUMBER, std::to_string(game.state.turnNumber));
    ++game.state.turnNumber;
    const bool computerBegins = game.state.firstAnswer == 'n';
    // An 'n' skips the human's turn just once, because the answer is cleared here: the first pass
    // then holds only the computer's move, and the second starts with the human's.
    if (computerBegins) {
      game.state.firstAnswer = 0;
    } else if (humansTurn(game) == TurnOutcome::GameOver) {
      return;
    }
    if (computersTurn(game) == TurnOutcome::GameOver) return;
  }
}

void playClosingTune(Devices& devices) {
  // Three runs of ten tones, from 100 to 1000 in steps of 100. With the sound off tone() returns
  // at once, so the tune then adds no wait.
  for (int scale = 0; scale < 3; ++scale) {
    for (int frequency = 100; frequency <= 1000; frequency += 100) tone(devices, frequency, 55);
  }
}

}  // namespace

void playGames(Game& game) {
  Devices& devices = game.devices;
  TextScreen& screen = devices.screen;
  for (;;) {
    game.state.turnNumber = 1;
    clearBoard(game.rules);
    write(screen, colour_role::QUESTION, layout::WHO_BEGINS, "Wil jij beginnen ? ");
    game.state.firstAnswer = readKeyFrom(devices, YES_NO_ANSWERS);
    drawBoardScreen(screen, devices.settings);
    playTurns(game);
    playClosingTune(devices);
    write(screen, colour_role::QUESTION, layout::ANOTHER_GAME, "Nog een keer ? ");
    if (readKeyFrom(devices, YES_NO_ANSWERS) == 'n') return;
  }
}

}  // namespace gooibak
