#pragma once
// The page's side of the web back end: functions of the JavaScript library that the web
// build links (web/page_library.js). Times are milliseconds of the page's clock
// (performance.now), audio times seconds of the audio clock. Texts are UTF-8.

#include <cstdint>

extern "C" {

// The screen: two pictures of 720 x 400 RGBA, one per blink phase. The page shows the one
// for the phase at hand and, when they differ, swaps them at every switch of the phase;
// `blinkOff` is the picture only while they do.
// `changed` holds `changedCount` blocks of cells (row, column, rows, columns, 1-based)
// where the pictures differ from the last ones shown, `blinking` those where the two
// phases differ; the page puts only those into its canvas.
void gooibak_page_show(const std::uint8_t* blinkOn, const std::uint8_t* blinkOff, int differ, const int* changed,
                       int changedCount, const int* blinking, int blinkingCount);
// Whether the mouse pointer is drawn: not on a page whose only pointer is touch until a
// mouse has moved on it.
int gooibak_page_pointer_shown();
// The program has given the screen back: the page stops showing it.
void gooibak_page_close_screen();

// The question whose keys are these: one the page has buttons of its own for ("yesNo",
// "column"), which it shows when it is asked.
void gooibak_page_name_question(const char* name, const char* keys);
// The keys the game takes now (a question stands), or none: the page offers only these,
// its toggle keys pressed while their setting is on (the sound, the fast display).
void gooibak_page_question(const char* keys, int soundOn, int fastDisplay);
// A text the screen has just shown, for a screen reader: as shown, and in English (or "").
void gooibak_page_say(const char* dutch, const char* english);
// The board read out, a line a column: Dutch, a tab, English.
void gooibak_page_board(const char* lines);

// Yields to the browser until input has arrived or the deadline (negative: none) has
// passed. The game goes on from here when it returns.
void gooibak_page_wait(double deadline);
// The oldest input not yet taken: 0 when there is none, else its kind (1 key, 2 pointer)
// with the fields filled: key code, or row, column, pressed, released.
int gooibak_page_next_input(int* fields);

// The sample rate of the page's audio, 0 while it has not been started by a gesture.
double gooibak_page_audio_rate();
double gooibak_page_audio_time();
// From the audio time `at` on: a square wave of `hertz` at `level`, or silence for 0 Hz.
void gooibak_page_audio_set(double hertz, double level, double at);

// The program has ended with this status: the page says so and offers another game.
void gooibak_page_ended(int status);
}
