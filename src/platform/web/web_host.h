#pragma once

#include <memory>

#include "platform/host.h"

namespace gooibak {

// The host of a run in a web page: the canvas, the page's events and clock, Web Audio;
// standard output goes to the browser's console.
std::unique_ptr<Host> makeWebHost();

}  // namespace gooibak
