#include "game/options.h"
#include "game/startup.h"
#include "platform/real_host.h"

int main(int argc, char** argv) {
  using gooibak::FrontEnd;
  auto host = gooibak::makeRealHost(gooibak::windowAsked(argc, argv) ? FrontEnd::Window : FrontEnd::Terminal);
  return gooibak::runGooibak(argc, argv, *host);
}
