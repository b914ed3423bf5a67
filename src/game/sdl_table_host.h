#pragma once
// The program's side of the SDL module's C table: the window and the sound over the
// module's handles, and standard error's owner lent to the module as plain functions.

#include <memory>

#include "game/sdl_module_host.h"
#include "platform/process/stderr_owner.h"
#include "platform/sdl/sdl_module.h"

namespace gooibak {

// `owner`'s say and dropping hold as the module calls them, from any thread; the owner
// is kept for the module until it releases the host.
GooibakHost hostOver(std::shared_ptr<StderrOwner> owner);

// SDL's owner made through `table` over `owner`, and the window and the sound made from
// it. None where the module makes nothing; throws where the system refuses it.
std::unique_ptr<SdlBackEnds> backEndsFrom(const GooibakSdlModule& table, std::shared_ptr<StderrOwner> owner);

}  // namespace gooibak
