// Preloaded into the program by the console tests only (support/console_seam.h): makes the
// test terminal, a pseudo-terminal, answer the console's own ioctl as a Linux virtual
// console does, and leads a connection to the console's mouse server to the test's fake
// one. The program itself has no switch for either.
//
//   GOOIBAK_TEST_CONSOLE=1          KDGETMODE answers "text mode" on any terminal
//   GOOIBAK_TEST_MOUSE_SERVER=path  the server's socket is at path; unset: none answers
#include <dlfcn.h>
#include <errno.h>
#include <gpm.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

template <typename Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool isServerPath(const sockaddr* address) {
  if (address == nullptr || address->sa_family != AF_UNIX) return false;
  return std::string_view(reinterpret_cast<const sockaddr_un*>(address)->sun_path) == GPM_NODE_CTL;
}

}  // namespace

extern "C" {

int ioctl(int fd, unsigned long request, ...) {
  va_list arguments;
  va_start(arguments, request);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  const char* console = std::getenv("GOOIBAK_TEST_CONSOLE");
  if (request == KDGETMODE && console != nullptr && std::string_view(console) == "1" && isatty(fd) == 1) {
    *static_cast<int*>(argument) = KD_TEXT;
    return 0;
  }
  static const auto next = real<int (*)(int, unsigned long, ...)>("ioctl");
  return next(fd, request, argument);
}

int connect(int fd, const sockaddr* address, socklen_t length) {
  static const auto next = real<int (*)(int, const sockaddr*, socklen_t)>("connect");
  if (!isServerPath(address)) return next(fd, address, length);
  const char* path = std::getenv("GOOIBAK_TEST_MOUSE_SERVER");
  sockaddr_un fake{};
  fake.sun_family = AF_UNIX;
  if (path == nullptr || std::strlen(path) >= sizeof fake.sun_path) {
    errno = ENOENT;
    return -1;
  }
  std::strcpy(fake.sun_path, path);
  return next(fd, reinterpret_cast<const sockaddr*>(&fake), sizeof fake);
}

// The server's library opens a connection only where it finds the console's device; a
// test machine may have none.
int stat(const char* path, struct stat* found) {
  static const auto next = real<int (*)(const char*, struct stat*)>("stat");
  const int result = next(path, found);
  if (result != 0 && std::getenv("GOOIBAK_TEST_MOUSE_SERVER") != nullptr && std::string_view(path) == "/dev/tty0") {
    *found = {};
    found->st_mode = S_IFCHR | 0600;
    return 0;
  }
  return result;
}

}  // extern "C"
