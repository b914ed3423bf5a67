#pragma once
// The program's exit statuses, each named once.

#include <signal.h>

namespace gooibak::exit_status {

// The games played to the end, or the help asked for.
inline constexpr int DONE = 0;
// An option letter the program does not know (after the usage text); also the end an X
// protocol error brings, as Xlib's own handler ends the process.
inline constexpr int BAD_OPTION = 1;
inline constexpr int X_PROTOCOL_ERROR = 1;
// No display to play on (the reason said on standard error), or the system refused what
// the game needs (memory, a thread, descriptors, stack).
inline constexpr int CANNOT_PLAY = 2;

// The end a signal brings, as a shell reports it.
constexpr int signalled(int sig) { return 128 + sig; }
// The terminal or the window gone, or the input ended: as though hung up.
inline constexpr int HANG_UP = signalled(SIGHUP);

}  // namespace gooibak::exit_status
