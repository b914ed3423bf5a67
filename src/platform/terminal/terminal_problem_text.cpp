/*
 * Words a start-up failure twice, in Dutch and in English. problemLines picks the text by
 * found.problem and works TERM or the system's reason into it; the remaining cases end in
 * notATerminal, which goes by the two stream flags instead. Both languages are built side by side
 * and handed to failureLines together, so a change to one needs its counterpart in the other.
 */
#include "platform/terminal/terminal_problem_text.h"

#include <cstring>
#include <string_view>

#include "platform/process/failure_message.h"

namespace gooibak {
namespace {

constexpr std::string_view TRY_DUTCH = "; probeer TERM=xterm-256color, of gooibak -w voor een venster";
constexpr std::string_view TRY_ENGLISH = "; try TERM=xterm-256color, or gooibak -w for a window";

std::string notATerminal(const TerminalFindings& found) {
  std::string dutch, english;
  if (!found.inputIsTerminal && !found.outputIsTerminal) {
    dutch = "standaardinvoer en -uitvoer zijn geen terminal; beide moeten";
    english = "standard input and output are not a terminal; both must be";
  } else {
    // With only the output redirected this becomes "standard output is not a terminal; standard
    // input and output must both be a terminal", its last words coming from the ending both
    // branches share.
    dutch = found.inputIsTerminal ? "standaarduitvoer" : "standaardinvoer";
    english = found.inputIsTerminal ? "standard output" : "standard input";
    dutch += " is geen terminal; standaardinvoer en -uitvoer moeten allebei";
    english += " is not a terminal; standard input and output must both be";
  }
  dutch += " een terminal zijn, of gebruik gooibak -w voor een venster";
  english += " a terminal, or use gooibak -w for a window";
  return failureLines(dutch, english);
}

}  // namespace

std::string problemLines(const TerminalFindings& found) {
  // An empty TERM counts as not set. Null is tested first, because the second test reads through
  // the pointer.
  const bool termSet = found.term != nullptr && found.term[0] != '\0';
  const std::string term = termSet ? quotedAsText(found.term) : std::string();
  switch (found.problem) {
    case TerminalProblem::UnknownTerm:
      if (!termSet) {
        return failureLines(std::string("geen terminaltype (TERM is niet gezet)").append(TRY_DUTCH),
                            std::string("no terminal type (TERM is not set)").append(TRY_ENGLISH));
      }
      return failureLines("onbekend terminaltype " + term + " (TERM)" + std::string(TRY_DUTCH),
                          "unknown terminal type " + term + " (TERM)" + std::string(TRY_ENGLISH));
    case TerminalProblem::NoCursorAddressing:
      return failureLines("terminaltype " + term + " (TERM) kan de cursor niet plaatsen" + std::string(TRY_DUTCH),
                          "terminal type " + term + " (TERM) cannot place the cursor" + std::string(TRY_ENGLISH));
    case TerminalProblem::SystemRefused: {
      // A later strerror call may overwrite its text, so the reason is kept in a string for both
      // lines.
      const std::string reason = shownAsText(std::strerror(found.error));
      return failureLines(std::string("kan de terminal niet overnemen: ").append(reason),
                          std::string("cannot take the terminal over: ").append(reason));
    }
    case TerminalProblem::NotATerminal:
    case TerminalProblem::None: break;
  }
  return notATerminal(found);
}

}  // namespace gooibak
