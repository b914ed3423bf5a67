#pragma once
// The one owner of standard error's redirection, for the whole process.

#include <mutex>
#include <string_view>

namespace gooibak {

// While any part holds it, file descriptor 2 goes to /dev/null: the terminal for as long
// as the game is on it, the sound and the window while the libraries under SDL start
// (libasound about a missing card, libwayland about a missing display), which write
// straight to descriptor 2, past SDL's log. The first hold saves where descriptor 2
// pointed and the last release puts it back, so holds may come and go on any thread in any
// order: none saves /dev/null as the original, none puts /dev/null back over it. The
// program's own messages go to the original through say(), whoever holds the silence.
class StderrOwner {
 public:
  StderrOwner() = default;
  ~StderrOwner();
  StderrOwner(const StderrOwner&) = delete;
  StderrOwner& operator=(const StderrOwner&) = delete;

  class Hold {
   public:
    explicit Hold(StderrOwner& owner) : owner_(owner) { owner_.begin(); }
    ~Hold() { owner_.end(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    StderrOwner& owner_;
  };

  // Writes the lines to the real standard error, ended by a newline.
  void say(std::string_view line);

 private:
  void begin();
  void end();

  std::mutex mutex_;
  int holders_ = 0;
  int saved_ = -1;  // where descriptor 2 pointed before the first hold, while held
};

}  // namespace gooibak
