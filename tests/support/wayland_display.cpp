/*
 * Runs weston inside a window on a private X display and lets tests start clients on it, press
 * keys and read the picture back. The constructor brings up the X display, then a folder with
 * settings and cursors, then weston; the id of weston's output window is stored last and so
 * doubles as the sign that the start succeeded. Keys and captures go through the X side, while a
 * client program gets an environment that leads it to weston's socket. A known picture can then be
 * searched for in a capture.
 */
#include "support/wayland_display.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>


namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto START_LIMIT = 20s;
// A bare name, which Wayland clients look up in XDG_RUNTIME_DIR; each desktop has its own runtime
// folder, so desktops can share the name.
constexpr const char* SOCKET = "wl-0";
constexpr const char* CURSOR_THEME = "gooibak-hidden";
// The cursors a pointer over a window or its frame may show.
constexpr const char* CURSOR_NAMES[] = {"left_ptr",    "default",         "top_side",           "bottom_side",
                                        "left_side",   "right_side",      "top_left_corner",    "top_right_corner",
                                        "bottom_left_corner", "bottom_right_corner", "hand1", "pointer"};
constexpr int CURSOR_SIZE = 24;

// weston's settings: no panel, no screen blanking, no on-screen keyboard.
constexpr const char* WESTON_INI =
    "[core]\n"
    "idle-time=0\n"
    "[shell]\n"
    "panel-position=none\n"
    "locking=false\n"
    "background-color=0xff102030\n"
    "[input-method]\n"
    "path=\n";

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Appends v low byte first whatever the host's byte order: 0x10000 becomes 00 00 01 00.
void putWord(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// An X cursor file (as libXcursor and libwayland-cursor read it) of one transparent image.
std::string transparentCursor() {
  constexpr std::uint32_t IMAGE = 0xFFFD0002;
  constexpr std::uint32_t FILE_HEADER = 16;
  constexpr std::uint32_t TOC_ENTRY = 12;
  constexpr std::uint32_t IMAGE_HEADER = 36;
  std::string file = "Xcur";
  putWord(file, FILE_HEADER);
  putWord(file, 0x10000);  // version
  putWord(file, 1);        // one image
  putWord(file, IMAGE);
  putWord(file, CURSOR_SIZE);
  // Where the image starts: 16 + 12 = 28, right after the file header and its single table entry.
  // Type and size are then repeated in the image's own header and must agree with that entry.
  putWord(file, FILE_HEADER + TOC_ENTRY);
  putWord(file, IMAGE_HEADER);
  putWord(file, IMAGE);
  putWord(file, CURSOR_SIZE);
  putWord(file, 1);  // version
  for (const std::uint32_t v : {1U, 1U, 0U, 0U, 0U}) putWord(file, v);  // 1 x 1, hot spot, delay
  putWord(file, 0);                                                     // the pixel: nothing
  return file;
}

// A folder of the test's own for weston: under the tests' home.
std::string newFolder(const char* name) {
  const char* home = std::getenv("HOME");
  std::string pattern = std::string(home != nullptr && home[0] != '\0' ? home : "/tmp") + "/" + name + "-XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so the pattern is the folder's real path from here on.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
  return pattern;
}

// Under the sanitizers the leak check unwinds through the system's libraries (built without
// frame pointers) only when it unwinds fully: what SDL keeps to the end, also what the GL
// it loads for a Wayland window and unloads again left, is then known by SDL in its stack.
Environment fullUnwinding() {
  // An ordinary run, with no ASAN_OPTIONS, gets nothing added; otherwise the flag goes last, after
  // the options already set.
  const char* options = std::getenv("ASAN_OPTIONS");
  if (options == nullptr) return {};
  return {{"ASAN_OPTIONS", std::string(options) + ":fast_unwind_on_malloc=0"}};
}

}  // namespace

WestonDesktop::WestonDesktop(int width, int height)
    : x_({.width = width, .height = height, .manager = DisplayOptions::Manager::Absent}) {
  root_ = newFolder("gooibak-weston");
  // Weston is only tried once the X display is up. The folder exists either way, and the
  // destructor removes it.
  if (!x_.running() || !start(width, height)) output_.clear();
}

