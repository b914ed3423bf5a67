#pragma once
// What a run of the program leaves behind: files in a folder of the test's own, and
// processes that go on after it.

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace gooibak::testing {

// Everything below a folder, as paths relative to it.
inline std::vector<std::string> contentsOf(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    found.push_back(std::filesystem::relative(entry.path(), folder).string());
  }
  return found;
}

// The processes whose environment names this home folder, which a run of its own was
// given: what the program started and left running, by id and command.
inline std::vector<std::string> processesWithHome(const std::filesystem::path& home) {
  std::vector<std::string> found;
  const std::string wanted = "HOME=" + home.string();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream environment(entry.path() / "environ", std::ios::binary);
    bool withHome = false;
    for (std::string variable; std::getline(environment, variable, '\0');) withHome = withHome || variable == wanted;
    if (!withHome) continue;
    std::ifstream commandLine(entry.path() / "cmdline", std::ios::binary);
    std::string command;
    std::getline(commandLine, command, '\0');
    found.push_back(pid + " " + command);
  }
  return found;
}

}  // namespace gooibak::testing
