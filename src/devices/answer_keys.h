#pragma once
// The keys each question takes, named once: the game loop asks with them, the mouse's wait
// lets them win over a click, and a page with keys of its own is told them.

#include <string_view>

namespace gooibak {

// Who begins, and another game: yes (j, or y) or no.
inline constexpr std::string_view YES_NO_ANSWERS = "jny";
// The column to throw in, or a command: g and n the sound, q and s the animation, e the end.
inline constexpr std::string_view COLUMN_ANSWERS = "12345678gnqse";

}  // namespace gooibak
