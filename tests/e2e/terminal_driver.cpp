// A small program over the real host, for end-to-end tests of the terminal layer alone:
// it draws a fixed picture, echoes keys and pointer reports, and obeys a few keys.
//   m / p / o  mouse reports: motion (pointer shown) / presses / off
//   c          cursor on or off
//   e          write a line on standard error, as a chatty library would
//   A          write a line on standard error and abort, as a failed check does
//   X          write a line on standard error and exit(1), as curses does out of memory
//   O          read past the end of a heap block: a fault for a sanitizer to report
//   S          call itself until the stack is used up
//   F          write through a stray pointer: a crash of another kind
//   s          stay busy, "busy" on row 12, neither reading nor taking signals, until a key
//              waits to be read or a suspend and a resize wait both (ten seconds at most)
//   q          clear the screen, give the terminal back, status 0
// Started as `gooibak_terminal_driver sound-first`, it first sounds a tone, which loads the
// SDL module, and takes the terminal over only once the module holds standard error
// (while SDL opens its device), as a slow start of SDL meets the game's terminal.
#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/terminal_host.h"
#include "platform/program_end.h"
#include "platform/text/cp437.h"
#include "platform/text/text_colour.h"
#include "platform/text_screen.h"

namespace {

using namespace gooibak;

class Recorder final : public InputSink {
 public:
  void key(int code) override { keys.push_back(code); }
  void pointer(const PointerReport& report) override { pointers.push_back(report); }
  std::vector<int> keys;
  std::vector<PointerReport> pointers;
};

void drawPicture(TextScreen& screen) {
  screen.setTextColour(colour::YELLOW);
  screen.clearScreen();
  screen.setTextPosition(1, 1);
  screen.outText("╔══ terminal ══╗"_cp437);
  // Every foreground colour, and one blinking cell.
  for (int colour = 0; colour < 16; ++colour) {
    screen.setTextColour(colour);
    screen.setTextPosition(3, 1 + colour);
    screen.outText("#");
  }
  screen.setTextColour(colour::LIGHT_RED + colour::BLINK);
  screen.setTextPosition(3, 17);
  screen.outText("*");
  screen.setTextColour(colour::WHITE);
  screen.setTextPosition(25, 80);
  screen.outText("E");
}

void showInput(TextScreen& screen, const std::string& keys, const PointerReport* last) {
  screen.setTextColour(colour::WHITE);
  screen.setTextPosition(10, 1);
  screen.outText("keys:" + keys + " ");
  if (last != nullptr) {
    char line[60];
    std::snprintf(line, sizeof line, "pointer %d,%d %s%s   ", last->position.row, last->position.column,
                  last->pressed ? "P" : "-", last->released ? "R" : "-");
    screen.setTextPosition(11, 1);
    screen.outText(line);
  }
}

// What the busy driver waits for: a key typed, or a suspend and a resize both pending, for
// the next wait to take both.
bool somethingWaits() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) > 0) return true;
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGTSTP) == 1 && sigismember(&pending, SIGWINCH) == 1;
}

// Whether descriptor 2 is the null device: a library's start is being dropped.
bool stderrDropped() {
  char link[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/fd/2", link, sizeof link - 1);
  return n > 0 && std::string_view(link, static_cast<std::size_t>(n)) == "/dev/null";
}

// A tone, and then a wait (ten seconds at most) until the sound holds standard error.
void soundFirst(Host& host) {
  const TimePoint now = host.clock().now();
  host.audio().setTone(440.0, now);
  host.audio().silence(now + Milliseconds(50));
  const TimePoint until = now + Milliseconds(10000);
  while (host.clock().now() < until && !stderrDropped()) std::this_thread::sleep_for(Milliseconds(1));
}

// Where the calls stop; never reached, but the compiler cannot know.
volatile int deepest = -1;
// An address nothing is mapped at.
volatile std::uintptr_t strayAddress = sizeof(int);

// A page of the stack at each call, kept until the call returns.
int useStack(int depth) {
  if (depth == deepest) return 0;
  volatile char page[4096];
  page[0] = static_cast<char>(depth);
  return useStack(depth + 1) + page[0];
}

}  // namespace

int main(int argc, char** argv) {
  auto host = std::make_unique<TerminalHost>();
  if (argc > 1 && std::string_view(argv[1]) == "sound-first") soundFirst(*host);
  if (!host->openDisplay()) return 2;
  TextScreen screen(host->display());
  Recorder recorder;
  host->input().setSink(&recorder);
  try {
    screen.setBackgroundColour(colour::BLUE);
    screen.setCursorType(0x1F1F);  // hidden until 'c'
    drawPicture(screen);
    std::string keys;
    PointerReport last;
    bool anyPointer = false;
    bool motion = false;
    for (;;) {
      screen.present();
      host->input().waitUntil(std::nullopt);
      for (const PointerReport& report : recorder.pointers) {
        last = report;
        anyPointer = true;
        if (motion) screen.setPointer(report.position);
      }
      recorder.pointers.clear();
      std::vector<int> typed;
      typed.swap(recorder.keys);
      for (const int key : typed) {
        keys += key > 32 && key < 127 ? static_cast<char>(key) : '.';
        switch (key) {
          case 'm':
            motion = true;
            screen.setPointer(last.position);
            host->display().setMouseReporting(MouseReporting::Motion);
            break;
          case 'p':
          case 'o':
            motion = false;
            screen.setPointer(std::nullopt);
            host->display().setMouseReporting(key == 'p' ? MouseReporting::Presses : MouseReporting::Off);
            break;
          case 'e': std::fputs("noise on standard error\n", stderr); break;
          case 'A':
            std::fputs("deliberate abort\n", stderr);
            std::abort();
          case 'X':
            std::fputs("out of memory, says the library\n", stderr);
            std::exit(1);
          case 'O': {
            std::vector<char> block(8);
            volatile std::size_t past = block.size();
            volatile char read = block.data()[past];
            (void)read;
            break;
          }
          case 'S': useStack(0); break;
          case 'F': {
            const std::uintptr_t stray = strayAddress;
            *reinterpret_cast<volatile int*>(stray) = 1;
            break;
          }
          case 'c': screen.setCursorType(screen.cursorVisible() ? 0x1F1F : DEFAULT_CURSOR_SHAPE); break;
          case 's': {
            screen.setTextPosition(12, 1);
            screen.outText("busy");
            screen.present();
            const TimePoint until = host->clock().now() + Milliseconds(10000);
            while (host->clock().now() < until && !somethingWaits()) std::this_thread::sleep_for(Milliseconds(1));
            screen.setTextPosition(12, 1);
            screen.outText("    ");
            break;
          }
          case 'q':
            screen.clearScreen();
            host->audio().close();
            screen.restoreVideoMode();
            return 0;
          default: break;
        }
      }
      showInput(screen, keys, anyPointer ? &last : nullptr);
    }
  } catch (const ProgramEnd& end) {
    host->audio().close();
    host->display().restore();
    return end.status;
  }
}
