#pragma once

#include "devices/devices.h"

namespace gooibak {

// The title page for five seconds, then the rules page, left on the screen.
void showTitlePages(Devices& devices);

}  // namespace gooibak
