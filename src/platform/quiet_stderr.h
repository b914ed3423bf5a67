#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace gooibak {

// Standard error goes nowhere while it lives: the libraries under SDL (libasound about a
// missing card, libwayland about a missing display) write straight to file descriptor 2,
// past SDL's log.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(2)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, 2);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace gooibak
