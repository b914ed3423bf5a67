#pragma once
// Runs the real program in a pseudo-terminal behind libvterm and reads its screen cell by
// cell. Every wait re-checks the screen as output arrives, up to a deadline. Whole
// pictures, as the screen tests write them, are checked with support/vterm_picture.h.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gooibak::testing {

struct VtermOptions {
  std::string program{};              // path of the binary; empty: the built gooibak
  std::vector<std::string> args{};    // after the program name
  std::string term = "xterm-256color";
  int rows = 25;
  int columns = 80;
  // Extra environment, added to (or replacing in) the test's own.
  std::vector<std::pair<std::string, std::string>> env{};
  // Variables left out of it, those the harness sets included.
  std::vector<std::string> unsetEnv{};
  // Standard descriptors the program starts with closed, as a shell's 2>&- leaves them.
  std::vector<int> closedDescriptors{};
  // Where standard error goes, as a shell's 2>file sends it; empty: the terminal.
  std::string stderrFile{};
  // False: the terminal reads what the program writes as Latin-1, a character a byte.
  bool utf8 = true;
};

struct VtermCell {
  char32_t ch = 0;      // 0 for an erased cell
  int fg = -1;          // palette index, -1 for the terminal's default
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

// A colour as the terminal was sent it: its default, a palette index or an RGB value.
struct VtermColour {
  enum class Kind { Default, Indexed, Direct };
  Kind kind = Kind::Default;
  int index = -1;  // Indexed
  int r = 0, g = 0, b = 0;  // Direct
  friend bool operator==(const VtermColour&, const VtermColour&) = default;
};

struct VtermCellColours {
  VtermColour fg;
  VtermColour bg;
};

class VtermSession {
 public:
  explicit VtermSession(VtermOptions options);
  ~VtermSession();  // kills the child if it still runs
  VtermSession(const VtermSession&) = delete;
  VtermSession& operator=(const VtermSession&) = delete;

  using Duration = std::chrono::milliseconds;

  // Reads the program's output until the condition holds or the time is up.
  bool waitFor(const std::function<bool()>& condition, Duration timeout);
  // Waits until the text (UTF-8) stands at row, column (1-based).
  bool waitForText(int row, int column, std::string_view text, Duration timeout);
  // Waits for the program to end: its exit status, or 128 + signal; none on time-out.
  std::optional<int> waitForExit(Duration timeout);
  // Reads whatever output arrives for this long (for checks that nothing changes).
  void drain(Duration duration);
  // Reads until the program has sent its whole picture and sleeps, waiting for input or
  // a moment: nothing is left to read and its main thread is asleep. False on time-out.
  bool waitForSettled(Duration timeout);

  // 1-based, as on the text screen.
  VtermCell cell(int row, int column) const;
  VtermCellColours cellColours(int row, int column) const;  // both kinds, unlike cell()
  std::string rowText(int row) const;  // UTF-8, erased cells as blanks, trailing blanks kept
  std::string screenText() const;      // all rows, joined by newlines

  bool altScreen() const;
  int altScreenEntries() const;  // how often the program has switched to it
  bool cursorVisible() const;
  int mouseMode() const;  // 0 none, 1 clicks, 2 drag, 3 any motion
  std::pair<int, int> cursor() const;  // row, column, 1-based

  void sendKeys(std::string_view bytes);
  // Sends while the waits read the program's output, as a terminal sends a long reply
  // and goes on showing meanwhile; bytes sent later by any means follow these.
  void sendWhileReading(std::string_view bytes);
  std::size_t bytesUnsent() const;
  bool allSent() const { return bytesUnsent() == 0; }
  // As a real terminal does, these send nothing while the program has no mouse mode on.
  void mouseMove(int row, int column);              // 1-based terminal cell
  void mouseButton(int button, bool pressed);       // 1 left
  void resize(int rows, int columns);
  void signal(int sig);
  // Closes the terminal's far side, as when the window is closed.
  void hangUp();

  // Whether the program has switched bracketed paste on.
  bool bracketedPaste() const;
  // Whether the terminal's line discipline does flow control (Ctrl-S stops output).
  bool flowControl() const;
  // Whether the line modes are those the terminal started with, as `stty -g` compares them.
  bool lineModesAsFound() const;
  // Whether it echoes what is typed.
  bool echoes() const;
  // Pastes the text as the terminal does: between markers when bracketed paste is on.
  void paste(std::string_view text);
  // Waits for the program to end without reading its output, as a terminal that has
  // stopped reading would: its exit status, or none on time-out.
  std::optional<int> waitForExitUnread(Duration timeout);

  pid_t pid() const;
  std::size_t bytesReceived() const;  // everything the program has written so far
  bool hasWritten() const;            // read or waiting to be read
  const std::string& received() const;  // the bytes themselves

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Path of the built program (set by the build as GOOIBAK_BINARY).
std::string gooibakBinary();

}  // namespace gooibak::testing
