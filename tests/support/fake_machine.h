#pragma once
// The devices of the game over a fake host, wired as the program wires them: what most
// device, screen and game tests start from.

#include "devices/devices.h"
#include "support/fake_host.h"

namespace gooibak::testing {

struct FakeMachine {
  FakeHost host;
  Settings settings;
  TextScreen screen{host.displayImpl};
  Devices devices{settings, screen, host};
};

}  // namespace gooibak::testing
