#pragma once
// Runs the built program with standard input from /dev/null and standard output and
// error into pipes: for checks where no terminal is wanted.

#include <string>
#include <utility>
#include <vector>

namespace gooibak::testing {

struct PipedRun {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// Ends the program with SIGKILL (status 137) if it is not done within the time.
// `program`: the path of another copy of the program; empty: the built one.
PipedRun runPiped(const std::vector<std::string>& args,
                  const std::vector<std::pair<std::string, std::string>>& env = {}, int timeoutMs = 20000,
                  const std::string& program = {});

}  // namespace gooibak::testing
