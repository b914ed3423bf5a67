#include "game/game_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "devices/mouse.h"
#include "screen/screen_layout.h"
#include "devices/speaker.h"
#include "platform/program_end.h"
#include "platform/text/text_colour.h"
#include "support/board_picture.h"
#include "support/board_text.h"
#include "support/fake_machine.h"
#include "support/game_search.h"

namespace gooibak {
namespace {

using testing::FakeHost;
using testing::Outcome;
using testing::RecordingAudio;
using testing::RulesGame;

// One whole run of playGames on the in-memory screen.
struct Rig : testing::FakeMachine {
  explicit Rig(const Settings& start) {
    settings = start;
    rules.humanPiece = HUMAN;
    rules.computerPiece = COMPUTER;
    if (settings.noMouse == 0) {
      host.displayImpl.mouse = true;
      devices.mouse.resetMouse();
      setUpMouse(devices, layout::BOARD_COLUMNS_PICKED);
    }
  }
  RulesState rules;
  Game game{devices, rules, {}};

  // 0 when playGames returned, else the status of the end that stopped it.
  int run(const std::string& keys, const std::function<void(testing::FakePump&)>& input) {
    if (input) {
      input(host.pump);
    } else {
      host.pump.type(keys);
    }
    try {
      playGames(game);
      return 0;
    } catch (const ProgramEnd& end) {
      return end.status;
    }
  }

