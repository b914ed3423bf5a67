// Where the program meets its process: standard error kept for the player, the ways out
// that skip the destructors, a system that gives too little, and a module that is there
// but not of use.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// The beginnings of the two lines that name a stack limit of `kilobytes` used up.
std::string stackDutch(int kilobytes) {
  return "gooibak: gestopt, de stack is op: de limiet is " + std::to_string(kilobytes) + " KB";
}
std::string stackEnglish(int kilobytes) {
  return "gooibak: stopped, the stack ran out: its limit is " + std::to_string(kilobytes) + " KB";
}

VtermOptions driver() {
  VtermOptions options = underShell(":", GOOIBAK_TERMINAL_DRIVER, "");
  options.columns = 80;
  return options;
}

bool driverStarted(VtermSession& s) { return s.waitForText(25, 80, "E", START); }

bool atFirstQuestion(VtermSession& s) { return s.waitFor([&] { return s.rowText(25).find("Wil jij beginnen ?") != std::string::npos; }, QUESTION); }

// The module as the build made it, beside the program.
const std::string& realModule() {
  static const std::string path = (fs::path(gooibakBinary()).parent_path() / SDL_MODULE_BESIDE).string();
  return path;
}

std::string stderrLinkOf(pid_t pid) {
  char link[PATH_MAX] = {};
  const std::string fd = "/proc/" + std::to_string(pid) + "/fd/2";
  const ssize_t n = readlink(fd.c_str(), link, sizeof link - 1);
  return n > 0 ? std::string(link, static_cast<std::size_t>(n)) : std::string();
}

// Whether descriptor 2 of the program soon points at `target` (a start of it): looked at
// every few milliseconds, as that shows nowhere on the terminal.
bool pointsSoonAt(VtermSession& s, const std::string& target) {
  const auto giveUp = std::chrono::steady_clock::now() + START;
  while (!stderrLinkOf(s.pid()).starts_with(target)) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    s.drain(5ms);
  }
  return true;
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
  // The sanitizers own the crash signals and end the program their own way, past exit
  // handlers and signals.
  enum class Build { Any, Sanitized, Plain };
  struct Case {
    const char* name;
    const char* keys;
    int status;
    std::vector<std::string> lines;
    Build build;
    std::string limits = ":";
  } cases[] = {
      {"an abort (a failed check, std::terminate)", "A", ABORTED, {"deliberate abort"}, Build::Any},
      {"exit from inside a library (curses out of memory)", "X", 1, {"out of memory, says the library"}, Build::Any},
      {"a sanitizer's report", "O", 1, {"SUMMARY: AddressSanitizer: heap-buffer-overflow"}, Build::Sanitized},
      {"the stack used up", "S", 2, {stackDutch(1024), stackEnglish(1024)}, Build::Plain, "ulimit -s 1024"},
      {"a crash of another kind (a stray pointer)", "F", 128 + SIGSEGV, {}, Build::Plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.build == (sanitized() ? Build::Plain : Build::Sanitized)) continue;
    VtermOptions options = underShell(c.limits, GOOIBAK_TERMINAL_DRIVER, "");
    options.columns = 80;
    // Its report's end, with the summary, on the 25 rows; the start scrolls away.
    if (c.build == Build::Sanitized) {
      options.env.push_back({"ASAN_OPTIONS", "abort_on_error=0:print_legend=0:detect_leaks=0"});
    }
    VtermSession s(options);
    ASSERT_TRUE(driverStarted(s));
    s.sendKeys("e");
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(10).find("keys:e") != std::string::npos; }, START));
    EXPECT_EQ(s.screenText().find("noise on standard error"), std::string::npos);
    s.sendKeys(c.keys);
    EXPECT_EQ(s.waitForExit(START), c.status);
    for (const std::string& line : c.lines) {
      EXPECT_TRUE(s.waitFor([&] { return s.screenText().find(line) != std::string::npos; }, START)) << s.screenText();
    }
    if (c.build != Build::Sanitized) {
      EXPECT_NE(s.screenText().find("noise on standard error"), std::string::npos) << s.screenText();
    }
    if (c.status != 2) {
      EXPECT_EQ(s.screenText().find("the stack ran out"), std::string::npos) << "another crash taken for the stack";
    }
    EXPECT_TRUE(terminalGivenBack(s));
    EXPECT_TRUE(s.lineModesAsFound());
  }
}

