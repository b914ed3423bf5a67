#pragma once
// The environment of a child the tests start, made whole before the fork: the test may
// run threads of its own, and a child that allocates between fork and exec may wait for
// good on a lock that one of them held at the fork (the sanitizers' allocator does).

#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gooibak::testing {

class ChildEnvironment {
 public:
  using Changes = std::vector<std::pair<std::string, std::string>>;

  // The test's own environment with `set` put in (replacing what it names) and the
  // variables in `removed` left out.
  explicit ChildEnvironment(const Changes& set, const std::vector<std::string>& removed = {}) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view variable(*entry);
      const std::string_view name = variable.substr(0, variable.find('='));
      const bool replaced = std::any_of(set.begin(), set.end(), [&](const auto& e) { return e.first == name; }) ||
                            std::find(removed.begin(), removed.end(), name) != removed.end();
      if (!replaced) entries_.emplace_back(variable);
    }
    for (const auto& [name, value] : set) entries_.push_back(name + "=" + value);
    for (std::string& e : entries_) pointers_.push_back(e.data());
    pointers_.push_back(nullptr);
  }
  ChildEnvironment(const ChildEnvironment&) = delete;
  ChildEnvironment& operator=(const ChildEnvironment&) = delete;

  // For execve and execvpe in the child.
  char* const* envp() const { return pointers_.data(); }

 private:
  std::vector<std::string> entries_;
  std::vector<char*> pointers_;
};

// The arguments of a child, as exec takes them.
inline std::vector<char*> childArguments(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return args;
}

}  // namespace gooibak::testing
