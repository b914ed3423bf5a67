#include "platform/terminal/terminal_probe.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>

namespace gooibak {
namespace {

const char* capability(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) || value[0] == '\0' ? nullptr : value;
}

// Loads the description of TERM, asks `question` of it and drops it again.
template <typename Question>
auto withDescription(int outFd, Question question, decltype(question()) unknown) {
  int error = 0;
  if (setupterm(nullptr, outFd, &error) != OK) return unknown;
  TERMINAL* loaded = cur_term;
  const auto answer = question();
  del_curterm(loaded);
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