// A copy of the program (or of the terminal driver) in a folder of its own, with what lies where it looks for its
// module: beside it, and at the place it was installed to.
struct ProgramCopy {
  explicit ProgramCopy(const TempFolder& where, const std::string& from = gooibakBinary())
      : folder(where.path() + "/games") {
    fs::create_directories(this->folder);
    program = this->folder + "/" + fs::path(from).filename().string();
    fs::copy_file(from, program);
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

// A FIFO for SDL's disk driver to write the samples into. Until it is read, opening it
// for writing waits: the sound's keeper then stays inside SDL's opening of its device,
// holding standard error. Once read, whatever arrives is taken and thrown away.
class SampleFifo {
 public:
  explicit SampleFifo(const TempFolder& folder) : path_(folder.path() + "/samples.fifo") { mkfifo(path_.c_str(), 0600); }
  ~SampleFifo() {
    stopping_ = true;
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) close(fd_);
  }
  SampleFifo(const SampleFifo&) = delete;
  SampleFifo& operator=(const SampleFifo&) = delete;
  const std::string& path() const { return path_; }
  void startReading() {
    fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    reader_ = std::thread([this] {
      char buffer[8192];
      while (!stopping_) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 20) == 1 && read(fd_, buffer, sizeof buffer) <= 0) std::this_thread::sleep_for(5ms);
      }
    });
  }

 private:
  std::string path_;
  int fd_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread reader_;
};

// The sound's module loaded in the terminal, its keeper holding standard error while SDL
// opens its device just as the terminal is taken over: what standard error keeps during
// the game is still written out after the terminal on the ways out past the destructors,
// and the exit does not wait for anything on the way.
TEST(StandardError, WithTheSoundsModuleLoadedTheWaysOutPastTheDestructorsStillWriteWhatWasKept) {
  if (GOOIBAK_HAS_SOUND == 0) GTEST_SKIP() << "this build has no sound: no module to load";
  struct Case {
    const char* name;
    const char* keys;
    int status;
    std::string line;
  } cases[] = {
      {"an abort", "A", ABORTED, "deliberate abort"},
      {"exit from inside a library", "X", 1, "out of memory, says the library"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder folder;
    // The driver with the module beside it, where it looks for the module.
    const ProgramCopy copy(folder, GOOIBAK_TERMINAL_DRIVER);
    copy.put(copy.beside(), realModule());
    SampleFifo samples(folder);
    VtermOptions options = underShell(":", copy.program, "sound-first");
    options.columns = 80;
    options.env.push_back({"SDL_AUDIODRIVER", "disk"});
    options.env.push_back({"SDL_DISKAUDIOFILE", samples.path()});
    VtermSession s(options);
    ASSERT_TRUE(driverStarted(s)) << s.screenText();
    EXPECT_EQ(stderrLinkOf(s.pid()), "/dev/null") << "the keeper holds standard error as the terminal opens";
    samples.startReading();
    ASSERT_TRUE(pointsSoonAt(s, "pipe:"))
        << "kept once the keeper lets go: " << stderrLinkOf(s.pid());
    s.sendKeys("e");
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(10).find("keys:e") != std::string::npos; }, START));
    EXPECT_EQ(s.screenText().find("noise on standard error"), std::string::npos) << "not on the game's picture";
    s.sendKeys(c.keys);
    EXPECT_EQ(s.waitForExit(START), c.status) << "the way out waited";
    EXPECT_TRUE(s.waitFor([&] { return s.screenText().find(c.line) != std::string::npos; }, START)) << s.screenText();
    EXPECT_NE(s.screenText().find("noise on standard error"), std::string::npos) << s.screenText();
    EXPECT_TRUE(terminalGivenBack(s));
    EXPECT_TRUE(s.lineModesAsFound());
  }
}

// The screen as `clear` leaves it: every cell blank in the terminal's own colours, the
// cursor shown; the first `wordRows` rows may hold words (kept from standard error), in
// those colours too, and the cursor stands below them at the left.
::testing::AssertionResult leftCleared(const VtermSession& s, int wordRows) {
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const VtermCell cell = s.cell(row, column);
      const VtermCellColours colours = s.cellColours(row, column);
      const bool plain = colours.fg.kind == VtermColour::Kind::Default &&
                         colours.bg.kind == VtermColour::Kind::Default && !cell.bold && !cell.blink && !cell.reverse;
      if (!plain || (row > wordRows && cell.ch != 0 && cell.ch != U' ')) {
        return ::testing::AssertionFailure() << "not cleared at " << row << "," << column << ":\n" << s.screenText();
      }
    }
  }
  if (!s.cursorVisible()) return ::testing::AssertionFailure() << "the cursor is hidden";
  if (s.cursor() != std::pair{wordRows + 1, 1}) {
    return ::testing::AssertionFailure() << "the cursor at " << s.cursor().first << "," << s.cursor().second;
  }
  return ::testing::AssertionSuccess();
}

