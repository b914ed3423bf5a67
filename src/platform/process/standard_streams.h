#pragma once
// Descriptors 0, 1 and 2 as the program's start finds them.

namespace gooibak {

// Opens /dev/null on each of standard input, output and error that is closed, so that
// no pipe, file or device opened later lands on one of them (and is then read as the
// terminal, written over by a message or replaced). Call first thing in main.
void openClosedStandardStreams();

}  // namespace gooibak
