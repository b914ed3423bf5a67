#pragma once
// Games against the computer, one after another, until the player declines another.

#include <cstdint>

#include "devices/devices.h"
#include "rules/board.h"

namespace gooibak {

struct GameState {
  std::int16_t turnNumber = 0;
  char firstAnswer = 0;  // the answer to who begins, for the first pass only
};

struct Game {
  Devices& devices;
  RulesState& rules;
  GameState state;
};

void playGames(Game& game);

}  // namespace gooibak
