#pragma once
// How the program says why it cannot start: two lines for standard error, Dutch and then
// English, each naming what was found and what to do.

#include <string>
#include <string_view>

namespace gooibak {

// "gooibak: <dutch>\ngooibak: <english>\n".
std::string failureLines(std::string_view dutch, std::string_view english);

// Text from outside the program (an environment variable, an argument) as a message shows
// it: printable characters as they are, UTF-8 ones whole, and every other byte as \xNN,
// so that nothing of it acts on the terminal.
std::string shownAsText(std::string_view text);

}  // namespace gooibak
