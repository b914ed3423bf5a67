#pragma once
// Standard error of the test, into a file of its own while it lives.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace gooibak::testing {

class StderrIntoFile {
 public:
  StderrIntoFile()
      : path_(::testing::TempDir() + "gooibak_stderr_" + std::to_string(getpid()) + "_" +
              std::to_string(counter()++) + ".txt"),
        saved_(dup(STDERR_FILENO)) {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~StderrIntoFile() {
    dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    std::remove(path_.c_str());
  }
  StderrIntoFile(const StderrIntoFile&) = delete;
  StderrIntoFile& operator=(const StderrIntoFile&) = delete;

  // The file's device and inode, to tell whether descriptor 2 still points at it.
  std::pair<dev_t, ino_t> id() const {
    struct stat st {};
    if (stat(path_.c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino};
  }
  std::string text() const {
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::string path_;
  int saved_;
};

}  // namespace gooibak::testing
