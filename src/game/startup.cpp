#include "game/startup.h"

#include "devices/delay.h"
#include "devices/devices.h"
#include "devices/mouse.h"
#include "game/game_loop.h"
#include "game/options.h"
#include "platform/exit_status.h"
#include "platform/program_end.h"
#include "platform/text_screen.h"
#include "rules/board.h"
#include "screen/screen_colours.h"
#include "screen/screen_layout.h"
#include "screen/title.h"

namespace gooibak {

namespace {

// Start-up to shut-down, as one run; a ProgramEnd may cut it short anywhere.
int runStages(const CommandLine& line, Host& host, Settings& settings, TextScreen& screen, Devices& devices) {
  settings.soundOff = 0;
  settings.fastDisplay = 0;
  // The mouse is asked for whatever the options say: they take effect later.
  settings.noMouse = devices.mouse.resetMouse() == 0 ? 1 : 0;
  // The sound gets ready during the calibration when the options will leave it on.
  if (line.plays() && !line.soundOff) host.audio().prepare();
  calibrateDelay(devices);

  applyOptionLetters(line, settings);
  switch (line.outcome) {
    case OptionsOutcome::Help: printUsage(host.out()); return exit_status::DONE;
    case OptionsOutcome::Bad:
      host.reportFailure(unknownOptionLines(line));
      printUsage(host.out());
      return exit_status::BAD_OPTION;
    case OptionsOutcome::Play: break;
  }

  if (!host.openDisplay()) return exit_status::CANNOT_PLAY;
  VideoConfig videoConfig;
  screen.queryVideoMode(videoConfig);
  settings.colourScreen = videoConfig.mode < 4 ? 1 : 0;
  screen.setBackgroundColour(settings.colourScreen != 0 ? colour_role::COLOUR_BACKGROUND
                                                        : colour_role::MONO_BACKGROUND);
  showTitlePages(devices);
  if (usesMouse(settings)) setUpMouse(devices, layout::BOARD_COLUMNS_PICKED);
  RulesState rules;
  rules.humanPiece = HUMAN;
  rules.computerPiece = COMPUTER;
  Game game{devices, rules, {}};
  playGames(game);
  screen.clearScreen();
  screen.restoreVideoMode();
  host.audio().close();
  return exit_status::DONE;
}

}  // namespace

int runGooibak(const CommandLine& line, Host& host) {
  // Answered at once: no calibration, no terminal, no sound device.
  switch (line.longOption) {
    case LongOption::Version: printVersion(host.out()); return exit_status::DONE;
    case LongOption::Help: printHelp(host.out()); return exit_status::DONE;
    case LongOption::None: break;
  }
  Settings settings;
  TextScreen screen(host.display());
  Devices devices(settings, screen, host);
  // However the run ends, the terminal is as it was found and the speaker silent; the
  // terminal first, since closing the sound may wait a moment for a stalled device.
  const auto giveBack = [&] {
    host.display().restore();
    host.audio().close();
  };
  try {
    return runStages(line, host, settings, screen, devices);
  } catch (const ProgramEnd& end) {
    giveBack();
    return end.status;
  } catch (...) {
    giveBack();
    throw;
  }
}

}  // namespace gooibak
