#pragma once
// The user's session bus, which SDL asks for whenever it starts a part (for input methods
// and the screen saver).

namespace gooibak {

// Where no session bus can be found (DBUS_SESSION_BUS_ADDRESS unset, no user bus in
// XDG_RUNTIME_DIR: under su, ssh or Xvfb), libdbus would start one through dbus-launch on
// the X display: a dbus-daemon that outlives the game for as long as the display lives,
// and a file under ~/.dbus/session-bus/. The game needs no bus, so its own process is
// then given an address no D-Bus library connects to, and asking for the bus fails at
// once. Call before any thread starts.
void launchNoSessionBus();

}  // namespace gooibak