// The Linux console has no alternate screen and clears in the current background: every
// way out, the rescue past the destructors among them, leaves it cleared.
TEST(WayOut, WithoutAnAlternateScreenEveryWayOutLeavesTheScreenCleared) {
  struct Case {
    const char* name;
    bool driver;  // the terminal driver, else the game
    std::function<void(VtermSession&)> end;
    int status;
    int wordRows;
  } cases[] = {
      {"e n", false,
       [](VtermSession& s) {
         s.sendKeys("e");
         ASSERT_TRUE(settledOn(s, 6, 23, "Nog een keer ? ", START)) << s.screenText();
         s.sendKeys("n");
       },
       0, 0},
      {"Ctrl-C while a stone falls", false,
       [](VtermSession& s) {
         s.sendKeys("4");
         s.drain(300ms);
         s.sendKeys("\x03");
       },
       128 + SIGINT, 0},
      {"SIGTERM", false, [](VtermSession& s) { s.signal(SIGTERM); }, TERMINATED, 0},
      {"an abort, with the words kept", true, [](VtermSession& s) { s.sendKeys("eA"); }, ABORTED, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VtermOptions options = c.driver ? driver() : VtermOptions{.args = {"-s", "-m", "-g"}};
    options.term = "linux";
    VtermSession s(options);
    if (c.driver) {
      ASSERT_TRUE(driverStarted(s)) << s.screenText();
    } else {
      ASSERT_TRUE(settledOn(s, 25, 25, "Wil jij beginnen ? ", QUESTION)) << s.screenText();
      s.sendKeys("j");
      ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 1", START)) << s.screenText();
    }
    c.end(s);
    EXPECT_EQ(s.waitForExit(START), c.status);
    EXPECT_TRUE(leftCleared(s, c.wordRows));
    EXPECT_TRUE(terminalGivenBack(s));
  }
}

TEST(Limits, ShortOfDescriptorsMemoryOrStackTheMessageNamesTheCauseAndTheTerminalIsGivenBack) {
  struct Case {
    const char* limits;
    const char* args;
    bool plays;          // reaches the first question, and is ended there by a signal
    std::vector<std::string> said;  // lines of what standard error shows at the end
    const char* notUnderSanitizers;  // why the case cannot run there, if it cannot
    bool sound = false;  // the sound's: a build without it has no module to load
  } cases[] = {
      {"ulimit -n 4", "-g", false, {"gooibak: cannot take the terminal over: Too many open files"},
       "the sanitizers' own checks need a descriptor to spare"},
      {"ulimit -n 6", "-g", false, {"gooibak: cannot take the terminal over: Too many open files"}, nullptr},
      {"ulimit -n 7", "-g", false, {"gooibak: cannot take the terminal over: Too many open files"}, nullptr},
      // The sound's module does not fit; the game plays silent and says why at the end.
      {"ulimit -v 30000", "", true, {"gooibak: no sound: gooibak-sdl.so does not load: "},
       "AddressSanitizer maps more than the limit by itself", true},
      // The sound's thread does not fit.
      {"ulimit -v 40000", "", true, {"gooibak: no sound: "}, "AddressSanitizer maps more than the limit by itself",
       true},
      // Too little for curses to read the terminal's description.
      {"ulimit -s 64", "-g", false, {stackDutch(64), stackEnglish(64)},
       "the sanitizers own the crash signals, and need more stack than that themselves"},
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
    for (const std::string& line : c.said) {
      EXPECT_TRUE(s.waitFor([&] { return s.screenText().find(line) != std::string::npos; }, START)) << s.screenText();
    }
    EXPECT_EQ(s.screenText().find("unknown terminal type"), std::string::npos) << s.screenText();
    EXPECT_TRUE(terminalGivenBack(s));
    EXPECT_TRUE(s.lineModesAsFound());
  }
}

// What is answered before the terminal's description is read needs little stack: with
// 64 KB, too little for curses, the version and the help still come.
// What is answered before the terminal is taken over needs little stack: with 64 KB, too
// little for curses to take the terminal, the version, the help and a bad option's usage
// text still come, each with its status.
TEST(Limits, WithTooLittleStackForCursesWhatComesBeforeTheGameStillComes) {
  const struct {
    const char* args;
    const char* shown;
    int status;
  } cases[] = {
      {"--version", "gooibak ", 0},
      {"--help", "--version  de versie", 0},
      {"-x", "Opties zijn : -m    gebruik geen muis", 1},
      {"-?", "Opties zijn : -m    gebruik geen muis", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    VtermSession s(underShell("ulimit -s 64", gooibakBinary(), c.args));
    EXPECT_EQ(s.waitForExit(START), c.status);
    EXPECT_NE(s.screenText().find(c.shown), std::string::npos) << s.screenText();
    EXPECT_EQ(s.screenText().find("the stack ran out"), std::string::npos) << s.screenText();
  }
}

TEST(Module, OneThatIsThereButDoesNotLoadOrIsOfAnotherBuildIsRefusedWithItsReason) {
  if (GOOIBAK_HAS_WINDOW == 0) GTEST_SKIP() << "this build has no window: -w looks for no module";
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
      // Both tokens named, and nothing of the module's table called.
      {"a module of another build", "", "beside", false,
       "is van een andere bouw ('gooibak-sdl-module 0123456789abcdef (another build)'; dit programma: '" +
           std::string(SDL_MODULE_BUILD) + "')",
       "is of another build ('gooibak-sdl-module 0123456789abcdef (another build)'; this program: '" +
           std::string(SDL_MODULE_BUILD) + "')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder folder;
    const ProgramCopy copy(folder);
    if (c.goodBeside) copy.put(copy.beside(), realModule());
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
