/*
 * Plays games on an eight-column board until the player answers 'n'. playGames resets the turn
 * number and the board, asks who begins, and lets playTurns alternate humansTurn and computersTurn
 * until one of them reports GameOver through a win, a draw or 'e'. Both turns choose a column,
 * place the stone in the shared RulesState, pass it to dropStone and let wins look for a line. The
 * closing tune and the question about another game follow.
 */
#include "game/game_loop.h"

#include <string>

#include "devices/keyboard.h"
#include "devices/mouse.h"
#include "devices/speaker.h"
#include "rules/computer_move.h"
#include "screen/board_screen.h"
#include "screen/drop.h"
#include "screen/screen_colours.h"
#include "screen/winning_line.h"

namespace gooibak {

namespace {

constexpr int MESSAGE_ROW = 25;

// How a turn left the game.
enum class TurnOutcome { Placed, GameOver };

void write(TextScreen& screen, int colour, int row, int column, std::string_view text) {
  screen.setTextColour(colour);
  screen.outTextAt(row, column, text);
}

void showResult(Game& game, std::string_view message) {
  write(game.devices.screen, colour_role::MESSAGE, MESSAGE_ROW, 25, message);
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
  for (int column = 1; column <= 8; ++column) {
    if (isColumnOpen(rules, column)) return true;
  }
  return false;
}

// The human's column 1..8, or a letter's code minus '0' (above 8).
std::int16_t humanChoice(Game& game) {
  Devices& devices = game.devices;
  // Both ways of choosing echo at the current text position, so the position and colour are set
  // before either runs.
  devices.screen.setTextPosition(21, 75);
  devices.screen.setTextColour(colour_role::PANEL_VALUE);
  if (devices.settings.noMouse == 0) {
    std::int16_t column = 0;
    pickColumnWithMouse(devices, column);
    return column;
  }
  return static_cast<std::int16_t>(readKeyFrom(devices, "12345678gnqse") - '0');
}

void blankMessageRow(TextScreen& screen) {
  // Columns 16..33, in the colours the choice left: this takes away any refusal.
  screen.outTextAt(MESSAGE_ROW, 16, std::string(18, ' '));
}

TurnOutcome humansTurn(Game& game) {
  Devices& devices = game.devices;
  RulesState& rules = game.rules;
  // On a full board the loop below would refuse every column and only 'e' could end it, so the
  // draw is settled first.
  if (!anyColumnOpen(rules)) {
    showResult(game, "Gelijk spel!!!");
    return TurnOutcome::GameOver;
  }
  for (;;) {
    rules.moveColumn = humanChoice(game);
    blankMessageRow(devices.screen);
    const int column = rules.moveColumn;
    if (column > 8) {
      // Adding '0' back restores the letter: 'g' arrives as 103 - 48 = 55 and becomes 103 again.
      switch (static_cast<char>(column + '0')) {
        case 'e': return TurnOutcome::GameOver;
        case 'g':
        // The subtraction flips the switch between 0 and 1. The continue belongs to the for loop,
        // so the human still owes a move.
        case 'n': devices.settings.soundOff = static_cast<std::int16_t>(1 - devices.settings.soundOff); continue;
        case 'q':
        case 's': devices.settings.fastDisplay = static_cast<std::int16_t>(1 - devices.settings.fastDisplay); continue;
        default: continue;  // no column and no command: ask again
      }
    }
    if (column < 1) continue;  // nothing the board can take; ask again
    if (!isColumnOpen(rules, column)) {
      // The 13 characters before the bell take columns 20..32, inside the 16..33 that
      // blankMessageRow clears after the next choice.
      write(devices.screen, colour_role::MESSAGE, MESSAGE_ROW, 20, "Dat kan niet!\x07");
      continue;
    }
    placeStone(rules, column, rules.humanPiece);
    dropStone(devices, column, rules.moveRow, rules.humanPiece);
    return wins(game, rules.humanPiece, " Jij wint!!! ") ? TurnOutcome::GameOver : TurnOutcome::Placed;
  }
}

TurnOutcome computersTurn(Game& game) {
  Devices& devices = game.devices;
  RulesState& rules = game.rules;
  const int column = chooseComputerColumn(rules);
  // A column of 0 means there is no move to make, and the game ends as a draw.
  if (column == 0) {
    showResult(game, "Gelijk spel!!!");
    return TurnOutcome::GameOver;
  }
  placeStone(rules, column, rules.computerPiece);
  dropStone(devices, column, rules.moveRow, rules.computerPiece);
  devices.screen.setTextColour(colour_role::PANEL_LABEL);
  // The words stay for the whole game; later moves only replace the digit.
  if (game.state.turnNumber <= 2) {
    devices.screen.outTextAt(18, 59, "Ik neem kolom ");
  }
  const char digit[2] = {static_cast<char>('0' + column), 0};
  // The words written from column 59 are 14 characters long, so the digit belongs directly after
  // them, at 73.
  write(devices.screen, colour_role::PANEL_VALUE, 18, 73, digit);
  return wins(game, rules.computerPiece, "Ik win !!!") ? TurnOutcome::GameOver : TurnOutcome::Placed;
}

void playTurns(Game& game) {
  TextScreen& screen = game.devices.screen;
  for (;;) {
    write(screen, colour_role::PANEL_VALUE, 12, 66, std::to_string(game.state.turnNumber));
    // Raised before the moves, so computersTurn sees 2 in the first pass; its test for at most 2
    // depends on this to write the words once.
    ++game.state.turnNumber;
    const bool computerBegins = game.state.firstAnswer == 'n';
    if (computerBegins) {
      // Clearing the answer limits the skipped human move to the first pass; from then on the
      // human moves first in each pass.
      game.state.firstAnswer = 0;
    } else if (humansTurn(game) == TurnOutcome::GameOver) {
      return;
    }
    if (computersTurn(game) == TurnOutcome::GameOver) return;
  }
}

// Three rising runs of ten tones, 100 to 1000. With sound off, tone returns before its pause, so
// the tune then takes no time.
void playClosingTune(Devices& devices) {
  for (int scale = 0; scale < 3; ++scale) {
    for (int frequency = 100; frequency <= 1000; frequency += 100) tone(devices, frequency, 55);
  }
}

}  // namespace

void playGames(Game& game) {
  Devices& devices = game.devices;
  TextScreen& screen = devices.screen;
  for (;;) {
    // The settings are not reset here: sound or display switched during one game stays that way in
    // the next.
    game.state.turnNumber = 1;
    clearBoard(game.rules);
    write(screen, colour_role::QUESTION, MESSAGE_ROW, 25, "Wil jij beginnen ? ");
    // Only 'n' is tested later, so 'j' and 'y' both let the human begin.
    game.state.firstAnswer = readKeyFrom(devices, "jny");
    drawBoardScreen(screen, devices.settings);
    playTurns(game);
    playClosingTune(devices);
    write(screen, colour_role::QUESTION, 6, 23, "Nog een keer ? ");
    if (readKeyFrom(devices, "jny") == 'n') return;
  }
}

}  // namespace gooibak
