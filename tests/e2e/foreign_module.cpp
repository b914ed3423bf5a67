// A module of another build: it has the entry and hands back a table, but with a token of
// its own. The program must read the token and call nothing else in it.
#include "platform/sdl/sdl_module.h"

namespace {

const gooibak::SdlModuleTable TABLE{sizeof(gooibak::SdlModuleTable), "gooibak 0.0.0 sdl-module 0123456789abcdef other",
                                    nullptr};

}  // namespace

extern "C" __attribute__((visibility("default"))) const gooibak::SdlModuleTable* gooibak_sdl_module() { return &TABLE; }
