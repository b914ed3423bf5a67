// Telling the stack used up from other faults, by the address the fault touched.
#include "platform/process/stack_limit.h"

#include <gtest/gtest.h>

namespace gooibak {
namespace {

// Tests the rule on a made-up stack, where its edges can be set to the byte, then on the reach
// mainStackReach gives for the running process. There a local variable's address serves as a sure
// point inside the stack.
TEST(StackLimit, OnlyAFaultJustBelowTheStacksReachIsTheStackUsedUp) {
  constexpr std::size_t PAGE = 4096;
  constexpr std::uintptr_t LOWEST = 0x7ffd00000000;
  // The guard gap of 256 pages of 4096 bytes is 1 MiB: LOWEST - 0x100000 still counts, one byte
  // lower does not.
  const StackReach reach{LOWEST, 8 * 1024 * 1024, PAGE};
  struct Case {
    const char* name;
    std::uintptr_t address;
    bool exhaustion;
  } cases[] = {
      {"the first byte below", LOWEST - 1, true},
      {"a large frame's far end, within the guard gap", LOWEST - 256 * PAGE, true},
      {"beyond the guard gap: other memory", LOWEST - 256 * PAGE - 1, false},
      {"the lowest byte of the stack itself", LOWEST, false},
      {"inside the stack", LOWEST + 64 * PAGE, false},
      {"a null pointer's field", 16, false},
      {"high above the stack", LOWEST + 16 * 1024 * 1024, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isStackExhaustion(c.address, reach), c.exhaustion) << c.name;
}

TEST(StackLimit, TheMainThreadsReachLiesBelowItsFramesWithinItsLimit) {
  const std::optional<StackReach> reach = mainStackReach();
  ASSERT_TRUE(reach) << "the tests run with a stack limit";
  int here = 0;
  const auto frame = reinterpret_cast<std::uintptr_t>(&here);
  EXPECT_LT(reach->lowest, frame);
  // Unsigned: a frame below lowest would wrap to a huge difference and fail here too.
  EXPECT_LE(frame - reach->lowest, reach->limit);
  EXPECT_FALSE(isStackExhaustion(frame, *reach));
}

}  // namespace
}  // namespace gooibak
