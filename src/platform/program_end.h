#pragma once

namespace gooibak {

// Thrown from a wait when the program must end now (a terminating signal, the end of
// input, the terminal gone). The entry catches it, restores everything and exits.
struct ProgramEnd {
  int status;
};

}  // namespace gooibak
