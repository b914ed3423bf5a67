// The window (-w) on a virtual X display of its own: what it costs while it waits (CPU
// and wakeups per second, all threads), and the time from a key to the changed picture, in
// the first window (1200 x 900 of 1600 x 1000) and over the whole screen; then, with sound
// on and SDL choosing its own driver, the wakeups of each thread by name at the first
// question, at the pick and at the pick after a drop.
//
// usage: window_timing [seconds of each idle measurement, default 10]
// Goal: no CPU and no wakeups while nothing blinks (at most 0.2 per second with sound).
// Exit status 1 when that is missed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/raster/text_raster.h"
#include "platform/window/window_fit.h"
#include "support/game_search.h"
#include "support/x_display.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto SETTLE = 1s;  // after the picture stands, before measuring
constexpr int LATENCY_SAMPLES = 40;

struct Usage {
  long long ticks = 0;     // user and system time of all threads, in clock ticks
  long long switches = 0;  // voluntary and involuntary context switches of all threads
};

// Context switches so far of each thread, by "name (id)".
std::map<std::string, long long> switchesByThread(pid_t pid) {
  std::map<std::string, long long> counts;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return counts;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream comm(tasks + "/" + entry->d_name + "/comm");
    std::string name;
    std::getline(comm, name);
    std::ifstream status(tasks + "/" + entry->d_name + "/status");
    long long total = 0;
    std::string line;
    while (std::getline(status, line)) {
      if (line.find("ctxt_switches:") != std::string::npos) total += std::stoll(line.substr(line.find(':') + 1));
    }
    counts[name + " (" + entry->d_name + ")"] = total;
  }
  closedir(dir);
  return counts;
}

Usage usageOf(pid_t pid) {
  Usage usage;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) usage.ticks += std::stoll(field);
  }
  for (const auto& [name, count] : switchesByThread(pid)) usage.switches += count;
  return usage;
}

// Wakeups per second of all threads over the time, printed thread by thread.
double reportThreads(const char* what, pid_t pid, double seconds) {
  const auto before = switchesByThread(pid);
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const auto after = switchesByThread(pid);
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  double total = 0;
  std::string threads;
  for (const auto& [name, count] : after) {
    const auto was = before.find(name);
    const double rate = static_cast<double>(count - (was == before.end() ? 0 : was->second)) / elapsed;
    total += rate;
    char part[96];
    std::snprintf(part, sizeof part, "%s%s %.1f", threads.empty() ? "" : ", ", name.c_str(), rate);
    threads += part;
  }
  std::printf("%-52s %.2f wakeups/s [%s]\n", what, total, threads.c_str());
  return total;
}

int threadsOf(pid_t pid) {
  int n = 0;
  DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
  if (dir == nullptr) return 0;
  while (const dirent* entry = readdir(dir)) n += entry->d_name[0] != '.';
  closedir(dir);
  return n;
}

struct Idle {
  double cpuPercent;
  double wakeupsPerSecond;
};

Idle measureIdle(pid_t pid, double seconds) {
  const Usage before = usageOf(pid);
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const Usage after = usageOf(pid);
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  return Idle{100.0 * static_cast<double>(after.ticks - before.ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / elapsed,
              static_cast<double>(after.switches - before.switches) / elapsed};
}

// Reads one screen cell of the window straight from the X server.
class CellReader {
 public:
  CellReader(const std::string& display, const std::string& window)
      : x_(XOpenDisplay(display.c_str())), window_(std::stoul(window)) {}
  ~CellReader() {
    if (x_ != nullptr) XCloseDisplay(x_);
  }
  CellReader(const CellReader&) = delete;
  CellReader& operator=(const CellReader&) = delete;

  std::vector<unsigned long> cell(CellPos pos) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(x_, window_, &attributes);
    const PictureRect fit = fitPicture(attributes.width, attributes.height, PictureShape::Monitor);
    const PictureRect in = cellInWindow(fit, pos);
    const int w = in.width, h = in.height;
    XImage* image = XGetImage(x_, window_, in.x, in.y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                              ZPixmap);
    std::vector<unsigned long> pixels;
    if (image == nullptr) return pixels;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) pixels.push_back(XGetPixel(image, x, y));
    }
    XDestroyImage(image);
    return pixels;
  }

  // A key press and release sent to the window, as a keyboard would.
  void press(KeySym key) {
    XKeyEvent event{};
    event.display = x_;
    event.window = window_;
    event.root = DefaultRootWindow(x_);
    event.same_screen = True;
    event.keycode = XKeysymToKeycode(x_, key);
    event.time = CurrentTime;
    event.type = KeyPress;
    XSendEvent(x_, window_, True, KeyPressMask, reinterpret_cast<XEvent*>(&event));
    event.type = KeyRelease;
    XSendEvent(x_, window_, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
    XFlush(x_);
  }

 private:
  Display* x_;
  Window window_;
};

