/*
 * Plays games on plain rule state, with no screen or input, and looks for column lists that lead
 * to a wanted state. Each pass goes through humanTurn, which places the human's stone and, unless
 * that wins, lets computerTurn answer. The random state travels inside RulesState, so a copied
 * game continues independently of its source. The searches rely on that: they try moves on copies
 * and hand back only the columns.
 */
#include "support/game_search.h"

#include "rules/computer_move.h"

namespace gooibak::testing {

namespace {

void computerTurn(RulesGame& game) {
  RulesState& rules = game.rules;
  const int column = chooseComputerColumn(rules);
  // A column of 0 means no move was possible; the game ends as a draw with the stone count
  // unchanged.
  if (column == 0) {
    game.outcome = Outcome::Draw;
    return;
  }
  placeStone(rules, column, rules.computerPiece);
  ++game.stones;
  game.computerColumn = column;
  if (const Direction d = findWinningDirection(rules, rules.computerPiece); d != 0) {
    game.outcome = Outcome::ComputerWins;
    game.winningRun = rules.runLength[d];
  }
}

bool search(const RulesGame& game, const std::function<bool(const RulesGame&)>& goal, int movesLeft,
            const std::vector<int>& order, std::vector<int>& path) {
  // The goal is asked before the stop conditions, so it can accept a finished game or one with no
  // moves left.
  if (goal(game)) return true;
  if (game.outcome != Outcome::Open || movesLeft == 0) return false;
  if (!anyColumnOpen(game.rules)) {
    RulesGame next = game;
    // With the board full, humanTurn records the draw before it looks at the column, so 0 is never
    // placed and nothing joins the path.
    humanTurn(next, 0);
    return goal(next);
  }
  for (const int column : order) {
    if (!isColumnOpen(game.rules, column)) continue;
    RulesGame next = game;
    humanTurn(next, column);
    path.push_back(column);
    if (search(next, goal, movesLeft - 1, order, path)) return true;
    // Undoes the push, so on failure path is as the caller left it; on success it holds the whole
    // line of columns.
    path.pop_back();
  }
  return false;
}

}  // namespace

bool anyColumnOpen(const RulesState& rules) {
  for (int column = 1; column <= 8; ++column) {
    if (isColumnOpen(rules, column)) return true;
  }
  return false;
}

RulesGame startGame(char firstAnswer, std::uint32_t randomState) {
  RulesGame game;
  game.rules.humanPiece = HUMAN;
  game.rules.computerPiece = COMPUTER;
  game.rules.randomState = randomState;
  clearBoard(game.rules);
  if (firstAnswer == 'n') {
    // The opening move counts as turn 1, so the human's first pass then shows turn 2.
    game.turnShown = 1;
    computerTurn(game);
  }
  return game;
}

void humanTurn(RulesGame& game, int column) {
  ++game.turnShown;
  RulesState& rules = game.rules;
  if (!anyColumnOpen(rules)) {
    game.outcome = Outcome::Draw;
    return;
  }
  placeStone(rules, column, rules.humanPiece);
  ++game.stones;
  if (const Direction d = findWinningDirection(rules, rules.humanPiece); d != 0) {
    game.outcome = Outcome::HumanWins;
    game.winningRun = rules.runLength[d];
    return;
  }
  computerTurn(game);
}

std::optional<std::vector<int>> findMoves(const RulesGame& start, const std::function<bool(const RulesGame&)>& goal,
                                          int maxMoves, const std::vector<int>& order) {
  std::vector<int> path;
  if (search(start, goal, maxMoves, order, path)) return path;
  return std::nullopt;
}

std::vector<int> mirroredMoves(const RulesGame& start, std::uint32_t seed) {
  RulesGame game = start;
  RulesState mirror;
  mirror.randomState = seed;
  std::vector<int> moves;
  while (game.outcome == Outcome::Open && anyColumnOpen(game.rules)) {
    // The same board with the sides swapped: the selection then plays for the human.
    const std::uint32_t randomState = mirror.randomState;
    // The copy overwrites the mirror's random state with the game's, so it is saved before and put
    // back after. Without that, the seed would be lost on the first move.
    mirror = game.rules;
    mirror.humanPiece = game.rules.computerPiece;
    mirror.computerPiece = game.rules.humanPiece;
    mirror.randomState = randomState;
    const int column = chooseComputerColumn(mirror);
    moves.push_back(column);
    humanTurn(game, column);
  }
  return moves;
}

std::optional<std::vector<int>> findMirroredGame(const RulesGame& start,
                                                 const std::function<bool(const RulesGame&)>& goal, int maxSeeds) {
  for (int seed = 1; seed <= maxSeeds; ++seed) {
    const std::vector<int> moves = mirroredMoves(start, static_cast<std::uint32_t>(seed));
    // The columns are replayed because mirroredMoves can stop on a full board with the outcome
    // still open; play adds the pass that turns it into a draw.
    if (goal(play(start, moves))) return moves;
  }
  return std::nullopt;
}

RulesGame play(RulesGame game, const std::vector<int>& columns) {
  for (const int column : columns) {
    if (game.outcome != Outcome::Open) break;
    humanTurn(game, column);
  }
  // When the computer fills the last cell, no one has reported the draw yet; this extra pass does
  // so and raises turnShown once more.
  if (game.outcome == Outcome::Open && !anyColumnOpen(game.rules)) humanTurn(game, 0);
  return game;
}

std::vector<std::string> textsOfGame(char first, const std::vector<int>& columns, RulesGame& end) {
  const auto took = [](int column) { return "Ik neem kolom " + std::to_string(column); };
  std::vector<std::string> texts{BEGIN_TEXT};
  end = startGame(first);
  RulesGame& g = end;
  if (first == 'n') texts.push_back(took(g.computerColumn));
  for (const int column : columns) {
    texts.push_back(COLUMN_TEXT);
    const int before = g.stones;
    humanTurn(g, column);
    // Two more stones mean the computer answered. After a winning human stone the count rises by
    // one, and no computer move is announced.
    if (g.stones == before + 2) texts.push_back(took(g.computerColumn));
    if (g.outcome != Outcome::Open) break;
  }
  if (g.outcome == Outcome::Open && !anyColumnOpen(g.rules)) g.outcome = Outcome::Draw;
  if (g.outcome == Outcome::HumanWins) texts.push_back("Jij wint!!!");
  if (g.outcome == Outcome::ComputerWins) texts.push_back("Ik win !!!");
  if (g.outcome == Outcome::Draw) texts.push_back("Gelijk spel!!!");
  return texts;
}

}  // namespace gooibak::testing
