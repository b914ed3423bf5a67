// Where the program meets its process: standard error kept for the player, the ways out
// that skip the destructors, a system that gives too little, and a module that is there
// but not of use.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "game/build_parts.h"
#include "game/sdl_module_build.h"
#include "support/piped_run.h"
#include "support/vterm_checks.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto START = 10s;   // the calibration (about a second) and the first picture
constexpr auto QUESTION = 20s;  // the title page stands five seconds before the first question
constexpr int WIDE = 200;     // each message on one row
constexpr int ABORTED = 128 + SIGABRT;
constexpr int TERMINATED = 128 + SIGTERM;

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A folder of the test's own, removed with it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = ::testing::TempDir() + "gooibak_edge_XXXXXX";
    path_ = mkdtemp(pattern.data()) == nullptr ? std::string() : pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The program (or the terminal driver) started by a shell that first sets limits, as a
// player's `ulimit` would; no core files are left.
VtermOptions underShell(const std::string& limits, const std::string& program, const std::string& args) {
  VtermOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", "ulimit -c 0; " + limits + "; exec \"$0\" " + args, program};
  options.columns = WIDE;
  options.env = {{"LC_ALL", "C.UTF-8"}};
  return options;
}

VtermOptions driver() {
  VtermOptions options = underShell(":", GOOIBAK_TERMINAL_DRIVER, "");
  options.columns = 80;
  return options;
}

bool driverStarted(VtermSession& s) { return s.waitForText(25, 80, "E", START); }

bool atFirstQuestion(VtermSession& s) { return s.waitFor([&] { return s.rowText(25).find("Wil jij beginnen ?") != std::string::npos; }, QUESTION); }

std::string stderrLinkOf(pid_t pid) {
  char link[PATH_MAX] = {};
  const std::string fd = "/proc/" + std::to_string(pid) + "/fd/2";
  const ssize_t n = readlink(fd.c_str(), link, sizeof link - 1);
  return n > 0 ? std::string(link, static_cast<std::size_t>(n)) : std::string();
}

TEST(StandardError, AFileStaysTheProgramsOwnAndAnAbortsWordsReachIt) {
  const TempFolder folder;
  const std::string file = folder.path() + "/err.log";
  {
    VtermOptions game{.args = {"-g"}};
    game.stderrFile = file;
    VtermSession s(game);
    ASSERT_TRUE(settledOn(s, 25, 25, "Wil jij beginnen ?", QUESTION)) << s.screenText();
    EXPECT_EQ(stderrLinkOf(s.pid()), file) << "the whole game long";
    s.signal(SIGTERM);
    EXPECT_EQ(s.waitForExit(START), TERMINATED);
    EXPECT_EQ(readFile(file), "");
  }
  VtermOptions options = driver();
  options.stderrFile = file;
  VtermSession s(options);
  ASSERT_TRUE(driverStarted(s));
  s.sendKeys("eA");
  EXPECT_EQ(s.waitForExit(START), ABORTED);
  EXPECT_EQ(readFile(file), "noise on standard error\ndeliberate abort\n");
  EXPECT_TRUE(terminalGivenBack(s));
  EXPECT_TRUE(s.lineModesAsFound());
}

TEST(StandardError, OnTheTerminalWhatIsWrittenDuringTheGameShowsOnceTheTerminalIsGivenBack) {
  VtermSession s({.args = {"-g"}, .columns = WIDE});
  ASSERT_TRUE(settledOn(s, 25, 25 + (WIDE - 80) / 2, "Wil jij beginnen ?", QUESTION)) << s.screenText();
  const std::string before = s.screenText();
  // As another process would (a sanitizer's report, a library of the sound stack).
  {
    std::ofstream toStderr("/proc/" + std::to_string(s.pid()) + "/fd/2");
    toStderr << "een regel op standaardfout\n";
  }
  s.drain(300ms);
  EXPECT_EQ(s.screenText(), before) << "not on the board";
  s.signal(SIGTERM);
  EXPECT_EQ(s.waitForExit(START), TERMINATED);
  EXPECT_TRUE(s.waitFor([&] { return s.screenText().find("een regel op standaardfout") != std::string::npos; }, START))
      << s.screenText();
  EXPECT_FALSE(s.altScreen());
  EXPECT_TRUE(terminalGivenBack(s));
}

