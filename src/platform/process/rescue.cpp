#include "platform/process/rescue.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/process/descriptor_write.h"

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

extern "C" void rescueAtExit() { rescueNow(); }

extern "C" void rescueOnSignal(int sig) {
  const int saved = errno;
  rescueNow();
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
  for (const int sig : FATAL_SIGNALS) {
    struct sigaction action {};
    action.sa_handler = rescueOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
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
