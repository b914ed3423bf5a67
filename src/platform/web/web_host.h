#pragma once

#include <memory>

#include "platform/host.h"
#include "platform/narrator.h"

namespace gooibak {

// The host of a run in a web page: the canvas, the page's events and clock, Web Audio;
// standard output goes to the browser's console. The narrator tells the page's live
// region what the screen shows.
std::unique_ptr<Host> makeWebHost(Narrator& narrator);

}  // namespace gooibak
