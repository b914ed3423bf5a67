#include "platform/process/stderr_owner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace gooibak {

StderrOwner::~StderrOwner() {
  const std::lock_guard lock(mutex_);
  if (holders_ == 0 || saved_ < 0) return;
  dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}

void StderrOwner::begin() {
  const std::lock_guard lock(mutex_);
  if (holders_++ > 0) return;
  std::fflush(stderr);
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) ::close(null);
}

void StderrOwner::end() {
  const std::lock_guard lock(mutex_);
  if (holders_ == 0 || --holders_ > 0) return;
  std::fflush(stderr);
  if (saved_ >= 0) {
    dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  saved_ = -1;
}

void StderrOwner::say(std::string_view line) {
  std::string text(line);
  if (text.empty() || text.back() != '\n') text += '\n';
  const std::lock_guard lock(mutex_);
  const int fd = holders_ > 0 && saved_ >= 0 ? saved_ : STDERR_FILENO;
  std::fflush(stderr);
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace gooibak
