#include "game/options.h"
#include "game/real_host.h"
#include "game/startup.h"

int main(int argc, char** argv) { gooibak::runOnRealHost(gooibak::readCommandLine(argc, argv), gooibak::runGooibak); }
