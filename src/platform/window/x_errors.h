#pragma once
// What the window does with the errors the X server reports, and with the display gone.
// Both say why on the program's standard error, which reaches it whoever holds it
// dropping (the sound while its driver starts), in Dutch and in English.

#include <memory>

namespace gooibak {

class HostStderr;

// What an error the X server reports means to the game.
enum class XErrorMeaning {
  // SDL wakes a thread waiting for events by sending an event to the window over a second
  // connection of its own. When that crosses the window's end (a signal or a key ending
  // the program at that moment), the server answers BadWindow. That one answer is harmless.
  Harmless,
  // The game's own window gone from under it: destroyed from outside, as `xdotool
  // windowclose` does where no window manager runs. The game ends as when it is closed.
  WindowGone,
  // Anything else: said, with the request that failed, and the program ends at once, as
  // Xlib's own handler would end it.
  Fatal,
};

// `window`: the game's window, 0 while there is none.
XErrorMeaning meaningOfXError(int requestCode, int errorCode, unsigned long resource, unsigned long window);

// Installed before SDL starts its video, so SDL's own handler passes errors on to it.
void handleXErrors(std::shared_ptr<HostStderr> hostStderr);
// Once SDL's video has stopped, no error can come any more: the handlers let go of the
// program's standard error (they stay installed, saying nothing).
void stopSayingXErrors();

// The display gone (the X server ended, the connection broken): Xlib would print its own
// message and end with status 1. Instead the game ends as when a terminal goes away, with
// status 129. Nothing else can be restored then: no X call works any more, and what the
// window holds goes with the process. Installed once SDL has its connection.
void handleDisplayLoss();

// The game's window, once it is made, and no longer once the game itself has ended it and
// SDL's video; a window that has gone from under the game stays watched, so that ending it
// fails quietly too.
void watchWindow(unsigned long window);
void forgetWindow();
// Whether the watched window has gone from under the game (and that has been said).
bool watchedWindowGone();

}  // namespace gooibak
