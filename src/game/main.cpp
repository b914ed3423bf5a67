/*
 * Calls openClosedStandardStreams before anything else, then hands the parsed command line to
 * runOnRealHost, which never returns.
 */
#include "game/options.h"
#include "game/real_host.h"
#include "game/startup.h"
#include "platform/process/standard_streams.h"

int main(int argc, char** argv) {
  gooibak::openClosedStandardStreams();
  gooibak::runOnRealHost(gooibak::readCommandLine(argc, argv), gooibak::runGooibak);
}
