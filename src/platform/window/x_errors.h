#pragma once
// What the window does with the errors the X server reports.

namespace gooibak {

// SDL wakes a thread waiting for events by sending an event to the window over a second
// connection of its own. When that crosses the window's end (a signal or a key ending the
// program at that moment), the server answers BadWindow, and Xlib's default handler would
// end the program with status 1 and a message. That one answer is harmless.
bool isHarmlessXError(int requestCode, int errorCode);

// Drops the harmless errors; every other one ends the program as Xlib's own handler does.
// Installed before SDL starts its video, so SDL's own handler passes errors on to it.
void handleXErrors();

// The display gone (the X server ended, the connection broken): Xlib would print its own
// message and end with status 1. Instead the game ends as when a terminal goes away, with
// status 129 and a line in Dutch and one in English. Nothing else can be restored then:
// no X call works any more, and what the window holds goes with the process. Installed
// once SDL has its connection.
void handleDisplayLoss();

}  // namespace gooibak
