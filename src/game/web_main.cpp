// The entry of the web build: the page passes its URL options as the arguments.
#include "game/options.h"
#include "game/startup.h"
#include "platform/web/web_host.h"
#include "platform/web/web_page.h"

int main(int argc, char** argv) {
  int status = 0;
  {
    auto host = gooibak::makeWebHost();
    status = gooibak::runGooibak(gooibak::readCommandLine(argc, argv), *host);
  }
  gooibak_page_ended(status);
  return status;
}
