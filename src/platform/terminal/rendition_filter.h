#pragma once
// Curses starts every update from the normal rendition and ends it there again, so each
// small update sends its colours anew. This filter, on the way from curses to the
// terminal, holds rendition and G0 character set changes back while only cursor
// movement follows, and before anything that draws or depends on them sends the fewest
// bytes that take the terminal to what was asked: the terminal shows exactly what the
// unfiltered bytes show. Sequences may arrive split anywhere.

#include <string>
#include <string_view>

#include "platform/terminal/rendition.h"

namespace gooibak {

class RenditionFilter {
 public:
  // Filters bytes on their way to the terminal, appending what is to go out.
  void feed(std::string_view bytes, std::string& out);
  // Sends what is held back, so that the terminal is in the rendition last asked for:
  // before it is handed over or left alone. An unfinished sequence goes out as it is.
  void flush(std::string& out);
  // As for a terminal never seen.
  void reset();
  // Extended colours go out in the semicolon form, whatever form they came in.
  void useSemicolonColours(bool on) { semicolonColours_ = on; }

 private:
  enum class State { Ground, Escape, Csi, String, StringEscape };

  void ground(std::string_view& bytes, std::string& out);
  void escape(char c, std::string& out);
  void csi(char c, std::string& out);
  void inString(char c, std::string& out);
  void finishEscape(std::string& out);
  void finishCsi(std::string& out);
  void sgr(std::string_view parameters, std::string& out);
  // The sequence read so far is passed on as it is, after what is held back.
  void passSequence(std::string& out, bool keepsRendition);
  // A sequence cut short by a control: passed on, with nothing known after it.
  void broken(std::string& out);
  // The same for a byte that has no place in a sequence, which then counts on its own.
  void brokenBy(char c, std::string& out);
  void sendHeld(std::string& out);
  void forget();

  State state_ = State::Ground;
  bool oscString_ = false;  // a BEL ends it, as well as ST
  std::string sequence_;    // the escape sequence being read
  Rendition shown_;         // what the terminal is in
  Rendition wanted_;        // what the bytes so far have asked for
  char shownCharset_ = 0;   // the G0 set's final byte, 0 when not known
  char wantedCharset_ = 0;
  bool semicolonColours_ = false;
};

}  // namespace gooibak
