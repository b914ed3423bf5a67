#pragma once
// The keys that answer the game's questions, as readKeyFrom takes them.

#include <string_view>

namespace gooibak {

// Who begins, and another game: yes (j or y) or no.
inline constexpr std::string_view YES_NO_ANSWERS = "jny";
// The player's turn: a column, or a toggle (the sound: g or n; the fast display: s or q),
// or the end of the game (e).
inline constexpr std::string_view COLUMN_ANSWERS = "12345678gnqse";

}  // namespace gooibak
