#pragma once
// The way to the terminal that never blocks the program. Curses writes into a pipe of
// ours; the bytes are passed on to the terminal only as fast as it takes them, in the
// program's one wait, so that a terminal that stops reading stops nothing but the picture.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/terminal/rendition_filter.h"

namespace gooibak {

class TerminalOutput {
 public:
  TerminalOutput() = default;
  ~TerminalOutput();
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // Opens the pipe for curses and a way to the terminal at terminalFd that does not
  // block. False when either cannot be had.
  bool open(int terminalFd);
  void close();

  // Extended colours in the semicolon form (see RenditionFilter).
  void useSemicolonColours(bool on) { filter_.useSemicolonColours(on); }

  // Where curses is to write.
  std::FILE* cursesStream() const { return cursesStream_; }
  // The terminal's own descriptor, to wait for room on.
  int terminalFd() const { return writeFd_; }

  // Takes what curses has written so far, then bytes of our own behind it. Changes of
  // rendition are held back until something needs them (see RenditionFilter).
  void collect();
  void append(std::string_view bytes);
  // Puts out the rendition held back, for a picture that is to stay as it is. Waiting
  // for everything to go out does it too.
  void release();
  // Passes on as much as the terminal takes now. False when the terminal is gone.
  bool sendSome();
  // Waits up to `limit` for everything to go out (for the way out): true when it did.
  bool sendAll(Milliseconds limit);

  std::size_t pending() const { return pending_.size() - sent_; }

 private:
  std::FILE* cursesStream_ = nullptr;
  int pipeRead_ = -1;
  int writeFd_ = -1;
  bool ownWriteFd_ = false;
  int savedFlags_ = -1;  // the descriptor's flags, where we had to change them
  RenditionFilter filter_;
  std::string pending_;
  std::size_t sent_ = 0;
};

}  // namespace gooibak
