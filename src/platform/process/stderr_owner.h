#pragma once
// The one owner of standard error's redirection, for the whole process.

#include <mutex>
#include <string_view>

namespace gooibak {

// Descriptor 2 is left as the program found it, except where it writes to a terminal:
// - While the game's picture is on that same terminal (a KeepingHold), whatever is written
//   to descriptor 2 (a sanitizer's report, a library's complaint, std::terminate's text)
//   goes into a pipe and is written out once the hold ends, after the terminal has been
//   given back. The pipe is the bounded buffer: what does not fit is dropped, no writer
//   ever waits on it, and no thread is needed to drain it.
// - While a library starts that tells descriptor 2 what it does not find (libasound a
//   missing card, libwayland a missing display: past SDL's log), a DroppingHold drops it.
// Holds may come and go on any thread in any order; the first saves where descriptor 2
// pointed and the last puts it back. The program's own messages go to the original
// through say(), whoever holds what. A way out that skips the destructors (a library's
// exit, an abort, a crash) still writes out what was kept: see rescue.h.
class StderrOwner {
 public:
  StderrOwner() = default;
  ~StderrOwner();
  StderrOwner(const StderrOwner&) = delete;
  StderrOwner& operator=(const StderrOwner&) = delete;

  // Drops what is written to descriptor 2 while libraries start, where descriptor 2 is a
  // terminal.
  class DroppingHold {
   public:
    explicit DroppingHold(StderrOwner& owner) : owner_(owner) { owner_.startDropping(); }
    ~DroppingHold() { owner_.stopDropping(); }
    DroppingHold(const DroppingHold&) = delete;
    DroppingHold& operator=(const DroppingHold&) = delete;

   private:
    StderrOwner& owner_;
  };
  // The same without the scope, for a hold that a caller outside C++ takes and lets go:
  // every start is followed by one stop.
  void startDropping() { change(0, +1, -1); }
  void stopDropping() { change(0, -1); }

  // Keeps what is written to descriptor 2 while the game's picture is on the terminal
  // `screenFd` and descriptor 2 writes to that same terminal; elsewhere it does nothing.
  class KeepingHold {
   public:
    KeepingHold(StderrOwner& owner, int screenFd);
    ~KeepingHold();
    KeepingHold(const KeepingHold&) = delete;
    KeepingHold& operator=(const KeepingHold&) = delete;

   private:
    StderrOwner& owner_;
    bool counted_ = false;
  };

  // Writes the line to the real standard error now, ended by a newline.
  void say(std::string_view line);

 private:
  enum class Target { Original, Kept, Dropped };
  // Counts the holds and points descriptor 2; with a screen, only where descriptor 2
  // writes to that terminal (false otherwise, nothing counted).
  bool change(int screens, int libraries, int screenFd = -1);
  Target wanted() const;                    // under mutex_
  void pointAt(Target target);              // under mutex_
  bool openKeeping();                       // under mutex_; the pipe
  void writeOutKept();                      // under mutex_; the pipe's text to the original

  std::mutex mutex_;
  int screens_ = 0;
  int libraries_ = 0;
  Target target_ = Target::Original;
  int saved_ = -1;    // the original descriptor 2, while it points elsewhere
  int keepRead_ = -1;  // the pipe's two ends, while the screen is held
  int keepWrite_ = -1;
  bool originalIsTerminal_ = false;
};

}  // namespace gooibak
