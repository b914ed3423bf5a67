#pragma once
// The game's texts for a player who hears the screen instead of seeing it: what appears
// (the question that stands, the computer's move, the results and refusals), each in the
// Dutch of the screen with an English translation, and the board read out on request.
// Read from the text screen alone, as a sighted player reads it: the game is not asked.

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

namespace gooibak {

struct Spoken {
  std::string dutch;    // as the screen shows it
  std::string english;  // empty for a text the reader does not know
  friend bool operator==(const Spoken&, const Spoken&) = default;
};

class ScreenReader {
 public:
  // A question begins (its keys), or the one that stood has been answered (none).
  void asked(std::string_view keys);
  // The screen now shows this frame: what has appeared since the last one, in order.
  std::vector<Spoken> shown(const Frame& frame);
  // The board's columns as the last frame showed them, bottom stone first.
  std::vector<Spoken> board() const;

 private:
  CellGrid grid_;
  bool questionPending_ = false;
  std::string message_;       // the message row as last heard or seen
  std::string computerMove_;  // the computer's announcement as last seen
  int computerStones_ = 0;
  bool computerMoved_ = false;  // a computer stone has come since its announcement was heard
};

}  // namespace gooibak
