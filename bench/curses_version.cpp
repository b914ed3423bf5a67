// The yardstick of bench/footprint: a program as small as a curses program gets, linked
// with ncursesw as the game is, that prints its library's version and ends.
#include <curses.h>

#include <cstdio>

int main() {
  std::printf("%s\n", curses_version());
  return 0;
}
