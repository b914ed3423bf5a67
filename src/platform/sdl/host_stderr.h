#pragma once
// The program's standard error as the module reaches it: through the functions the
// program lent it, never by descriptor 2 itself.

#include <string_view>

#include "platform/sdl/sdl_module.h"

namespace gooibak {

// Held by whatever in the module may still say something or start a library; the last
// one to let go hands the program's functions back (GooibakHost::release).
class HostStderr {
 public:
  // `host` has all its functions.
  explicit HostStderr(const GooibakHost& host) : host_(host) {}
  ~HostStderr() { host_.release(host_.context); }
  HostStderr(const HostStderr&) = delete;
  HostStderr& operator=(const HostStderr&) = delete;

  // The program's own standard error, now.
  void say(std::string_view lines) const { host_.say(host_.context, lines.data(), lines.size()); }

  // What SDL's libraries write to descriptor 2 while one lives is dropped.
  class Dropping {
   public:
    explicit Dropping(const HostStderr& link) : link_(link) { link_.host_.startDropping(link_.host_.context); }
    ~Dropping() { link_.host_.stopDropping(link_.host_.context); }
    Dropping(const Dropping&) = delete;
    Dropping& operator=(const Dropping&) = delete;

   private:
    const HostStderr& link_;
  };

 private:
  GooibakHost host_;
};

}  // namespace gooibak