  const CellGrid& grid() const { return screen.grid(); }
  std::string text(int row, int column, int length) const {
    std::string s;
    for (int c = column; c < column + length; ++c) s += static_cast<char>(grid().at(row, c).ch);
    return s;
  }
  std::vector<double> tones() const {
    std::vector<double> hertz;
    for (const auto& call : host.audioImpl.calls) {
      if (call.kind == RecordingAudio::Call::Tone) hertz.push_back(call.hertz);
    }
    return hertz;
  }
};

// The colours of the panel's values and of the message row, as the player sees them.
constexpr int PANEL_VALUE = colour::LIGHT_CYAN;
constexpr int MESSAGE = colour::LIGHT_RED + colour::BLINK;

// A text expected on the screen, each of its cells in one colour (BLINK added for blink).
struct Text {
  int row;
  int column;
  std::string text;
  int colour;
};

struct Plan {
  std::string keys;
  std::function<void(testing::FakePump&)> input;  // clicks and keys, in place of `keys`
  int status = 0;                // 0: playGames returned; 129: the script ran out mid-game
  RulesGame last;                // the last game as the rules alone play it
  std::string result;            // at (25, 25) in MESSAGE; empty: nothing there
  std::vector<Text> texts;       // further texts to find
  std::size_t tones = 30;        // tones sounded in the whole run
  long long elapsedMs = -1;      // time on the fake clock, when it matters
  Settings after;                // the toggles when it ends
};

struct ScriptedGame {
  const char* name;
  Settings start;
  std::function<Plan(const Settings&)> plan;
};

std::string keysFor(const std::vector<int>& columns) {
  std::string keys;
  for (const int c : columns) keys += static_cast<char>('0' + c);
  return keys;
}

// The human's columns that take the game to the goal; the test cannot go on without.
std::vector<int> movesTo(const RulesGame& start, const std::function<bool(const RulesGame&)>& goal, int maxMoves,
                         const std::vector<int>& order = {1, 2, 3, 4, 5, 6, 7, 8}) {
  const auto moves = testing::findMoves(start, goal, maxMoves, order);
  if (!moves) throw std::runtime_error("no scripted game reaches the goal");
  return *moves;
}

bool outcomeIs(const RulesGame& g, Outcome o) { return g.outcome == o; }

// A finished game: its result, the closing question answered with `replay`.
Plan finished(const Settings& s, char first, const std::vector<int>& moves, std::string result) {
  Plan p;
  p.keys = std::string(1, first) + keysFor(moves) + "n";
  p.last = testing::play(testing::startGame(first), moves);
  p.result = std::move(result);
  p.after = s;
  return p;
}

// The human's columns until some column is full with the game still open, and that column.
std::pair<std::vector<int>, int> upToAFullColumn() {
  const auto fullColumn = [](const RulesGame& g) {
    for (int c = 1; c <= 8; ++c) {
      if (!isColumnOpen(g.rules, c)) return c;
    }
    return 0;
  };
  const auto goal = [&](const RulesGame& g) { return g.outcome == Outcome::Open && fullColumn(g) != 0; };
  const auto moves = movesTo(testing::startGame('j'), goal, 16);
  return {moves, fullColumn(testing::play(testing::startGame('j'), moves))};
}

Settings fastColour() {
  Settings s;
  s.noMouse = 1;
  s.fastDisplay = 1;
  s.colourScreen = 1;
  return s;
}

const std::vector<ScriptedGame>& scriptedGames() {
  static const std::vector<ScriptedGame> games = {
      {"human begins and wins", fastColour(),
       [](const Settings& s) {
         const auto start = testing::startGame('j');
         return finished(s, 'j', movesTo(start, [](auto& g) { return outcomeIs(g, Outcome::HumanWins); }, 8),
                         " Jij wint!!! ");
       }},
      {"human wins with a run of five by filling a gap", fastColour(),
       [](const Settings& s) {
         // Against this selection a run of five needs a long game: the human plays the
         // computer's own rule from his side until one of those games ends that way.
         const auto start = testing::startGame('j');
         const auto goal = [](const RulesGame& g) { return outcomeIs(g, Outcome::HumanWins) && g.winningRun >= 5; };
         const auto moves = testing::findMirroredGame(start, goal, 50);
         if (!moves) throw std::runtime_error("no mirrored game wins with five");
         return finished(s, 'j', *moves, " Jij wint!!! ");
       }},
      {"computer begins and wins", fastColour(),
       [](const Settings& s) {
         const auto start = testing::startGame('n');
         return finished(s, 'n', movesTo(start, [](auto& g) { return outcomeIs(g, Outcome::ComputerWins); }, 8),
                         "Ik win !!!");
       }},
      {"computer begins: its first move shows turn 1 and waits for the human at 2", fastColour(),
       [](const Settings& s) {
         Plan p;
         p.keys = "n";
         p.status = 129;
         p.last = testing::startGame('n');
         ++p.last.turnShown;  // the pass of the human's first choice has begun
         p.tones = 0;
         p.after = s;
         p.texts = {{18, 73, "5", PANEL_VALUE}};  // the empty board's choice with the first random values
         return p;
       }},
      {"human begins: 64 stones and no column for the human", fastColour(),
       [](const Settings& s) {
         const auto start = testing::startGame('j');
         Plan p = finished(s, 'j', movesTo(start, [](auto& g) { return outcomeIs(g, Outcome::Draw); }, 33),
                           "Gelijk spel!!!");
         p.texts = {{12, 66, "33", PANEL_VALUE}};
         return p;
       }},
      {"computer begins: 64 stones and no column for the computer", fastColour(),
       [](const Settings& s) {
         const auto start = testing::startGame('n');
         const auto draw = [](const RulesGame& g) { return outcomeIs(g, Outcome::Draw); };
         Plan p = finished(s, 'n', movesTo(start, draw, 33, {4, 5, 3, 6, 2, 7, 1, 8}), "Gelijk spel!!!");
         p.texts = {{12, 66, "33", PANEL_VALUE}};
         return p;
       }},
      {"a full column is refused and the turn is not counted", fastColour(),
       [](const Settings& s) {
         const auto [moves, full] = upToAFullColumn();
         Plan p;
         p.keys = "j" + keysFor(moves) + static_cast<char>('0' + full) + "";
         p.status = 129;
         p.last = testing::play(testing::startGame('j'), moves);
         ++p.last.turnShown;
         p.tones = 0;
         p.after = s;
         p.texts = {{25, 20, "Dat kan niet!\x07", MESSAGE}, {21, 75, std::string(1, static_cast<char>('0' + full)), PANEL_VALUE}};
         return p;
       }},
      {"the next choice blanks the refusal, whatever it is", fastColour(),
       [](const Settings& s) {
         const auto [moves, full] = upToAFullColumn();
         Plan p;
         p.keys = "j" + keysFor(moves) + static_cast<char>('0' + full) + "q";
         p.status = 129;
         p.last = testing::play(testing::startGame('j'), moves);
         ++p.last.turnShown;
         p.tones = 0;
         p.after = s;
         p.after.fastDisplay = 0;
         p.texts = {{25, 16, std::string(18, ' '), PANEL_VALUE}, {21, 75, "q", PANEL_VALUE}};
         return p;
       }},
      {"e ends the game at once with the tune and no result", fastColour(),
       [](const Settings& s) {
         Plan p;
         p.keys = "jen";
         p.last = testing::startGame('j');
         p.last.turnShown = 1;
         p.elapsedMs = 30 * 55;
         p.after = s;
         p.texts = {{21, 75, "e", PANEL_VALUE}, {25, 16, std::string(18, ' '), PANEL_VALUE}};
         return p;
       }},
      {"with the sound off the tune is silent and takes no time", [] { auto s = fastColour(); s.soundOff = 1; return s; }(),
       [](const Settings& s) {
         Plan p;
         p.keys = "jen";
         p.last = testing::startGame('j');
         p.last.turnShown = 1;
         p.tones = 0;
         p.elapsedMs = 0;
         p.after = s;
         return p;
       }},
      {"toggles last into the next game", [] { auto s = fastColour(); s.fastDisplay = 0; return s; }(),
       [](const Settings& s) {
         // Game 1: sound off, fast display on, ended: no tune. Game 2: sound back on, one
         // stone each side without animation or clicks, ended: only its tune sounds.
         Plan p;
         p.keys = "jgse" "j" "j" "g1e" "n";
         p.last = testing::play(testing::startGame('j'), {1});
         ++p.last.turnShown;
         p.after = s;
         p.after.fastDisplay = 1;
         p.texts = {{21, 75, "e", PANEL_VALUE}};
         return p;
       }},
      {"with the mouse a click picks the column under the pointer and keys still work",
       [] { auto s = fastColour(); s.noMouse = 0; return s; }(),
       [](const Settings& s) {
         Plan p;
         p.input = [](testing::FakePump& pump) {
           pump.type("j");
           pump.click(14, 27);  // text column 27 lies in board column 4
           // Later, so that they do not arrive with the click: a waiting key wins over it.
           for (const char key : std::string("gen")) pump.typeAt(TimePoint{} + Milliseconds(1), key);
         };
         p.last = testing::play(testing::startGame('j'), {4});
         ++p.last.turnShown;
         p.tones = 0;
         p.after = s;
         p.after.soundOff = 1;
         p.texts = {{21, 75, "e", PANEL_VALUE}};
         return p;
       }},
      {"replay with capital letters", fastColour(),
       [](const Settings& s) {
         const auto first = testing::startGame('j');
         const auto win = movesTo(first, [](auto& g) { return outcomeIs(g, Outcome::HumanWins); }, 8);
         const RulesGame one = testing::play(first, win);
         const auto second = testing::startGame('n', one.rules.randomState);
         const auto lose = movesTo(second, [](auto& g) { return outcomeIs(g, Outcome::ComputerWins); }, 8);
         Plan p;
         p.keys = "J" + keysFor(win) + "YN" + keysFor(lose) + "N";
         p.last = testing::play(second, lose);
         p.result = "Ik win !!!";
         p.tones = 60;
         p.after = s;
         return p;
       }},
  };
  return games;
}

int colourAt(const Cell& cell) { return cell.foreground() + (cell.blink() ? 16 : 0); }

TEST(GameLoop, ScriptedGamesShowTheirMessagesAndEndState) {
  for (const ScriptedGame& g : scriptedGames()) {
    SCOPED_TRACE(g.name);
    const Plan p = g.plan(g.start);
    Rig rig(g.start);
    ASSERT_EQ(rig.run(p.keys, p.input), p.status);
    EXPECT_TRUE(rig.host.pump.scriptDone());

    // The board: every cell as the rules hold it; the winning four blink.
    EXPECT_TRUE(testing::showsPicture(rig.grid(), testing::BOARD_REGION, testing::boardPicture(p.last.rules)));
    int blinking = 0;
    for (int row = 1; row <= 8; ++row) {
      for (int column = 1; column <= 8; ++column) {
        const CellPos at = testing::boardCellOnScreen(row, column);
        blinking += rig.grid().at(at.row, at.column).blink() ? 1 : 0;
      }
    }
    const bool won = p.last.outcome == Outcome::HumanWins || p.last.outcome == Outcome::ComputerWins;
    EXPECT_EQ(blinking, won ? 4 : 0);
    EXPECT_EQ(rig.rules.board, p.last.rules.board);

    // The panel: turn number, the computer's words and column.
    const std::string turn = std::to_string(p.last.turnShown);
    EXPECT_EQ(rig.text(12, 66, static_cast<int>(turn.size()) + 1), turn + " ");
    EXPECT_EQ(colourAt(rig.grid().at(12, 66)), PANEL_VALUE);
    if (p.last.computerColumn != 0) {
      EXPECT_EQ(rig.text(18, 59, 15), "Ik neem kolom " + std::to_string(p.last.computerColumn));
      EXPECT_EQ(colourAt(rig.grid().at(18, 59)), colour::LIGHT_GREY);
      EXPECT_EQ(colourAt(rig.grid().at(18, 73)), PANEL_VALUE);
    } else {
      EXPECT_EQ(rig.text(18, 59, 15), std::string(15, ' '));
    }

    // The message line and the closing question.
    if (p.result.empty()) {
      if (p.status == 0) {
        EXPECT_EQ(rig.text(25, 1, 80), std::string(80, ' '));
      }
    } else {
      EXPECT_EQ(rig.text(25, 25, static_cast<int>(p.result.size())), p.result);
      for (int i = 0; i < static_cast<int>(p.result.size()); ++i) EXPECT_EQ(colourAt(rig.grid().at(25, 25 + i)), MESSAGE);
    }
    if (p.status == 0) {
      EXPECT_EQ(rig.text(6, 23, 16), "Nog een keer ? n");
      EXPECT_EQ(colourAt(rig.grid().at(6, 23)), colour::WHITE);
    } else {
      EXPECT_EQ(rig.text(6, 23, 16), std::string(16, ' '));
    }
    for (const Text& t : p.texts) {
      EXPECT_EQ(rig.text(t.row, t.column, static_cast<int>(t.text.size())), t.text) << t.row << "," << t.column;
      for (int i = 0; i < static_cast<int>(t.text.size()); ++i) {
        EXPECT_EQ(colourAt(rig.grid().at(t.row, t.column + i)), t.colour) << t.row << "," << t.column + i;
      }
    }

    // Sound, time and toggles.
    const std::vector<double> tones = rig.tones();
    EXPECT_EQ(tones.size(), p.tones);
    for (std::size_t i = 0; i < tones.size(); ++i) {
      EXPECT_DOUBLE_EQ(tones[i], pitchForDivisor(speakerDivisor(100.0 * (i % 10 + 1)))) << "tone " << i;
    }
    if (p.elapsedMs >= 0) {
      EXPECT_EQ(rig.host.clockImpl.elapsedMs(), p.elapsedMs);
    }
    EXPECT_EQ(rig.settings.soundOff, p.after.soundOff);
    EXPECT_EQ(rig.settings.fastDisplay, p.after.fastDisplay);
  }
}

}  // namespace
}  // namespace gooibak
