#include "platform/terminal/terminal_probe.h"

#include <curses.h>
#include <pthread.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace gooibak {
namespace {

const char* capability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr() gives -1 for a name that is no string capability and null for one that is absent;
  // an empty value counts as absent too.
  return value == nullptr || value == reinterpret_cast<char*>(-1) || value[0] == '\0' ? nullptr : value;
}

// Reading a description takes more stack than a small limit leaves (curses needs over
// 100 KB), and the mouse's presence is asked before the options are read: the description
// is read on a stack of its own, so that the usage text after a bad option never needs the
// main thread's. Where no thread can be had, it is read on the caller's.
constexpr std::size_t DESCRIPTION_STACK = 1024 * 1024;

template <typename Work>
void onStackOfItsOwn(Work& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, DESCRIPTION_STACK);
  pthread_t thread;
  const auto run = [](void* arg) -> void* {
    (*static_cast<Work*>(arg))();
    return nullptr;
  };
  if (pthread_create(&thread, &attributes, run, &work) == 0) {
    pthread_join(thread, nullptr);
  } else {
    work();
  }
  pthread_attr_destroy(&attributes);
}

// Loads the description of TERM, asks `question` of it and drops it again; errno as the
// loading left it.
template <typename Question>
auto withDescription(int outFd, Question question, decltype(question()) unknown) {
  auto answer = unknown;
  int loadError = 0;
  auto work = [&] {
    int error = 0;
    errno = 0;
    if (setupterm(nullptr, outFd, &error) == OK) {
      TERMINAL* loaded = cur_term;
      answer = question();
      del_curterm(loaded);
    }
    loadError = errno;
  };
  onStackOfItsOwn(work);
  errno = loadError;
  return answer;
}

}  // namespace

TerminalProblem probeTerminal(int inFd, int outFd) {
  if (!isatty(inFd) || !isatty(outFd)) return TerminalProblem::NotATerminal;
  return withDescription(outFd, 
      [] { return capability("cup") != nullptr ? TerminalProblem::None : TerminalProblem::NoCursorAddressing; },
      TerminalProblem::UnknownTerm);
}

bool terminalDeclaresMouse(int inFd, int outFd) {
  if (!isatty(inFd) || !isatty(outFd)) return false;
  return withDescription(outFd, [] { return capability("kmous") != nullptr; }, false);
}

bool systemRefused(int error) { return error == ENOMEM || error == EMFILE || error == ENFILE || error == EAGAIN; }


}  // namespace gooibak
