#include "platform/terminal/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <climits>

namespace gooibak {
namespace {

// Room for many whole pictures, so that curses never waits on the pipe between two
// collections.
constexpr int PIPE_BYTES = 1 << 20;

}  // namespace

TerminalOutput::~TerminalOutput() { close(); }

bool TerminalOutput::open(int terminalFd) {
  close();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  fcntl(fds[1], F_SETPIPE_SZ, PIPE_BYTES);  // a smaller pipe still works, only slower
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  pipeRead_ = fds[0];
  cursesStream_ = fdopen(fds[1], "w");
  if (cursesStream_ == nullptr) {
    ::close(fds[1]);
    close();
    return false;
  }
  // A description of the terminal of our own, so that not blocking on it leaves the
  // shell's standard streams as they are; where there is none, the flag is lent and
  // given back.
  const char* name = ttyname(terminalFd);
  writeFd_ = name == nullptr ? -1 : ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ownWriteFd_ = writeFd_ >= 0;
  if (!ownWriteFd_) {
    writeFd_ = terminalFd;
    savedFlags_ = fcntl(terminalFd, F_GETFL);
    if (savedFlags_ < 0 || fcntl(terminalFd, F_SETFL, savedFlags_ | O_NONBLOCK) != 0) {
      writeFd_ = -1;
      close();
      return false;
    }
  }
  return true;
}

void TerminalOutput::close() {
  if (cursesStream_ != nullptr) std::fclose(cursesStream_);
  cursesStream_ = nullptr;
  if (pipeRead_ >= 0) ::close(pipeRead_);
  pipeRead_ = -1;
  if (ownWriteFd_ && writeFd_ >= 0) ::close(writeFd_);
  if (!ownWriteFd_ && writeFd_ >= 0 && savedFlags_ >= 0) fcntl(writeFd_, F_SETFL, savedFlags_);
  writeFd_ = -1;
  ownWriteFd_ = false;
  savedFlags_ = -1;
  pending_.clear();
  sent_ = 0;
  filter_.reset();
}

void TerminalOutput::collect() {
  if (pipeRead_ < 0) return;
  std::fflush(cursesStream_);
  char buffer[16384];
  for (;;) {
    const ssize_t n = read(pipeRead_, buffer, sizeof buffer);
    if (n > 0) {
      filter_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), pending_);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return;  // empty (EAGAIN) or closed
  }
}

void TerminalOutput::append(std::string_view bytes) {
  collect();
  filter_.feed(bytes, pending_);
}

void TerminalOutput::release() {
  collect();
  filter_.flush(pending_);
}

bool TerminalOutput::sendSome() {
  while (pending() > 0 && writeFd_ >= 0) {
    const ssize_t n = write(writeFd_, pending_.data() + sent_, pending());
    if (n > 0) {
      sent_ += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // The terminal is gone: nothing more can reach it.
    pending_.clear();
    sent_ = 0;
    return false;
  }
  if (sent_ == pending_.size()) {
    pending_.clear();
    sent_ = 0;
  }
  return true;
}

bool TerminalOutput::sendAll(Milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  release();
  for (;;) {
    if (!sendSome()) return false;
    if (pending() == 0) return true;
    const auto left = std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd out{writeFd_, POLLOUT, 0};
    if (poll(&out, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX))) < 0 && errno != EINTR) return false;
  }
}

}  // namespace gooibak
