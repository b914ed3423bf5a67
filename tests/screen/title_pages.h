/*
 * Builds two constant pictures of the full text screen, for tests to compare with the grid the
 * program has drawn. Each picture consists of text rows, a map of foreground colours and a map of
 * background colours, the colours written as hexadecimal digits. Text row n belongs with
 * foreground row n, so a row added to or taken from one list must be matched in the other.
 */
#pragma once
// The title page and the rules page as the player sees them on a colour screen (blue
// background), shared by the screen tests and the end-to-end test.

#include "support/screen_picture.h"

namespace gooibak::testing {

// The picture is a static local of an inline function: it is built on the first call, the test
// files that include this header share the one object, and the returned reference stays valid
// after the call.
inline const ScreenPicture& titlePagePicture() {
  // A foreground row of one digit colours the entire text row: e is 14 and covers the large
  // letters and V2.1. The two credit rows switch to d (13) where their text begins, and the
  // closing e returns to the page's colour. Line up digits with screen cells, not bytes: a block
  // character takes several bytes in UTF-8 but one cell.
  static const ScreenPicture picture{
      {
          "",
          "",
          "",
          "            ██████  ██████",
          "            ██┌───┘ ██┌─██│",
          "            ██│███  ██│ ██│",
          "            ██│ ██│ ██│ ██│",
          "            ██████│ ██████│",
          "             ─────┘  ─────┘",
          "                     ██████  ██",
          "                     ██┌─██│ ██│",
          "                     ██│ ██│ ██│",
          "                     ██│ ██│ ██│",
          "                     ██████│ ██│",
          "                      ─────┘  ─┘",
          "                             █████   ██████  ██  ██ V2.1",
          "                             ██──██  ██──██│ ██│██┌┘",
          "                             █████─┘ ██████│ ████─┘",
          "                             ██──██  ██┌─██│ ██│██",
          "                             █████┌┘ ██│ ██│ ██│ ██",
          "                              ────┘   ─┘  ─┘  ─┘  ─┘",
          "",
          "                   Geschreven door het GOOIBAK-team, 1991",
          "              Schermontwerp: de tekenaars van het GOOIBAK-team",
          ""
      },
      {
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "e",
          "eeeeeeeeeeeeeeeeeeedddddddddddddddddddddddddddddddddddddde",
          "eeeeeeeeeeeeeedddddddddddddddddddddddddddddddddddddddddddddddde",
          "e",
      },
      {"1"}};
  return picture;
}

// Left on the screen for the first question.
inline const ScreenPicture& rulesPagePicture() {
  // The frame stands after eight spaces, so its rows have eight digits d before the c (12) of the
  // border. Inside it the large letters change from e to d partway. The rules text starts one cell
  // further right, also in c, which agrees with the text colour 12 that the title test expects
  // afterwards.
  static const ScreenPicture picture{

      {
          "",
          "",
          "",
          "        ╔═════════════════════════════════════════════════════════════╗",
          "        ║              █▀▀▀ █▀▀█ █▀▀█ █   █▀▀▄ ▄▀▀▄ █ ▄▀              ║",
          "        ║              █ ▀█ █  █ █  █ █   █▀▀▄ █▄▄█ █▀▄               ║",
          "        ║              █▄▄█ █▄▄█ █▄▄█ █   █▄▄▀ █  █ █ ▀▄              ║",
          "        ╚═════════════════════════════════════════════════════════════╝",
          "",
          "         Dit spel wordt gespeeld tussen een speler en de computer.",
          "         Ieder moet op zijn beurt een steen in een kolom werpen.",
          "         Heeft één van de spelers vier van zijn stenen op een rij",
          "         (hetzij horizontaal, vertikaal of diagonaal) dan heeft deze",
          "         gewonnen....",
          "",
          "",
          "",
          "",
          "",
          "",
          "",
          "",
          "",
          "",
          ""
      },
      {
          "d",
          "d",
          "d",
          "ddddddddcccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccd",
          "ddddddddcdeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeddddddddddddddcd",
          "ddddddddcdeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeedddddddddddddddcd",
          "ddddddddcdeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeddddddddddddddcd",
          "ddddddddcccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccd",
          "d",
          "dddddddddcccccccccccccccccccccccccccccccccccccccccccccccccccccccccd",
          "dddddddddcccccccccccccccccccccccccccccccccccccccccccccccccccccccd",
          "dddddddddccccccccccccccccccccccccccccccccccccccccccccccccccccccccd",
          "dddddddddcccccccccccccccccccccccccccccccccccccccccccccccccccccccccccd",
          "dddddddddccccccccccccd",
          "d",
          "d",
          "d",
          "d",
          "d",
          "d",
          "d",
          "d",
          "d",
          "d",
          "d",
      },
      {"1"}};
  return picture;
}

}  // namespace gooibak::testing
