#include "game/options.h"

#include <cctype>

namespace gooibak {

OptionsOutcome readOptions(int argc, const char* const* argv, Settings& settings) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-') continue;
    for (const char* p = arg + 1; *p != '\0'; ++p) {
      switch (std::tolower(static_cast<unsigned char>(*p))) {
        case 'm': settings.noMouse = 1; break;
        case 'g':
        case 'n': settings.soundOff = 1; break;
        case 's':
        case 'q': settings.fastDisplay = 1; break;
        case '?': return OptionsOutcome::Help;
        default: return OptionsOutcome::Bad;
      }
    }
  }
  return OptionsOutcome::Play;
}

void printUsage(std::ostream& out) {
  out << "GOOIBAK [opties]\n"
         "Opties zijn : -m    gebruik geen muis\n"
         "              -g    maak geen geluid\n"
         "              -s    snel display\n"
      << std::flush;
}

}  // namespace gooibak
