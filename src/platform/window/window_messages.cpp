/*
 * Composes the texts for a failed start, a lost display and X errors, and returns them as strings,
 * so showing them and ending the game stay with the caller. The public functions build a Dutch and
 * an English sentence and join them through failureLines. Display names, SDL's reason and Xlib's
 * words go through quotedAsText or shownAsText before they enter a sentence. The two X error
 * messages share failedRequest, which describes the same request in either language.
 */
#include "platform/window/window_messages.h"

#include <array>
#include <cstdio>

#include "platform/process/failure_message.h"

namespace gooibak {
namespace {

// Starts without punctuation, so the sentence before it has to end in its own comma or semicolon
// and a space.
constexpr const char* OR_TERMINAL = "or play in a terminal without -w";

// A value from the environment or from SDL, shown so that nothing of it acts on the terminal.
std::string quoted(const char* text) { return quotedAsText(text != nullptr ? text : ""); }

std::string size(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// "request 18 (X_ChangeProperty)" for the core protocol, "request 131.55" for an
// extension's, then "on 0x200002", as Xlib's own message names them.
struct RequestWords {
  const char* request;
  const char* on;
};
// An empty requestName selects the dotted form. The X error handler leaves it empty for codes from
// 128 up, and a core code that Xlib's database does not name takes this form too: 18 with minor 0
// reads "18.0".
std::string failedRequest(const XErrorReport& report, RequestWords words) {
  std::string request = std::string(words.request).append(" ").append(std::to_string(report.request));
  if (!report.requestName.empty()) {
    request.append(" (").append(shownAsText(report.requestName)).append(")");
  } else {
    request.append(".").append(std::to_string(report.minor));
  }
  // Room for "0x", the 16 digits of a 64-bit id and the closing zero, 19 characters in all.
  std::array<char, 24> id{};
  std::snprintf(id.data(), id.size(), "0x%lx", report.resource);
  return quoted(report.text.c_str()) + " " + request + " " + words.on + " " + id.data();
}

constexpr RequestWords IN_DUTCH{"bij verzoek", "op"};
constexpr RequestWords IN_ENGLISH{"in request", "on"};

}  // namespace

std::string noDisplaySetMessage() {
  return failureLines("geen beeldscherm gevonden (DISPLAY en WAYLAND_DISPLAY niet gezet)",
                      std::string("no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); start "
                                  "gooibak -w on a desktop, ") +
                          OR_TERMINAL);
}

std::string noDisplayAnswersMessage(const char* variable, const char* name) {
  // The name may be null and then shows as empty text; the variable is appended as it stands and
  // must not be null.
  const std::string where = quoted(name) + " (" + variable + ")";
  return failureLines("geen beeldscherm gevonden op " + where,
                      "no display answers at " + where + "; check that " + variable + " names a running display, " +
                          OR_TERMINAL);
}

std::string screenTooSmallMessage(int screenWidth, int screenHeight, WindowSize smallest) {
  // Both sizes are formatted once, so the two languages show the same numbers; in the Monitor
  // shape the smallest is 360 x 270.
  const std::string screen = size(screenWidth, screenHeight);
  const std::string needed = size(smallest.width, smallest.height);
  return failureLines("kan geen venster openen: het scherm is " + screen + ", het venster heeft minstens " + needed +
                          " nodig",
                      "cannot open a window: the screen is " + screen + " and the window needs at least " + needed +
                          "; use a larger screen, " + OR_TERMINAL);
}

std::string noWindowMessage(const char* reason) {
  // A null or empty reason becomes "?", so that the brackets still hold something.
  const std::string why = "(SDL: " + shownAsText(reason != nullptr && reason[0] != '\0' ? reason : "?") + ")";
  return failureLines("kan geen venster openen " + why, "cannot open a window " + why + "; " + OR_TERMINAL);
}

std::string displayLostMessage(const char* name) {
  // The name comes straight from getenv, which gives null when DISPLAY is not set; quoted turns
  // that into empty text.
  const std::string where = quoted(name);
  return failureLines("verbinding met beeldscherm " + where + " verbroken",
                      "lost the connection to display " + where +
                          "; the game has ended, start it again once the display is back");
}

std::string windowGoneMessage(const XErrorReport& report) {
  return failureLines("het venster is van buitenaf gesloten (" + failedRequest(report, IN_DUTCH) + ")",
                      "the window was destroyed from outside the game (" + failedRequest(report, IN_ENGLISH) +
                          "); the game has ended, start it again to play on");
}

std::string xErrorMessage(const char* name, const XErrorReport& report) {
  const std::string where = quoted(name);
  return failureLines("beeldscherm " + where + " meldt een fout: " + failedRequest(report, IN_DUTCH),
                      "display " + where + " reports an error: " + failedRequest(report, IN_ENGLISH) +
                          "; the game has ended: start it again, and should this come back, report it with these "
                          "lines");
}

}  // namespace gooibak
