#pragma once
// How the program says why it cannot start: two lines for standard error, Dutch and then
// English, each naming what was found and what to do.

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace gooibak {

// "gooibak: <dutch>\ngooibak: <english>\n".
std::string failureLines(std::string_view dutch, std::string_view english);

// The lines of a run the system ended: it gave too little (memory, descriptors, a thread)
// or failed in some other way; `reason` is what it said.
std::string systemFailureLines(std::string_view reason);

// The lines of a run that used its stack up, naming the limit (`ulimit -s`, in bytes).
std::string stackExhaustedLines(std::size_t limitBytes);

// What an exception that ends the program says of its cause: the system's own words for
// a system_error and for memory that ran out, else its what().
std::string reasonOf(const std::exception& failure);

// Text from outside, as shownAsText shows it, between single quotes: 'foo'.
std::string quotedAsText(std::string_view text);

// Text from outside the program (an environment variable, an argument) as a message shows
// it: printable characters as they are, UTF-8 ones whole, and every other byte as \xNN,
// so that nothing of it acts on the terminal.
std::string shownAsText(std::string_view text);

}  // namespace gooibak
