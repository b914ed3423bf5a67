#include "game/options.h"
#include "game/startup.h"
#include "platform/real_host.h"

int main(int argc, char** argv) {
  using gooibak::FrontEnd;
  gooibak::runOnRealHost(gooibak::windowAsked(argc, argv) ? FrontEnd::Window : FrontEnd::Terminal, gooibak::runGooibak,
                         argc, argv);
}
