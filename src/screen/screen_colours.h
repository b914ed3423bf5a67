#pragma once
// The colour of every part of the screens, by its role.

#include "platform/text/text_colour.h"

namespace gooibak::colour_role {

// Behind everything: blue on a colour screen, black on a monochrome one.
inline constexpr int COLOUR_BACKGROUND = colour::BLUE;
inline constexpr int MONO_BACKGROUND = colour::BLACK;

// The title page and the framed small title that heads the other screens.
inline constexpr int TITLE = colour::YELLOW;
inline constexpr int CREDITS = colour::LIGHT_MAGENTA;
inline constexpr int RULES_TEXT = colour::LIGHT_RED;
inline constexpr int BANNER_FRAME = colour::LIGHT_RED;

// The board screen.
inline constexpr int BOARD = colour::LIGHT_GREEN;
inline constexpr int PANEL_LABEL = colour::LIGHT_GREY;  // column numbers, labels, questions of the panel
inline constexpr int PANEL_VALUE = colour::LIGHT_CYAN;  // turn number and the columns chosen
inline constexpr int HUMAN_STONE = colour::LIGHT_RED;
inline constexpr int COMPUTER_STONE = colour::LIGHT_CYAN;
inline constexpr int MONO_STONE = colour::WHITE;  // both sides without colour; the pattern tells them apart
inline constexpr int ROPE = colour::WHITE;

// Results and refusals on the message row, and the questions between games.
inline constexpr int MESSAGE = colour::LIGHT_RED + colour::BLINK;
inline constexpr int QUESTION = colour::WHITE;

}  // namespace gooibak::colour_role
