#pragma once
// Writing to descriptors as a signal handler may: no allocation, no lock.

#include <cstddef>

namespace gooibak {

// Writes it all, but for a descriptor that takes nothing more (closed, full, gone).
void writeAll(int fd, const char* data, std::size_t length);

// Writes what `from` holds now to `to`; `from` must not wait (a non-blocking pipe).
void copyAvailable(int from, int to);

}  // namespace gooibak
