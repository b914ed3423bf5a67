#include "platform/process/stack_limit.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace gooibak {
namespace {

// Linux keeps this many pages free beneath a stack (stack_guard_gap): a frame that runs
// past the limit faults within them. Beyond them lies other memory.
constexpr std::uintptr_t GUARD_GAP_PAGES = 256;

}  // namespace

std::optional<StackReach> mainStackReach() {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  const long page = sysconf(_SC_PAGESIZE);
  pthread_attr_t attributes;
  if (page <= 0 || pthread_getattr_np(pthread_self(), &attributes) != 0) return std::nullopt;
  void* lowest = nullptr;
  std::size_t size = 0;
  const int found = pthread_attr_getstack(&attributes, &lowest, &size);
  pthread_attr_destroy(&attributes);
  if (found != 0) return std::nullopt;
  return StackReach{reinterpret_cast<std::uintptr_t>(lowest), static_cast<std::size_t>(limit.rlim_cur),
                    static_cast<std::size_t>(page)};
}

bool isStackExhaustion(std::uintptr_t address, const StackReach& reach) {
  // The C library rounds the lowest address up to a page, never down: the system's own
  // lies at most a page below it, and the fault below that.
  return address < reach.lowest && reach.lowest - address <= GUARD_GAP_PAGES * reach.page;
}

}  // namespace gooibak
