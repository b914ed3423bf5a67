#pragma once

#include "devices/settings.h"
#include "platform/text_screen.h"
#include "rules/board.h"

namespace gooibak {

// Redraws the four stones of the winning line through (moveColumn, moveRow) blinking.
void showWinningLine(TextScreen& screen, const Settings& settings, const RulesState& rules, Direction direction);

}  // namespace gooibak
