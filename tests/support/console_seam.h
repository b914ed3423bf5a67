#pragma once
// The program in the test terminal as on a Linux virtual console, with or without the
// console's mouse server: a library built for the tests only is preloaded into it
// (console_seam_preload.cpp), and this sets up its environment for that.

#include <cstdlib>
#include <string>

#include "support/vterm_session.h"

namespace gooibak::testing {

struct ConsoleSeam {
  bool virtualConsole = true;  // the terminal answers as a virtual console does
  std::string serverPath{};    // the fake mouse server's socket; empty: none answers
};

inline VtermOptions onConsole(VtermOptions options, const ConsoleSeam& seam) {
  options.term = "linux";
  options.env.push_back({"LD_PRELOAD", GOOIBAK_CONSOLE_SEAM});
  options.env.push_back({"GOOIBAK_TEST_CONSOLE", seam.virtualConsole ? "1" : "0"});
  if (!seam.serverPath.empty()) options.env.push_back({"GOOIBAK_TEST_MOUSE_SERVER", seam.serverPath});
  // The sanitizers' runtime comes after the preloaded library.
  const char* asan = std::getenv("ASAN_OPTIONS");
  options.env.push_back({"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"});
  // As a console's environment has it: curses left to its own rule.
  options.unsetEnv.push_back("NCURSES_GPM_TERMS");
  return options;
}

}  // namespace gooibak::testing