// Key to picture: the game echoes each command letter after "wil je gooien ?"; g and s
// (sound and fast display) change nothing else, so they can alternate for ever.
std::vector<double> keyToPicture(const VirtualDisplay& display, const WindowedGame& game) {
  CellReader reader(display.name(), game.window());
  const CellPos echo{21, 75};
  std::vector<double> ms;
  for (int i = 0; i < LATENCY_SAMPLES; ++i) {
    const std::vector<unsigned long> before = reader.cell(echo);
    const auto sent = Clock::now();
    reader.press(i % 2 == 0 ? XK_g : XK_s);
    while (reader.cell(echo) == before) {
      if (Clock::now() - sent > 2s) return ms;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    std::this_thread::sleep_for(50ms);
  }
  return ms;
}

void reportLatency(const char* what, std::vector<double> ms) {
  if (ms.empty()) {
    std::printf("%s: no change seen\n", what);
    return;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%s (%zu keys): median %.2f ms, 90th percentile %.2f ms, max %.2f ms\n", what, ms.size(),
              ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back());
}

void report(const char* what, const Idle& idle, pid_t pid) {
  std::printf("%-52s CPU %.2f %% of a core, %.1f wakeups/s (%d threads)\n", what, idle.cpuPercent,
              idle.wakeupsPerSecond, threadsOf(pid));
}

int run(double seconds) {
  VirtualDisplay display;
  if (!display.running()) {
    std::fprintf(stderr, "window_timing: Xvfb did not start\n");
    return 2;
  }
  // The human wins, so that the end shows the blinking four; sound off, stones at once.
  const auto win = findMoves(startGame('j'), [](const RulesGame& g) { return g.outcome == Outcome::HumanWins; }, 8);
  WindowedGame game(display, {"-g", "-s"});
  if (!win || !game.waitForWindow(15s)) {
    std::fprintf(stderr, "window_timing: no window\n");
    return 2;
  }
  std::this_thread::sleep_for(8s);  // the calibration and the title page's five seconds
  std::this_thread::sleep_for(SETTLE);
  const Idle rules = measureIdle(game.pid(), seconds);
  report("rules page, waiting for j/n (nothing blinks):", rules, game.pid());

  game.key("j");
  std::this_thread::sleep_for(SETTLE);
  const Idle board = measureIdle(game.pid(), seconds);
  report("board, waiting for a column, pointer shown:", board, game.pid());

  reportLatency("key to changed picture, first window", keyToPicture(display, game));
  // The same over the whole screen, where the most pixels are scaled and shown.
  game.key("alt+Return");
  std::this_thread::sleep_for(SETTLE);
  reportLatency("key to changed picture, whole screen", keyToPicture(display, game));
  game.key("alt+Return");
  std::this_thread::sleep_for(SETTLE);

  // The letters left g and s toggled an even number of times: as they were.
  for (const int column : *win) {
    game.key(std::to_string(column));
    std::this_thread::sleep_for(500ms);
  }
  std::this_thread::sleep_for(SETTLE);
  const Idle blinking = measureIdle(game.pid(), seconds);
  report("game won, the four blink (2 switches in 16/70 s):", blinking, game.pid());

  game.key("n");
  game.waitForExit(5s);

  // With sound, animated, and the driver SDL finds itself (ALSA where no server runs).
  unsetenv("SDL_AUDIODRIVER");
  WindowedGame sounding(display, {});
  if (!sounding.waitForWindow(15s)) {
    std::fprintf(stderr, "window_timing: no window with sound\n");
    return 2;
  }
  std::this_thread::sleep_for(8s);
  std::this_thread::sleep_for(SETTLE);
  constexpr double SOUND_GOAL = 0.2;
  bool soundMet = reportThreads("with sound, the first question:", sounding.pid(), seconds) <= SOUND_GOAL;
  sounding.key("j");
  std::this_thread::sleep_for(SETTLE);
  soundMet = reportThreads("with sound, the pick:", sounding.pid(), seconds) <= SOUND_GOAL && soundMet;
  sounding.key("8");
  std::this_thread::sleep_for(14s);  // the two drops, 5.4 s at most each, and the silence after
  soundMet = reportThreads("with sound, the pick after a drop:", sounding.pid(), seconds) <= SOUND_GOAL && soundMet;
  sounding.signal(SIGTERM);
  sounding.waitForExit(5s);

  const bool met = rules.cpuPercent < 0.05 && rules.wakeupsPerSecond < 0.5 && board.cpuPercent < 0.05 &&
                   board.wakeupsPerSecond < 0.5 && soundMet;
  std::printf("goal (no CPU, no wakeups while nothing blinks; with sound <= 0.2 per second): %s\n",
              met ? "met" : "MISSED");
  return met ? 0 : 1;
}

}  // namespace
}  // namespace gooibak::testing

int main(int argc, char** argv) { return gooibak::testing::run(argc > 1 ? std::stod(argv[1]) : 10.0); }
