#pragma once
// The game's texts for a player who hears the screen instead of seeing it: what appears
// (the question that stands, the computer's move, the results and refusals), each in the
// Dutch of the screen with an English translation, and the board read out on request.
// Read from the text screen alone, as a sighted player reads it: the game is not asked.
// The toggles' states, which the screen does not show, come with the questions: a toggle
// is said as its new state, in place of the question it asks again.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/narrator.h"
#include "platform/text/cell_grid.h"

namespace gooibak {

class ScreenReader final : public Narrator {
 public:
  void asked(std::string_view keys, Toggles toggles) override;
  std::vector<Spoken> shown(const Frame& frame) override;
  // The board's columns as the last frame showed them, bottom stone first.
  std::vector<Spoken> board() const override;

 private:
  CellGrid grid_;
  bool questionPending_ = false;
  std::optional<Toggles> toggles_;  // as the last question found them
  std::vector<Spoken> toggled_;      // what changed since that question, said in its place
  std::string message_;       // the message row as last heard or seen
  std::string computerMove_;  // the computer's announcement as last seen
  int computerStones_ = 0;
  bool computerMoved_ = false;  // a computer stone has come since its announcement was heard
};

}  // namespace gooibak