bool WestonDesktop::start(int width, int height) {
  namespace fs = std::filesystem;
  const fs::path root = root_;
  fs::create_directories(root / "runtime");
  // The XDG rules want a runtime folder that its owner alone can use; replacing the mode drops
  // whatever group and other bits the umask let through.
  fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  std::ofstream(root / "weston.ini") << WESTON_INI;
  const fs::path cursors = root / "icons" / CURSOR_THEME / "cursors";
  fs::create_directories(cursors);
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before weston starts.
  for (const char* name : CURSOR_NAMES) std::ofstream(cursors / name, std::ios::binary) << transparentCursor();

  const std::string log = (root / "weston.log").string();
  const Environment env = {{"DISPLAY", x_.name()},
                           {"XDG_RUNTIME_DIR", (root / "runtime").string()},
                           {"XDG_CONFIG_HOME", (root / "config").string()},
                           {"XCURSOR_PATH", (root / "icons").string()},
                           {"XCURSOR_THEME", CURSOR_THEME}};
  weston_ = spawnChild({"weston", "--backend=x11-backend.so", "--use-pixman", "--width=" + std::to_string(width),
                   "--height=" + std::to_string(height), std::string("--socket=") + SOCKET,
                   "--config=" + (root / "weston.ini").string(), "--log=" + log},
                  env, {"WAYLAND_DISPLAY", "WAYLAND_SOCKET"}, -1, -1);
  // Up once its socket takes clients and its output window shows.
  const auto giveUp = std::chrono::steady_clock::now() + START_LIMIT;
  while (std::chrono::steady_clock::now() < giveUp) {
    int raw = 0;
    // waitpid gives 0 while weston runs. Once it has ended this call reaps it, and the pid is
    // forgotten so that the destructor does not signal a number that may be in use again.
    if (waitpid(weston_, &raw, WNOHANG) == weston_) {
      weston_ = -1;
      return false;
    }
    if (fs::exists(root / "runtime" / SOCKET)) {
      // Besides finding the window this gives it the X keyboard focus, which no window manager
      // would do here and which key() depends on.
      if (auto found = x_.focusVisibleWindow({"--class", "^Weston Compositor$"})) {
        output_ = std::move(*found);
        return true;
      }
    }
    std::this_thread::sleep_for(50ms);
  }
  // On a time-out weston_ stays set, and the destructor ends the process.
  return false;
}

// Weston is waited for before its folder goes, since it may write there until it ends. The X
// display is a member and is destroyed after this body, so it outlives weston.
WestonDesktop::~WestonDesktop() {
  if (weston_ > 0) {
    kill(weston_, SIGTERM);
    int raw = 0;
    waitpid(weston_, &raw, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string WestonDesktop::log() const {
  if (!x_.running()) return "Xvfb did not start";
  return fileText(root_ + "/weston.log");
}

Environment WestonDesktop::clientEnvironment() const {
  return {{"WAYLAND_DISPLAY", SOCKET},
          {"XDG_RUNTIME_DIR", root_ + "/runtime"},
          {"SDL_VIDEODRIVER", "wayland"},
          {"XCURSOR_PATH", root_ + "/icons"},
          {"XCURSOR_THEME", CURSOR_THEME},
          {"XCURSOR_SIZE", std::to_string(CURSOR_SIZE)}};
}

// Needs a started desktop, since output_ names the window to dump. None when xwd fails or its dump
// cannot be read.
std::optional<Image> WestonDesktop::capture() const {
  const CommandResult dump = x_.run({"xwd", "-silent", "-id", output_});
  if (dump.status != 0) return std::nullopt;
  return parseXwd(dump.out);
}

// No window is named, so the key goes to whichever has the X focus: weston's output window since
// start(). Weston passes it on to its own focused client.
void WestonDesktop::key(const std::string& keysym) const { x_.run({"xdotool", "key", "--clearmodifiers", keysym}); }

// The sanitizer entry is built from the test process's own ASAN_OPTIONS, not from one in `env`,
// and comes after both other groups.
Environment WestonDesktop::withClientEnvironment(const Environment& env) const {
  Environment all = clientEnvironment();
  all.insert(all.end(), env.begin(), env.end());
  const Environment unwinding = fullUnwinding();
  all.insert(all.end(), unwinding.begin(), unwinding.end());
  return all;
}

WaylandGame::WaylandGame(const WestonDesktop& desktop, const std::vector<std::string>& options,
                         const Environment& env)
    : program_(windowArguments(options), desktop.withClientEnvironment(env), {"DISPLAY"}) {}

// Tries places row by row, so of several matches the topmost wins, then the leftmost.
std::optional<std::pair<int, int>> findPicture(const Image& image, const Image& picture) {
  if (picture.width > image.width || picture.height > image.height || picture.pixels.empty()) return std::nullopt;
  // A few pixels spread over the picture rule most places out at once.
  std::vector<std::pair<int, int>> probes;
  constexpr int PROBES = 8;
  for (int i = 0; i < PROBES; ++i) {
    for (int j = 0; j < PROBES; ++j) {
      // The middles of an 8 x 8 grid: for a width of 160 the columns are 10, 30 and so on to 150.
      // The factor is at most 15/16, so a probe stays inside even a picture one pixel wide.
      probes.emplace_back(picture.width * (2 * i + 1) / (2 * PROBES), picture.height * (2 * j + 1) / (2 * PROBES));
    }
  }
  // The bounds include the last place where the picture still fits: a picture as high as the image
  // is tried at y = 0 alone.
  for (int y = 0; y + picture.height <= image.height; ++y) {
    for (int x = 0; x + picture.width <= image.width; ++x) {
      bool maybe = true;
      for (const auto& [px, py] : probes) {
        if (!(image.at(x + px, y + py) == picture.at(px, py))) {
          maybe = false;
          break;
        }
      }
      if (!maybe) continue;
      bool same = true;
      // Probes can agree where pixels between them differ, so the rest must be compared too. The
      // break leaves just the inner loop; `same` in the condition ends the outer one.
      for (int py = 0; same && py < picture.height; ++py) {
        for (int px = 0; px < picture.width; ++px) {
          if (!(image.at(x + px, y + py) == picture.at(px, py))) {
            same = false;
            break;
          }
        }
      }
      if (same) return std::pair{x, y};
    }
  }
  return std::nullopt;
}

}  // namespace gooibak::testing
