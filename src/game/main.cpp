#include "game/startup.h"
#include "platform/real_host.h"

int main(int argc, char** argv) { gooibak::runOnRealHost(gooibak::runGooibak, argc, argv); }
