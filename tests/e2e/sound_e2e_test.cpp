// The real program with a sound device that stops taking samples: SDL's disk driver
// writing into a FIFO whose reader has been stopped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_timing.h"
#include "support/drop_plan.h"
#include "support/left_behind.h"
#include "support/vterm_checks.h"
#include "support/vterm_session.h"

namespace gooibak::testing {
namespace {

// A child that reads the FIFO until it is stopped, and is stopped on demand. It holds the
// FIFO open from the start (for writing too, so its open does not wait for the program's).
class FifoReader {
 public:
  explicit FifoReader(const std::string& path) : pid_(fork()) {
    if (pid_ != 0) return;
    const int fd = ::open(path.c_str(), O_RDWR);
    char buffer[4096];
    while (fd >= 0 && ::read(fd, buffer, sizeof buffer) >= 0) {
    }
    _exit(0);
  }
  ~FifoReader() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;
  void stop() { kill(pid_, SIGSTOP); }

 private:
  pid_t pid_;
};

bool stoneAt(const VtermSession& s, int row, int column) { return s.cell(row, column).ch == FULL_BLOCK; }

// Milliseconds of a drop with sound, as its steps add up.
double dropMs(int column, int row, Piece piece) {
  return static_cast<double>(dropPlanFor(column, row, piece, false).total());
}

TEST(StalledSound, TheGameKeepsItsPaceAndEndsOnSigtermWithTheTerminalRestored) {
  const std::string fifo = ::testing::TempDir() + "gooibak_stalled_" + std::to_string(getpid()) + ".fifo";
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FifoReader reader(fifo);
  VtermSession s({.args = {"-m"}, .env = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", fifo}}});
  ASSERT_TRUE(s.waitForText(25, 25, "Wil jij beginnen ?", FIRST_QUESTION)) << s.screenText();
  reader.stop();  // from now on the pipe fills, and then the device's writes block
  s.sendKeys("j");
  ASSERT_TRUE(s.waitForText(23, 8, "╚═════╧", STEP)) << s.screenText();

  // The human's stone into column 8, row 1, and the computer's answer. The first 0.7 s
  // of samples fill the pipe; every sample after that waits for a stopped reader.
  s.sendKeys("8");
  ASSERT_TRUE(s.waitFor([&] { return stoneAt(s, 2, 2); }, STEP));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(s.waitForText(18, 59, "Ik neem kolom", 30s)) << s.screenText();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const int column = static_cast<int>(s.cell(18, 73).ch) - '0';
  ASSERT_GE(column, 1);
  ASSERT_LE(column, 8);
  // A share of the drops' planned length, so that the test's own lateness in reading counts
  // for little: a drop that waited for the stalled device would never end.
  const double planned = dropMs(8, 1, HUMAN) + dropMs(column, column == 8 ? 2 : 1, COMPUTER);
  EXPECT_NEAR(ms / planned, 1.0, 0.05) << ms << " ms for " << planned << ": the drops waited for the device";

  s.signal(SIGTERM);
  EXPECT_EQ(s.waitForExit(2s), 128 + SIGTERM) << "the end waited for the device";
  EXPECT_TRUE(terminalGivenBack(s));
  std::remove(fifo.c_str());
}

// The shared objects the process has mapped, by file name.
std::vector<std::string> mappedLibraries(pid_t pid) {
  std::vector<std::string> names;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::size_t slash = line.rfind('/');
    if (slash == std::string::npos || line.find(".so", slash) == std::string::npos) continue;
    const std::string name = line.substr(slash + 1);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

bool maps(const std::vector<std::string>& libraries, const std::string& prefix) {
  return std::any_of(libraries.begin(), libraries.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// The window and the sound come from the program's module in the build folder: a game
// without sound maps nothing of SDL, one with sound loads the module and sounds through it.
TEST(SoundModule, OnlyAGameWithSoundLoadsTheModuleAndItsClicksReachTheDevice) {
  const std::string raw = ::testing::TempDir() + "gooibak_module_" + std::to_string(getpid()) + ".raw";
  struct Case {
    const char* options;
    bool sound;
  } cases[] = {{"-gm", false}, {"-m", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    std::remove(raw.c_str());
    VtermSession s({.args = {c.options},
                    .env = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw}, {"SDL_DISKAUDIODELAY", "0"}}});
    ASSERT_TRUE(s.waitForText(25, 25, "Wil jij beginnen ?", FIRST_QUESTION)) << s.screenText();
    const std::vector<std::string> libraries = mappedLibraries(s.pid());
    EXPECT_EQ(maps(libraries, "gooibak-sdl.so"), c.sound);
    EXPECT_EQ(maps(libraries, "libSDL2"), c.sound);
    if (!c.sound) {
      for (const char* library : {"libX11", "libwayland", "libpulse", "libasound"}) {
        EXPECT_FALSE(maps(libraries, library)) << library << " comes with SDL, not with the program";
      }
    }
    s.sendKeys("j");
    ASSERT_TRUE(s.waitForText(23, 8, "╚═════╧", STEP)) << s.screenText();
    s.sendKeys("8");
    ASSERT_TRUE(s.waitForText(18, 59, "Ik neem kolom", 30s)) << s.screenText();
    s.signal(SIGTERM);
    EXPECT_EQ(s.waitForExit(2s), 128 + SIGTERM);
    std::ifstream file(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const bool sounded = std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; });
    EXPECT_EQ(sounded, c.sound) << bytes.size() << " bytes of samples";
  }
  std::remove(raw.c_str());
}

TEST(SoundFiles, AGameWithSoundLeavesNothingInTheHomeFolderOrTheTemporaryDirectory) {
  const std::filesystem::path root = ::testing::TempDir() + "gooibak_files_" + std::to_string(getpid());
  const std::filesystem::path home = root / "home", tmp = root / "tmp";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(tmp);
  // As on a machine without a user session: no runtime folder; SDL finds its own driver.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string savedRuntime = runtime == nullptr ? "" : runtime;
  unsetenv("XDG_RUNTIME_DIR");
  {
    VtermSession s({.args = {"-m"},
                    .env = {{"HOME", home.string()}, {"TMPDIR", tmp.string()}, {"SDL_AUDIODRIVER", ""}}});
    ASSERT_TRUE(s.waitForText(25, 25, "Wil jij beginnen ?", FIRST_QUESTION)) << s.screenText();
    s.sendKeys("j");
    ASSERT_TRUE(s.waitForText(23, 8, "╚═════╧", STEP)) << s.screenText();
    s.sendKeys("8");  // a drop with its clicks and falling tone, and the computer's answer
    ASSERT_TRUE(s.waitForText(18, 59, "Ik neem kolom", 30s)) << s.screenText();
    s.signal(SIGTERM);
    EXPECT_EQ(s.waitForExit(2s), 128 + SIGTERM);
  }
  if (!savedRuntime.empty()) setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
  EXPECT_EQ(contentsOf(home), std::vector<std::string>{});
  EXPECT_EQ(contentsOf(tmp), std::vector<std::string>{});
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace gooibak::testing
