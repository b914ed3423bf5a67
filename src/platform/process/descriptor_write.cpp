/*
 * Moves bytes between descriptors with bare read and write calls, retrying whenever a signal
 * interrupts one.
 */
#include "platform/process/descriptor_write.h"

#include <unistd.h>

#include <cerrno>

namespace gooibak {

void writeAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // A write may take only part of the data, so go on from the first unwritten byte.
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

void copyAvailable(int from, int to) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // empty, or closed
    writeAll(to, buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace gooibak
