// Standard error's one owner, under the real terminal and a thread that keeps the libraries
// quiet as the sound's keeper does, in every order their holds can come and go. Where
// descriptor 2 is the game's own terminal, what is written there while the game is on it
// is kept and shows after the terminal has been given back, a library's start is dropped,
// and the program's own messages reach the terminal at once; anywhere else descriptor 2 is
// left alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/stderr_owner.h"
#include "platform/terminal/ncurses_terminal.h"
#include "support/stderr_capture.h"

namespace gooibak {
namespace {

// What descriptor 2 points at.
enum class Points { Terminal, Pipe, Null, File };

Points whereStderrPoints() {
  struct stat st {};
  fstat(STDERR_FILENO, &st);
  if (S_ISFIFO(st.st_mode)) return Points::Pipe;
  if (S_ISREG(st.st_mode)) return Points::File;
  struct stat null {};
  stat("/dev/null", &null);
  if (st.st_rdev == null.st_rdev) return Points::Null;
  return Points::Terminal;
}

// A pseudo-terminal of 80 x 25 for the terminal to take over; what reaches its far side
// is collected.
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
  // Without the carriage returns that the line modes add outside the game.
  const std::string& received() {
    char buffer[8192];
    for (ssize_t n; (n = read(master_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t i = 0; i < n; ++i) {
        if (buffer[i] != '\r') received_ += buffer[i];
      }
    }
    return received_;
  }

 private:
  int master_ = -1, slave_ = -1;
  std::string received_;
};

// Descriptor 2 of the test on the pseudo-terminal's near side while it lives.
class StderrOnTerminal {
 public:
  explicit StderrOnTerminal(int terminal) : saved_(dup(STDERR_FILENO)) { dup2(terminal, STDERR_FILENO); }
  ~StderrOnTerminal() {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  StderrOnTerminal(const StderrOnTerminal&) = delete;
  StderrOnTerminal& operator=(const StderrOnTerminal&) = delete;

 private:
  int saved_;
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

// The terminal on a pseudo-terminal and a keeper thread, over one owner of standard error.
struct Scene {
  Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  void keeperQuiets() { keeper.run([&] { keeperHold.emplace(owner); }); }
  void keeperDone() { keeper.run([&] { keeperHold.reset(); }); }

  StderrOwner owner;
  Pty pty;
  NcursesTerminal terminal{owner, pty.slave(), pty.slave()};
  Worker keeper;
  std::optional<StderrOwner::DroppingHold> keeperHold;
};

enum class Step { TerminalOpens, TerminalGivenBack, KeeperQuiets, KeeperDone };

struct Order {
  const char* name;
  std::vector<Step> steps;
};

const Order ORDERS[] = {
    {"the keeper opens the device during the game; a signal gives the terminal back first",
     {Step::TerminalOpens, Step::KeeperQuiets, Step::TerminalGivenBack, Step::KeeperDone}},
    {"a slow start of SDL: the terminal opens while the keeper keeps it quiet",
     {Step::KeeperQuiets, Step::TerminalOpens, Step::KeeperDone, Step::TerminalGivenBack}},
    {"the keeper's device opened and closed during the game",
     {Step::TerminalOpens, Step::KeeperQuiets, Step::KeeperDone, Step::TerminalGivenBack}},
    {"the whole game inside the keeper's start",
     {Step::KeeperQuiets, Step::TerminalOpens, Step::TerminalGivenBack, Step::KeeperDone}},
};

void take(Scene& scene, Step step, bool& terminalOpen) {
  switch (step) {
    case Step::TerminalOpens: ASSERT_TRUE(scene.terminal.open()); terminalOpen = true; break;
    case Step::TerminalGivenBack: scene.terminal.restore(); terminalOpen = false; break;
    case Step::KeeperQuiets: scene.keeperQuiets(); break;
    case Step::KeeperDone: scene.keeperDone(); break;
  }
}

TEST(StderrOwner, OnTheGamesOwnTerminalWhatIsWrittenDuringTheGameShowsAfterItInEveryOrder) {
  setenv("TERM", "xterm-256color", 1);
  for (const Order& order : ORDERS) {
    SCOPED_TRACE(order.name);
    Scene scene;
    const StderrOnTerminal stderrOnTerminal(scene.pty.slave());
    bool terminalOpen = false;
    std::vector<std::string> kept, dropped, said;
    for (std::size_t i = 0; i < order.steps.size(); ++i) {
      take(scene, order.steps[i], terminalOpen);
      const bool dropping = scene.keeperHold.has_value();
      const Points expected = dropping ? Points::Null : terminalOpen ? Points::Pipe : Points::Terminal;
      EXPECT_EQ(whereStderrPoints(), expected) << "after step " << i;
      // As a library or a sanitizer would: straight to descriptor 2.
      const std::string line = "written after step " + std::to_string(i) + "\n";
      ASSERT_EQ(write(STDERR_FILENO, line.data(), line.size()), static_cast<ssize_t>(line.size()));
      (expected == Points::Null ? dropped : expected == Points::Pipe ? kept : said).push_back(line);
      // The program's own message goes to the terminal at once, whoever holds what.
      const std::string message = "gooibak: message after step " + std::to_string(i) + "\n";
      scene.owner.say(message);
      said.push_back(message);
      if (terminalOpen) {
        EXPECT_NE(scene.pty.received().find(message), std::string::npos) << "said at once";
      }
    }
    const std::string& received = scene.pty.received();
    // The terminal's way out (leaving the alternate screen) comes before what was kept.
    const std::size_t givenBack = received.rfind("\x1b[?1049l");
    ASSERT_NE(givenBack, std::string::npos);
    for (const std::string& line : kept) {
      EXPECT_NE(received.find(line, givenBack), std::string::npos) << "kept: " << line;
      EXPECT_EQ(received.find(line), received.find(line, givenBack)) << "not on the game's screen: " << line;
    }
    for (const std::string& line : dropped) EXPECT_EQ(received.find(line), std::string::npos) << line;
    for (const std::string& line : said) EXPECT_NE(received.find(line), std::string::npos) << line;
    EXPECT_EQ(whereStderrPoints(), Points::Terminal);
  }
}

TEST(StderrOwner, ElsewhereDescriptorTwoIsLeftAloneInEveryOrder) {
  setenv("TERM", "xterm-256color", 1);
  for (const Order& order : ORDERS) {
    SCOPED_TRACE(order.name);
    const testing::StderrIntoFile stderrFile;
    Scene scene;
    bool terminalOpen = false;
    std::string expected;
    for (std::size_t i = 0; i < order.steps.size(); ++i) {
      take(scene, order.steps[i], terminalOpen);
      EXPECT_EQ(whereStderrPoints(), Points::File) << "after step " << i;
      const std::string line = "written after step " + std::to_string(i) + "\n";
      ASSERT_EQ(write(STDERR_FILENO, line.data(), line.size()), static_cast<ssize_t>(line.size()));
      scene.owner.say("gooibak: message");
      expected += line + "gooibak: message\n";
    }
    EXPECT_EQ(stderrFile.text(), expected);
  }
}

TEST(StderrOwner, ATerminalThatCannotBeTakenOverSaysSoWhileAnotherThreadKeepsStderrQuiet) {
  setenv("TERM", "gooibak-no-such-terminal", 1);
  Scene scene;
  const StderrOnTerminal stderrOnTerminal(scene.pty.slave());
  scene.keeperQuiets();
  EXPECT_FALSE(scene.terminal.open());
  scene.keeperDone();
  const std::string& text = scene.pty.received();
  EXPECT_EQ(text.rfind("gooibak: ", 0), 0u) << text;
  EXPECT_NE(text.find("gooibak-no-such-terminal"), std::string::npos) << text;
  setenv("TERM", "xterm-256color", 1);
}

}  // namespace
}  // namespace gooibak
