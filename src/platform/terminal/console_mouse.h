#pragma once
// The Linux console's mouse. On a virtual console the mouse is not in the terminal's input:
// the console's mouse server (gpm) reports it on a connection of its own, which curses
// opens and reads. The program decides on the mouse before the terminal is taken over, so
// the console and its server are looked for first; curses is then told to take the
// server's connection there and nowhere else. The input pump waits on the connection too
// and, when it has something, lets curses read it here.
//
// Curses asks the server for presses and releases only; while every movement is wanted
// (the pointer shown) one more request for them goes on top of curses' own, through the
// server's library that curses loaded, and comes off again before curses changes its mouse.

#include <cstdio>
#include <functional>
#include <vector>

#include "platform/pointer_map.h"

struct Gpm_Connect;

namespace gooibak {

// One event the server reported, as curses read it: what the left button did at a
// terminal cell (0-based), or a move there.
struct ConsoleMouseEvent {
  MouseEventKind kind;
  int row = 0;
  int column = 0;
};

class ConsoleMouse {
 public:
  enum class Place { NoConsole, ConsoleWithoutServer, ConsoleWithServer };

  ConsoleMouse() = default;
  ~ConsoleMouse();
  ConsoleMouse(const ConsoleMouse&) = delete;
  ConsoleMouse& operator=(const ConsoleMouse&) = delete;

  // Whether the terminal is a Linux virtual console (its own ioctls answer) and whether
  // the console's mouse server answers there, found without taking the terminal over.
  // Curses takes the server's connection from then on only where both hold.
  Place look(int terminalFd);
  // The mouse comes from the console's server, through curses.
  bool used() const { return used_; }

  // What curses reads as its input: a pipe with nothing in it but while the server's
  // events are read here, so that curses never reads the terminal's own input. Null (and
  // errno) when the system refused one.
  std::FILE* openCursesInput();
  // Before curses' screen goes, and after, when the pipe goes too.
  void dropScreen();
  void closeCursesInput();

  // Runs `cursesSwitch` (curses' mousemask) with what the program asked of the server
  // taken off first, and every movement asked for on top afterwards where `motion`.
  void switchCurses(const std::function<void()>& cursesSwitch, bool motion);

  // The server's connection to wait on; -1 where there is none (any more).
  int fd() const;
  // Lets curses read what has come on the connection and appends it to `out`, oldest
  // first; events of other buttons are left out. False once the connection has ended:
  // it is not waited on any more, and whatever the button did meanwhile is unknown.
  bool read(std::vector<ConsoleMouseEvent>& out);

 private:
  bool loadLibrary();
  void askForMotion();
  void withdrawMotion();
  bool cursesQueuesOldestFirst();

  bool used_ = false;
  bool ended_ = false;
  void* library_ = nullptr;
  int (*open_)(Gpm_Connect*, int) = nullptr;  // the library's Gpm_Open and Gpm_Close
  int (*close_)() = nullptr;
  const int* serverFd_ = nullptr;      // the library's own gpm_fd
  bool motionAsked_ = false;
  int cursesFeed_ = -1;                // the pipe's end curses does not read
  void* reader_ = nullptr;             // curses' window of a pad: reading through it refreshes nothing
  int queueOrder_ = -1;                // -1 unknown, 1 oldest first, 0 newest first
};

}  // namespace gooibak
