#include "game/startup.h"
#include "platform/real_host.h"

int main(int argc, char** argv) {
  auto host = gooibak::makeRealHost();
  return gooibak::runGooibak(argc, argv, *host);
}
