// The entry of the web build: the page passes its URL options as the arguments.
#include <string>

#include "devices/answer_keys.h"
#include "game/options.h"
#include "game/startup.h"
#include "platform/web/web_host.h"
#include "platform/web/web_page.h"
#include "screen/screen_reader.h"

int main(int argc, char** argv) {
  // The page labels the keys of the questions it knows.
  gooibak_page_name_question("yesNo", std::string(gooibak::YES_NO_ANSWERS).c_str());
  gooibak_page_name_question("column", std::string(gooibak::COLUMN_ANSWERS).c_str());
  int status = 0;
  {
    gooibak::ScreenReader reader;
    auto host = gooibak::makeWebHost(reader);
    status = gooibak::runGooibak(gooibak::readCommandLine(argc, argv), *host);
  }
  gooibak_page_ended(status);
  return status;
}
