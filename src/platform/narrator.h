#pragma once
// For a back end that speaks the screen as well as showing it (the web page's live
// region): what a player who hears the game instead of seeing it is told.

#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/text_display.h"

namespace gooibak {

struct Spoken {
  std::string dutch;    // as the screen shows it
  std::string english;  // empty for a text without a translation
  friend bool operator==(const Spoken&, const Spoken&) = default;
};

// Follows what the screen shows and which questions stand, and tells what has appeared.
class Narrator {
 public:
  virtual ~Narrator() = default;
  // A question begins (its keys, and how the toggles stand), or the one that stood has
  // been answered (no keys).
  virtual void asked(std::string_view keys, Toggles toggles) = 0;
  // The screen now shows this frame: what has appeared since the last one, in order.
  virtual std::vector<Spoken> shown(const Frame& frame) = 0;
  // The board as the last frame showed it, a column a line; none away from the board.
  virtual std::vector<Spoken> board() const = 0;
};

}  // namespace gooibak
