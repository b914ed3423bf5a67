/*
 * Ties the terminal, standard output and the sound into one host, setting up the process before
 * play and giving the terminal back at the end.
 */
#include "game/terminal_host.h"

#include <iostream>

#include "game/session_bus.h"
#include "platform/process/rescue.h"
#include "platform/process/signals.h"

namespace gooibak {

// Members are built in declaration order, so takeOverSignals() runs after terminal_ exists and
// before audio_ does.
TerminalHost::TerminalHost() : input_(terminal_, takeOverSignals()) {
  installRescue();
  keepSoundServerFilesOut();
  // The sound's SDL asks for the bus too, on a desktop's display.
  launchNoSessionBus();
}

TerminalHost::~TerminalHost() {
  terminal_.restore();
  audio_.close();
}

std::ostream& TerminalHost::out() { return std::cout; }
void TerminalHost::reportFailure(std::string_view lines) { stderrOwner_->say(lines); }

bool TerminalHost::displayReportsMouse() { return terminal_.reportsMouse(); }

bool TerminalHost::openDisplay() {
  // Text still buffered here would otherwise come out later, over the opened screen.
  std::cout.flush();
  return terminal_.open();
}

}  // namespace gooibak
