#pragma once
// Games played by the rules alone: the human's columns as given, the computer's answers
// from its real selection. The whole-game tests use this to find key scripts that win,
// lose or draw, and to know the board the screen must show.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rules/board.h"

namespace gooibak::testing {

enum class Outcome { Open, HumanWins, ComputerWins, Draw };

struct RulesGame {
  RulesState rules;
  int turnShown = 0;        // the turn number last shown
  int computerColumn = 0;   // the computer's last column, 0 before its first move
  Outcome outcome = Outcome::Open;
  int winningRun = 0;       // length of the winning run in the reported direction
  int stones = 0;
};

// A new game; "n" lets the computer make the first move. The random state goes on
// from the one given, as it does from game to game.
RulesGame startGame(char firstAnswer, std::uint32_t randomState = 1);

// One pass for the human: the turn is shown; with no column open it is a draw,
// otherwise the human's stone (column must be open) and the computer's answer.
void humanTurn(RulesGame& game, int column);

bool anyColumnOpen(const RulesState& rules);

// Depth-first search for the human's columns, at most maxMoves of them, that bring the
// game from `start` to a state the goal accepts. Columns are tried in `order`.
std::optional<std::vector<int>> findMoves(const RulesGame& start, const std::function<bool(const RulesGame&)>& goal,
                                          int maxMoves, const std::vector<int>& order = {1, 2, 3, 4, 5, 6, 7, 8});

// The human playing the computer's own selection from his side of the board, its random
// state starting at `seed`, until the game ends: the columns chosen.
std::vector<int> mirroredMoves(const RulesGame& start, std::uint32_t seed);

// The first of the seeds 1..maxSeeds whose mirrored game the goal accepts: its columns.
std::optional<std::vector<int>> findMirroredGame(const RulesGame& start,
                                                 const std::function<bool(const RulesGame&)>& goal, int maxSeeds);

// Plays the columns from `start`; a draw at the start of a pass needs no column.
RulesGame play(RulesGame game, const std::vector<int>& columns);

// What the screen says in a game, in order, for a player who answers each question once
// it stands: who begins, the question for each column, the computer's moves, the result
// (once the columns have ended the game). The game played comes back in `end`.
std::vector<std::string> textsOfGame(char first, const std::vector<int>& columns, RulesGame& end);
inline const std::string BEGIN_TEXT = "Wil jij beginnen ?";
inline const std::string COLUMN_TEXT = "in welke kolom wil je gooien ?";
inline const std::string AGAIN_TEXT = "Nog een keer ?";
inline const std::string REFUSED_TEXT = "Dat kan niet!";

}  // namespace gooibak::testing
