// What a failure message shows of text from outside: nothing a terminal would act on.
#include "platform/process/failure_message.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace gooibak {
namespace {

TEST(FailureMessage, TwoLinesDutchFirst) {
  // Each language gets its own prefix and its own newline, the last line included.
  EXPECT_EQ(failureLines("geen", "none"), "gooibak: geen\ngooibak: none\n");
}

TEST(FailureMessage, AStackUsedUpIsNamedByItsLimitInKilobytes) {
  // The division by 1024 drops the remainder: 100 * 1000 bytes is 97.66 KB and shows as 97, not
  // 98.
  const std::pair<std::size_t, std::string> cases[] = {
      {64 * 1024, "64 KB"},
      {8 * 1024 * 1024, "8192 KB"},
      {100 * 1000, "97 KB"},  // set in bytes: the whole kilobytes, as ulimit -s shows it
  };
  for (const auto& [limit, shown] : cases) {
    // The limit under test appears once per language; the 8192 in the advice is the same for every
    // limit.
    EXPECT_EQ(stackExhaustedLines(limit),
              "gooibak: gestopt, de stack is op: de limiet is " + shown +
                  " (ulimit -s); verhoog die, bijvoorbeeld met ulimit -s 8192\n"
                  "gooibak: stopped, the stack ran out: its limit is " + shown +
                  " (ulimit -s); raise it, for example with ulimit -s 8192\n");
  }
}

// Escapes go byte by byte, as two uppercase hex digits: U+009B is C2 9B in UTF-8, so both bytes
// show.
TEST(FailureMessage, OutsideTextKeepsPrintableCharactersAndEscapesTheRest) {
  struct Case {
    const char* name;
    // An explicit length keeps a NUL inside the string, which would otherwise end it. "\xff"
    // stands apart from "a" because a hex escape takes in every hex digit that follows.
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain", "xterm-256color", "xterm-256color"},
      {"UTF-8 of two, three and four bytes", "\u00e9\u4e2d\U0001F600", "\u00e9\u4e2d\U0001F600"},
      {"ESC and a sequence", "foo\x1b[31m", "foo\\x1B[31m"},
      {"other controls and DEL", std::string("a\x07\r\n\x7f", 5), "a\\x07\\x0D\\x0A\\x7F"},
      {"NUL", std::string("a\0b", 3), "a\\x00b"},
      {"a C1 control as UTF-8 (CSI)", "\u009b" "2J", "\\xC2\\x9B2J"},
      {"a byte that starts nothing", "\xff" "a", "\\xFFa"},
      {"a character cut short", "\xe4\xb8", "\\xE4\\xB8"},
      {"an overlong form", "\xc0\xaf", "\\xC0\\xAF"},
      {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(shownAsText(c.text), c.shown) << c.name;
}

}  // namespace
}  // namespace gooibak
