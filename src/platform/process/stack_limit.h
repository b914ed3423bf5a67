#pragma once
// Telling a crash that is the stack used up from any other: the address the fault touched
// lies just below the lowest one the main thread's stack may grow to.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace gooibak {

struct StackReach {
  std::uintptr_t lowest = 0;  // the lowest address the stack may grow down to
  std::size_t limit = 0;      // its limit (RLIMIT_STACK), in bytes
  std::size_t page = 4096;    // the system's page size
};

// The calling thread's (the main thread's) stack as far as its limit lets it grow; none
// where it has no limit or cannot be found.
std::optional<StackReach> mainStackReach();

// Whether a fault at `address` is the stack running out: below its lowest address, within
// the gap the system keeps free beneath a stack. Async-signal-safe.
bool isStackExhaustion(std::uintptr_t address, const StackReach& reach);

}  // namespace gooibak
