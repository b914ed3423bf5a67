// The mouse on the Linux console, where it comes from the console's mouse server on a
// connection of its own: the test terminal made to answer as a virtual console does
// (support/console_seam.h), and a fake server of the test's that speaks the server's
// protocol (support/fake_mouse_server.h).
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game_timing.h"
#include "play_steps.h"
#include "support/board_picture.h"
#include "support/console_seam.h"
#include "support/fake_mouse_server.h"
#include "support/game_search.h"
#include "support/terminal_colours.h"
#include "support/vterm_checks.h"
#include "support/vterm_picture.h"

namespace gooibak::testing {
namespace {

using namespace std::chrono_literals;
using Kind = MouseServerEvent::Kind;

// libvterm's mouse modes.
constexpr int NO_MOUSE = 0;
constexpr int ANY_MOTION = 3;

constexpr Region MOUSE_LABEL{23, 59, 1, 11};
// Where the pointer stands before the mouse has moved: the middle of the screen, on the
// line between two rows of cells, as the cell left of it.
constexpr int POINTER_START_ROW = 13;
constexpr int POINTER_START_COLUMN = 41;

VtermOptions withArgs(std::vector<std::string> args) {
  VtermOptions options;
  options.args = std::move(args);
  return options;
}

bool sameLook(const VtermCell& a, const VtermCell& b) {
  return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold;
}

// A cell's foreground as the PC colour: on the console's eight colours bold makes it bright.
int pcForeground(const VtermCell& cell) { return pcColourOf(cell.fg & 7) | (cell.bold ? 8 : 0); }

// The cell as the pointer shows it: same glyph, foreground XOR 15, background XOR 7.
bool invertedOf(const VtermCell& shown, const VtermCell& plain) {
  if (plain.fg < 0 || plain.bg < 0 || shown.fg < 0 || shown.bg < 0) return false;
  return shown.ch == plain.ch && pcForeground(shown) == (pcForeground(plain) ^ 15) &&
         pcColourOf(shown.bg) == (pcColourOf(plain.bg) ^ 7);
}

// Reads the program's output while the server takes in what its clients send, until the
// condition holds.
bool waitServing(VtermSession& s, FakeMouseServer& server, const std::function<bool()>& condition,
                 VtermSession::Duration timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    server.serve();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    s.drain(20ms);
  }
}

TEST(ConsoleMouse, WithoutItsServerTheConsoleHasNoMouseAndNoPointer) {
  VtermSession s(onConsole(withArgs({"-s", "-g"}), {.virtualConsole = true}));
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  EXPECT_FALSE(showsNow(s, {{"Muis aktief"}}, MOUSE_LABEL)) << s.screenText();
  EXPECT_TRUE(sameLook(s.cell(POINTER_START_ROW, POINTER_START_COLUMN),
                       s.cell(POINTER_START_ROW, POINTER_START_COLUMN - 1)));
  EXPECT_EQ(s.mouseMode(), NO_MOUSE);
  s.sendKeys("3");
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 2", STEP)) << s.screenText();
  EXPECT_EQ(humanStones(s), 1);
  EXPECT_EQ(s.mouseMode(), NO_MOUSE);
  endAndExpectRestored(s);
}

// Press and release in one piece, on column 2's bottom cell, and no key.
TEST(ConsoleMouse, FromItsServerAQuickClickThrowsInItsColumn) {
  FakeMouseServer server;
  VtermSession s(onConsole(withArgs({"-s", "-g"}), {.serverPath = server.path()}));
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  EXPECT_TRUE(showsNow(s, {{"Muis aktief"}}, MOUSE_LABEL)) << s.screenText();
  ASSERT_TRUE(waitServing(s, server, [&] { return server.clients() == 1; }, STEP)) << server.requests();
  ASSERT_EQ(server.send({{Kind::Press, 22, 16}, {Kind::Release, 22, 16}}), 2);
  ASSERT_TRUE(s.waitForText(21, 75, "2", STEP)) << s.screenText();
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 2", STEP)) << s.screenText();
  EXPECT_EQ(humanStonesPerColumn(s)[2], 1);
  EXPECT_EQ(humanStones(s), 1);
  // The console's own mouse reports are never asked for: the server reports the mouse.
  EXPECT_EQ(s.mouseMode(), NO_MOUSE);
  endAndExpectRestored(s);
}

TEST(ConsoleMouse, FromItsServerTheMoveMovesThePointer) {
  FakeMouseServer server;
  VtermSession s(onConsole(withArgs({"-s", "-g"}), {.serverPath = server.path()}));
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  // While the pointer shows, every movement is asked of the server.
  ASSERT_TRUE(waitServing(s, server, [&] { return server.clientWantsMoves(); }, STEP)) << server.requests();
  const VtermCell first = s.cell(10, 20), second = s.cell(14, 30);
  ASSERT_EQ(server.send({{Kind::Move, 10, 20}}), 1);
  EXPECT_TRUE(s.waitFor([&] { return invertedOf(s.cell(10, 20), first); }, STEP));
  // Two in one piece: the pointer stands where the last one left it.
  ASSERT_EQ(server.send({{Kind::Move, 12, 24}, {Kind::Move, 14, 30}}), 2);
  EXPECT_TRUE(s.waitFor([&] { return invertedOf(s.cell(14, 30), second); }, STEP));
  EXPECT_TRUE(sameLook(s.cell(10, 20), first));
  endAndExpectRestored(s);
}

// A stop gives the server's connection back with the terminal; on the way back the game
// opens a new one and asks for the movements again.
TEST(ConsoleMouse, AfterAStopTheServerIsAskedAnew) {
  FakeMouseServer server;
  VtermSession s(onConsole(withArgs({"-s", "-g"}), {.serverPath = server.path()}));
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  ASSERT_TRUE(waitServing(s, server, [&] { return server.clientWantsMoves(); }, STEP)) << server.requests();
  ASSERT_EQ(server.clients(), 1);
  s.signal(SIGTSTP);
  ASSERT_TRUE(waitServing(s, server, [&] { return server.clients() == 2 && server.clientWantsMoves(); }, STEP))
      << server.clients();
  ASSERT_TRUE(s.waitForSettled(STEP));
  const VtermCell plain = s.cell(16, 40);
  ASSERT_EQ(server.send({{Kind::Move, 16, 40}}), 1);
  EXPECT_TRUE(s.waitFor([&] { return invertedOf(s.cell(16, 40), plain); }, STEP));
  ASSERT_EQ(server.send({{Kind::Press, 16, 40}, {Kind::Release, 16, 40}}), 2);
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 2", STEP)) << s.screenText();
  EXPECT_EQ(humanStonesPerColumn(s)[6], 1);
  endAndExpectRestored(s);
}

// A server that stops: the keys still play, the wait does not spin on the closed
// connection, and nothing the library writes to it ends the program.
TEST(ConsoleMouse, AServerThatGoesAwayLeavesTheKeys) {
  FakeMouseServer server;
  VtermSession s(onConsole(withArgs({"-s", "-g"}), {.serverPath = server.path()}));
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  ASSERT_TRUE(waitServing(s, server, [&] { return server.clientWantsMoves(); }, STEP)) << server.requests();
  server.dropClient();
  ASSERT_TRUE(s.waitForSettled(STEP));
  s.sendKeys("3");
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 2", STEP)) << s.screenText();
  EXPECT_EQ(humanStonesPerColumn(s)[3], 1);
  ASSERT_TRUE(s.waitForSettled(STEP));
  endAndExpectRestored(s);
}

// The linux description on a pseudo-terminal (PuTTY) with the server answering all the
// same: the terminal's own mouse reports count, the server is never asked.
TEST(ConsoleMouse, OnAPseudoTerminalTheTerminalsOwnReportsCountWhateverTheServer) {
  FakeMouseServer server;
  VtermSession s(onConsole(withArgs({"-s", "-g"}), {.virtualConsole = false, .serverPath = server.path()}));
  ASSERT_TRUE(atFirstColumnQuestion(s)) << s.screenText();
  EXPECT_TRUE(showsNow(s, {{"Muis aktief"}}, MOUSE_LABEL)) << s.screenText();
  ASSERT_TRUE(s.waitFor([&] { return s.mouseMode() == ANY_MOTION; }, STEP)) << s.mouseMode();
  s.mouseMove(22, 16);
  s.mouseButton(1, true);
  s.mouseButton(1, false);
  ASSERT_TRUE(s.waitForText(21, 75, "2", STEP)) << s.screenText();
  ASSERT_TRUE(settledOn(s, 12, 59, "Beurt: 2", STEP)) << s.screenText();
  EXPECT_EQ(humanStonesPerColumn(s)[2], 1);
  server.serve();
  EXPECT_EQ(server.requests(), 0);
  endAndExpectRestored(s);
}

}  // namespace
}  // namespace gooibak::testing
