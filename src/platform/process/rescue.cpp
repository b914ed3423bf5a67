#include "platform/process/rescue.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/exit_status.h"
#include "platform/process/descriptor_write.h"
#include "platform/process/failure_message.h"
#include "platform/process/stack_limit.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GOOIBAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define GOOIBAK_SANITIZED 1
#endif
#endif

// Present only where a sanitizer's run-time is linked: it calls back before it ends the
// program after a report, which it does without exit handlers or signals.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizers' own name for it
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace gooibak {
namespace {

// What a handler must touch: the rescue record and the kept standard error.
TerminalRescue rescueRecord;
std::atomic<bool> rescueArmed{false};
std::atomic<int> keptRead{-1};
std::atomic<int> keptOriginal{-1};
std::atomic<bool> rescued{false};
std::atomic<bool> installed{false};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

#ifdef GOOIBAK_SANITIZED
constexpr int FATAL_SIGNALS[] = {SIGABRT};
#else
constexpr int FATAL_SIGNALS[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
#endif

// The main thread's stack, and the words for it used up, made before any fault.
StackReach stackReach;
bool stackReachKnown = false;
char stackMessage[512];
std::size_t stackMessageLength = 0;

// Where the signal can be told a stack used up: its stack and the words for it.
void knowTheStack() {
  const std::optional<StackReach> reach = mainStackReach();
  if (!reach) return;
  const std::string lines = stackExhaustedLines(reach->limit);
  if (lines.size() > sizeof stackMessage) return;
  stackMessageLength = lines.copy(stackMessage, sizeof stackMessage);
  stackReach = *reach;
  stackReachKnown = true;
}

extern "C" void rescueAtExit() { rescueNow(); }

extern "C" void rescueOnSignal(int sig, siginfo_t* info, void* /*context*/) {
  const int saved = errno;
  rescueNow();
  if (sig == SIGSEGV && stackReachKnown &&
      isStackExhaustion(reinterpret_cast<std::uintptr_t>(info->si_addr), stackReach)) {
    writeAll(STDERR_FILENO, stackMessage, stackMessageLength);
    _exit(exit_status::CANNOT_PLAY);  // as any other refusal of the system's ends it
  }
  errno = saved;
  // The handler was reset on entry: the signal now does what it would have done.
  raise(sig);
}

}  // namespace

bool TerminalRescue::setBytes(std::string_view text) {
  if (text.size() > MAX_BYTES) return false;
  std::memcpy(bytes, text.data(), text.size());
  length = text.size();
  return true;
}

void installRescue() {
  if (installed.exchange(true)) return;
  std::atexit(rescueAtExit);
  knowTheStack();
#ifndef GOOIBAK_SANITIZED
  // The handlers' own stack, so that they run when the program's is used up too (curses
  // reading a terminal's description needs more than 100 KB). The sanitizers keep one of
  // their own for the crashes they own.
  constexpr std::size_t ALTERNATE_STACK_BYTES = 64 * 1024;
  alignas(16) static char alternateStack[ALTERNATE_STACK_BYTES];
  stack_t alternate{};
  alternate.ss_sp = alternateStack;
  alternate.ss_size = sizeof alternateStack;
  sigaltstack(&alternate, nullptr);
#endif
  for (const int sig : FATAL_SIGNALS) {
    struct sigaction action {};
    action.sa_sigaction = rescueOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    sigaction(sig, &action, nullptr);
  }
  if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(rescueAtExit);
}

void armTerminalRescue(const TerminalRescue& rescue) {
  rescueArmed.store(false);
  rescueRecord = rescue;
  rescued.store(false);
  rescueArmed.store(true);
}

void disarmTerminalRescue() { rescueArmed.store(false); }

void setKeptStandardError(int read, int original) {
  keptRead.store(-1);
  keptOriginal.store(original);
  keptRead.store(read);
}

void rescueNow() {
  if (rescued.exchange(true)) return;
  if (rescueArmed.exchange(false)) {
    writeAll(rescueRecord.fd, rescueRecord.bytes, rescueRecord.length);
    tcsetattr(rescueRecord.fd, TCSANOW, &rescueRecord.modes);
  }
  const int read = keptRead.exchange(-1);
  const int original = keptOriginal.load();
  if (read < 0 || original < 0) return;
  // Whatever is written from here on, the rest of a report among it, goes straight out.
  dup2(original, STDERR_FILENO);
  copyAvailable(read, STDERR_FILENO);
}

}  // namespace gooibak
