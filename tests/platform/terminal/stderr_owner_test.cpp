// Standard error's one owner, under the real terminal and a thread that keeps the libraries
// quiet as the sound's keeper does, in every order their holds can come and go: descriptor
// 2 is quiet exactly while one of them holds it, is the original again at the end, and the
// program's own messages reach the original meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/stderr_owner.h"
#include "platform/terminal/ncurses_terminal.h"

namespace gooibak {
namespace {

struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

FileId idOf(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return {};
  return {st.st_dev, st.st_ino};
}

FileId idOfPath(const char* path) {
  struct stat st {};
  if (stat(path, &st) != 0) return {};
  return {st.st_dev, st.st_ino};
}

// A pseudo-terminal of 80 x 25 for the terminal to take over; its far side is drained.
class Pty {
 public:
  Pty() {
    winsize size{25, 80, 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Pty() {
    close(slave_);
    close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  int slave() const { return slave_; }
  void drain() {
    char buffer[8192];
    while (read(master_, buffer, sizeof buffer) > 0) {
    }
  }

 private:
  int master_ = -1, slave_ = -1;
};

// A thread of its own that runs one job at a time when asked, as the sound's keeper would.
class Worker {
 public:
  Worker() : thread_([this] { loop(); }) {}
  ~Worker() {
    run({});
    thread_.join();
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Runs the job on the worker's thread and returns when it is done; an empty job ends it.
  void run(std::function<void()> job) {
    std::unique_lock lock(mutex_);
    job_ = std::move(job);
    posted_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return !posted_; });
  }

 private:
  void loop() {
    for (;;) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return posted_; });
      std::function<void()> job = std::move(job_);
      const bool last = !job;
      if (job) job();
      posted_ = false;
      changed_.notify_all();
      if (last) return;
    }
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;
  bool posted_ = false;
  std::thread thread_;
};

// Standard error of the test, into a file while it lives.
class StderrIntoFile {
 public:
  StderrIntoFile()
      : path_(::testing::TempDir() + "gooibak_stderr_" + std::to_string(getpid()) + ".txt"), saved_(dup(2)) {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    close(fd);
  }
  ~StderrIntoFile() {
    dup2(saved_, 2);
    close(saved_);
    std::remove(path_.c_str());
  }
  StderrIntoFile(const StderrIntoFile&) = delete;
  StderrIntoFile& operator=(const StderrIntoFile&) = delete;
  FileId id() const { return idOfPath(path_.c_str()); }
  std::string text() const {
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string path_;
  int saved_;
};

// The terminal on a pseudo-terminal, and a keeper thread, over one owner of standard
// error, which goes into a file of the test's.
struct Scene {
  Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  void keeperQuiets() { keeper.run([&] { keeperHold.emplace(quiet); }); }
  void keeperDone() { keeper.run([&] { keeperHold.reset(); }); }

  const StderrIntoFile original;
  StderrOwner quiet;
  Pty pty;
  NcursesTerminal terminal{quiet, pty.slave(), pty.slave()};
  Worker keeper;
  std::optional<StderrOwner::Hold> keeperHold;
};

enum class Step { TerminalOpens, TerminalGivenBack, KeeperQuiets, KeeperDone };

TEST(StderrOwner, InEveryOrderDescriptorTwoIsQuietExactlyWhileHeldAndTheOriginalAtTheEnd) {
  setenv("TERM", "xterm-256color", 1);
  using enum Step;
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"the keeper opens the device during the game; a signal gives the terminal back first",
       {TerminalOpens, KeeperQuiets, TerminalGivenBack, KeeperDone}},
      {"a slow start of SDL: the terminal opens while the keeper keeps it quiet",
       {KeeperQuiets, TerminalOpens, KeeperDone, TerminalGivenBack}},
      {"the keeper's device opened and closed during the game", {TerminalOpens, KeeperQuiets, KeeperDone, TerminalGivenBack}},
      {"the whole game inside the keeper's start", {KeeperQuiets, TerminalOpens, TerminalGivenBack, KeeperDone}},
  };
  const FileId devNull = idOfPath("/dev/null");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    bool terminalOpen = false;
    std::string said;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      switch (c.steps[i]) {
        case TerminalOpens: ASSERT_TRUE(scene.terminal.open()); terminalOpen = true; break;
        case TerminalGivenBack: scene.terminal.restore(); terminalOpen = false; break;
        case KeeperQuiets: scene.keeperQuiets(); break;
        case KeeperDone: scene.keeperDone(); break;
      }
      scene.pty.drain();
      const bool held = terminalOpen || scene.keeperHold.has_value();
      EXPECT_EQ(idOf(2) == devNull, held) << "after step " << i;
      EXPECT_EQ(idOf(2) == scene.original.id(), !held) << "after step " << i;
      // The program's own message goes where standard error was, whoever holds it.
      const std::string line = "gooibak: message after step " + std::to_string(i);
      scene.quiet.say(line);
      said += line + "\n";
    }
    EXPECT_EQ(scene.original.text(), said);
  }
}

TEST(StderrOwner, ATerminalThatCannotBeTakenOverSaysSoWhileAnotherThreadKeepsStderrQuiet) {
  setenv("TERM", "gooibak-no-such-terminal", 1);
  Scene scene;
  scene.keeperQuiets();
  EXPECT_FALSE(scene.terminal.open());
  scene.keeperDone();
  const std::string text = scene.original.text();
  EXPECT_EQ(text.rfind("gooibak: ", 0), 0u) << text;
  EXPECT_EQ(text.back(), '\n');
  setenv("TERM", "xterm-256color", 1);
}

}  // namespace
}  // namespace gooibak