TEST(StandardError, WaysOutPastTheDestructorsGiveTheTerminalBackAndThenTheWords) {
  struct Case {
    const char* name;
    const char* keys;
    int status;
    std::string line;
    bool onlySanitized;
  } cases[] = {
      {"an abort (a failed check, std::terminate)", "A", ABORTED, "deliberate abort", false},
      {"exit from inside a library (curses out of memory)", "X", 1, "out of memory, says the library", false},
      // A sanitizer ends the program its own way, past exit handlers and signals.
      {"a sanitizer's report", "O", 1, "SUMMARY: AddressSanitizer: heap-buffer-overflow", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.onlySanitized && !sanitized()) continue;
    VtermOptions options = driver();
    // Its report's end, with the summary, on the 25 rows; the start scrolls away.
    if (c.onlySanitized) options.env.push_back({"ASAN_OPTIONS", "abort_on_error=0:print_legend=0:detect_leaks=0"});
    VtermSession s(options);
    ASSERT_TRUE(driverStarted(s));
    s.sendKeys("e");
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(10).find("keys:e") != std::string::npos; }, START));
    EXPECT_EQ(s.screenText().find("noise on standard error"), std::string::npos);
    s.sendKeys(c.keys);
    EXPECT_EQ(s.waitForExit(START), c.status);
    EXPECT_TRUE(s.waitFor([&] { return s.screenText().find(c.line) != std::string::npos; }, START)) << s.screenText();
    if (!c.onlySanitized) {
      EXPECT_NE(s.screenText().find("noise on standard error"), std::string::npos) << s.screenText();
    }
    EXPECT_TRUE(terminalGivenBack(s));
    EXPECT_TRUE(s.lineModesAsFound());
  }
}

TEST(Limits, ShortOfDescriptorsOrMemoryTheMessageNamesTheCauseAndTheTerminalIsGivenBack) {
  struct Case {
    const char* limits;
    const char* args;
    bool plays;          // reaches the first question, and is ended there by a signal
    std::string said;    // a line of what standard error shows at the end
    const char* notUnderSanitizers;  // why the case cannot run there, if it cannot
    bool sound = false;  // the sound's: a build without it has no module to load
  } cases[] = {
      {"ulimit -n 4", "-g", false, "gooibak: cannot take the terminal over: Too many open files",
       "the sanitizers' own checks need a descriptor to spare"},
      {"ulimit -n 6", "-g", false, "gooibak: cannot take the terminal over: Too many open files", nullptr},
      {"ulimit -n 7", "-g", false, "gooibak: cannot take the terminal over: Too many open files", nullptr},
      // The sound's module does not fit; the game plays silent and says why at the end.
      {"ulimit -v 30000", "", true, "gooibak: no sound: gooibak-sdl.so does not load: ",
       "AddressSanitizer maps more than the limit by itself", true},
      // The sound's thread does not fit.
      {"ulimit -v 40000", "", true, "gooibak: no sound: ", "AddressSanitizer maps more than the limit by itself", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limits);
    if (c.notUnderSanitizers != nullptr && sanitized()) {
      std::cout << "skipped under the sanitizers: " << c.limits << " (" << c.notUnderSanitizers << ")\n";
      continue;
    }
    if (c.sound && GOOIBAK_HAS_SOUND == 0) {
      std::cout << "skipped: this build has no sound (" << c.limits << ")\n";
      continue;
    }
    VtermSession s(underShell(c.limits, gooibakBinary(), c.args));
    if (c.plays) {
      ASSERT_TRUE(atFirstQuestion(s)) << s.screenText();
      s.signal(SIGTERM);
      EXPECT_EQ(s.waitForExit(START), TERMINATED);
    } else {
      EXPECT_EQ(s.waitForExit(START), 2);
    }
    EXPECT_TRUE(s.waitFor([&] { return s.screenText().find(c.said) != std::string::npos; }, START)) << s.screenText();
    EXPECT_EQ(s.screenText().find("unknown terminal type"), std::string::npos) << s.screenText();
    EXPECT_TRUE(terminalGivenBack(s));
    EXPECT_TRUE(s.lineModesAsFound());
  }
}

