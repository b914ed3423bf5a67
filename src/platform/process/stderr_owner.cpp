#include "platform/process/stderr_owner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/process/descriptor_write.h"
#include "platform/process/rescue.h"

namespace gooibak {
namespace {

// Room for whatever a report may bring (the kernel's own pipe of 64 kB otherwise); a
// larger pipe than the system allows is simply not had.
constexpr int KEPT_BYTES = 1024 * 1024;

std::string endedByNewline(std::string_view line) {
  std::string text(line);
  if (text.empty() || text.back() != '\n') text += '\n';
  return text;
}

// Whether the two descriptors write to one and the same terminal.
bool sameTerminal(int a, int b) {
  if (isatty(a) != 1 || isatty(b) != 1) return false;
  struct stat sa {};
  struct stat sb {};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

}  // namespace

StderrOwner::KeepingHold::KeepingHold(StderrOwner& owner, int screenFd) : owner_(owner) {
  counted_ = owner_.change(+1, 0, screenFd);
}

StderrOwner::KeepingHold::~KeepingHold() {
  if (counted_) owner_.change(-1, 0);
}

StderrOwner::~StderrOwner() {
  const std::lock_guard lock(mutex_);
  screens_ = 0;
  libraries_ = 0;
  pointAt(Target::Original);
}

bool StderrOwner::change(int screens, int libraries, int screenFd) {
  const std::lock_guard lock(mutex_);
  const int original = target_ == Target::Original ? STDERR_FILENO : saved_;
  // Looked at afresh while it is in place: the program may have been given another.
  if (target_ == Target::Original) originalIsTerminal_ = isatty(STDERR_FILENO) == 1;
  if (screenFd >= 0 && !sameTerminal(original, screenFd)) return false;
  screens_ += screens;
  libraries_ += libraries;
  pointAt(wanted());
  return true;
}

StderrOwner::Target StderrOwner::wanted() const {
  if (libraries_ > 0 && originalIsTerminal_) return Target::Dropped;
  if (screens_ > 0) return Target::Kept;
  return Target::Original;
}

void StderrOwner::pointAt(Target target) {
  if (target == target_) return;
  std::fflush(stderr);
  if (target_ == Target::Original) {
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ < 0) return;  // no descriptor to spare: standard error stays as it is
  }
  switch (target) {
    case Target::Original:
      dup2(saved_, STDERR_FILENO);
      writeOutKept();
      ::close(saved_);
      saved_ = -1;
      break;
    case Target::Kept:
      if (keepWrite_ >= 0 || openKeeping()) dup2(keepWrite_, STDERR_FILENO);
      break;
    case Target::Dropped: {
      const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
      if (null >= 0) {
        dup2(null, STDERR_FILENO);
        ::close(null);
      }
      break;
    }
  }
  target_ = target;
}

bool StderrOwner::openKeeping() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  keepRead_ = ends[0];
  keepWrite_ = ends[1];
  fcntl(keepWrite_, F_SETPIPE_SZ, KEPT_BYTES);
  setKeptStandardError(keepRead_, saved_);
  return true;
}

void StderrOwner::writeOutKept() {
  if (keepRead_ < 0) return;
  setKeptStandardError(-1, -1);
  ::close(keepWrite_);
  copyAvailable(keepRead_, saved_);
  ::close(keepRead_);
  keepRead_ = -1;
  keepWrite_ = -1;
}

void StderrOwner::say(std::string_view line) {
  const std::string text = endedByNewline(line);
  const std::lock_guard lock(mutex_);
  std::fflush(stderr);
  writeAll(target_ != Target::Original && saved_ >= 0 ? saved_ : STDERR_FILENO, text.data(), text.size());
}

}  // namespace gooibak
