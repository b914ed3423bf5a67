// A module of another build: it has the entry and hands back a table, but with a token of
// its own. The program must read the token and call nothing else in it: each function of
// the table says so on standard error and aborts.
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/sdl_module.h"

namespace {

template <class... Arguments>
GooibakStatus calledPastTheToken(Arguments...) {
  std::fputs("the program called into a module of another build\n", stderr);
  std::abort();
}

const GooibakSdlModule TABLE{
    "gooibak-sdl-module 0123456789abcdef (another build)",
    calledPastTheToken, calledPastTheToken, calledPastTheToken, calledPastTheToken, calledPastTheToken,
    calledPastTheToken, calledPastTheToken, calledPastTheToken, calledPastTheToken, calledPastTheToken,
    calledPastTheToken, calledPastTheToken, calledPastTheToken, calledPastTheToken, calledPastTheToken,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const GooibakSdlModule* gooibak_sdl_module() { return &TABLE; }