// A copy of the program in a folder of its own, with what lies where it looks for its
// module: beside it, and at the place it was installed to.
struct ProgramCopy {
  explicit ProgramCopy(const TempFolder& where) : folder(where.path() + "/games") {
    fs::create_directories(this->folder);
    program = this->folder + "/gooibak";
    fs::copy_file(gooibakBinary(), program);
  }
  std::string beside() const { return folder + "/" + SDL_MODULE_BESIDE; }
  std::string installed() const { return (fs::path(folder) / SDL_MODULE_INSTALLED).lexically_normal().string(); }
  void put(const std::string& path, const std::string& from) const {
    fs::create_directories(fs::path(path).parent_path());
    if (from.empty()) {
      std::ofstream(path) << "no module at all\n";
    } else {
      fs::copy_file(from, path);
    }
  }
  std::string folder;
  std::string program;
};

TEST(Module, OneThatIsThereButDoesNotLoadOrIsOfAnotherBuildIsRefusedWithItsReason) {
  if (GOOIBAK_HAS_WINDOW == 0) GTEST_SKIP() << "this build has no window: -w looks for no module";
  const std::string realModule = (fs::path(gooibakBinary()).parent_path() / SDL_MODULE_BESIDE).string();
  struct Case {
    const char* name;
    std::string junkAt;     // "beside" or "installed": a file that is no module
    std::string foreign;    // "beside": a module of another build
    bool goodBeside;        // the real module beside the program too
    std::string dutchHas, englishHas;
  } cases[] = {
      {"a junk file beside the program", "beside", "", false, "gooibak-sdl.so laadt niet: ", "gooibak-sdl.so does not load: "},
      {"a junk file where it was installed, a good module beside", "installed", "", true,
       "gooibak-sdl.so laadt niet: ", "gooibak-sdl.so does not load: "},
      {"a module of another build", "", "beside", false,
       "is van een andere bouw ('gooibak 0.0.0 sdl-module 0123456789abcdef other'; dit programma: '" +
           std::string(SDL_MODULE_BUILD) + "')",
       "is of another build ('gooibak 0.0.0 sdl-module 0123456789abcdef other'; this program: '" +
           std::string(SDL_MODULE_BUILD) + "')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder folder;
    const ProgramCopy copy(folder);
    if (c.goodBeside) copy.put(copy.beside(), realModule);
    if (!c.junkAt.empty()) copy.put(c.junkAt == "beside" ? copy.beside() : copy.installed(), "");
    if (!c.foreign.empty()) copy.put(copy.beside(), GOOIBAK_FOREIGN_MODULE);
    const PipedRun run = runPiped({"-w"}, {{"DISPLAY", ":0"}, {"LC_ALL", "C.UTF-8"}}, 20000, copy.program);
    EXPECT_EQ(run.status, 2);
    const std::string dutch = "gooibak: kan geen venster openen: ";
    const std::string english = "gooibak: cannot open a window: ";
    ASSERT_EQ(run.err.rfind(dutch, 0), 0u) << run.err;
    const std::size_t second = run.err.find('\n') + 1;
    EXPECT_NE(run.err.find(c.dutchHas), std::string::npos) << run.err;
    EXPECT_EQ(run.err.compare(second, english.size(), english), 0) << run.err;
    EXPECT_NE(run.err.find(c.englishHas, second), std::string::npos) << run.err;
    const std::string refusedPath = c.junkAt == "installed" ? copy.installed() : copy.beside();
    EXPECT_NE(run.err.find(refusedPath), std::string::npos) << "names the file: " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
  }
}

}  // namespace
}  // namespace gooibak::testing
