#include "game/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace gooibak {
namespace {

// A transport no D-Bus library knows: connecting fails, and nothing is started for it.
constexpr const char* NO_BUS_ADDRESS = "disabled:";

const char* valueOf(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// The user's bus where libdbus looks for it when no address is given: a socket of the
// user's own in the runtime folder.
bool userBusRuns() {
  const char* runtime = valueOf("XDG_RUNTIME_DIR");
  if (runtime == nullptr) return false;
  const std::string socket = std::string(runtime) + "/bus";
  struct stat st {};
  return stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

}  // namespace

void launchNoSessionBus() {
  if (valueOf("DBUS_SESSION_BUS_ADDRESS") != nullptr || userBusRuns()) return;
  setenv("DBUS_SESSION_BUS_ADDRESS", NO_BUS_ADDRESS, 1);
}

}  // namespace gooibak
