#include "screen/screen_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/options.h"
#include "game/startup.h"
#include "support/fake_host.h"
#include "support/game_search.h"
#include "support/parts_host.h"

namespace gooibak {
namespace {

using testing::Outcome;
using testing::RulesGame;

using testing::AGAIN_TEXT;
using testing::BEGIN_TEXT;
using testing::COLUMN_TEXT;
using testing::REFUSED_TEXT;

const std::string SOUND_OFF = "Geluid uit";
const std::string SOUND_ON = "Geluid aan";
const std::string FAST_ON = "Snel aan";
const std::string FAST_OFF = "Snel uit";

// The reader beside a real run of the program: it sees every picture the terminal is
// shown and hears of every question the input is told about, in the order they come.
class ReadingTerminal final : public TextDisplay {
 public:
  explicit ReadingTerminal(ScreenReader& reader) : reader_(reader) {}
  int videoMode() const override { return 3; }
  void present(const Frame& frame) override {
    // The returned list is a temporary, so its entries can be moved out. Speech is collected only
    // here; the pump's questions just inform the reader.
    for (Spoken& s : reader_.shown(frame)) heard.push_back(std::move(s));
  }
  void setMouseReporting(MouseReporting) override {}
  void restore() override {}
  std::vector<Spoken> heard;

 private:
  ScreenReader& reader_;
};

class ReadingPump final : public InputPump {
 public:
  ReadingPump(testing::FakePump& pump, ScreenReader& reader) : pump_(pump), reader_(reader) {}
  void setSink(InputSink* sink) override { pump_.setSink(sink); }
  void waitUntil(std::optional<TimePoint> deadline) override { pump_.waitUntil(deadline); }
  void setQuestionKeys(std::string_view keys, Toggles toggles) override { reader_.asked(keys, toggles); }

 private:
  testing::FakePump& pump_;
  ScreenReader& reader_;
};

struct Listening {
  std::vector<Spoken> heard;
  std::vector<Spoken> board;  // read out at the end, where the program waits for more
};

// How the keys are typed: each long after the program has gone back to waiting (a whole
// animated move takes seconds), or all at once while the title page stands.
enum class Typing { Spaced, Ahead };

// The program with these options and keys, until it waits for more.
Listening listen(const std::vector<const char*>& options, const std::string& keys, Typing typing = Typing::Spaced) {
  ScreenReader reader;
  testing::FakeClock clock;
  testing::FakePump pump(clock);
  ReadingPump input(pump, reader);
  testing::RecordingAudio audio;
  std::ostringstream out;
  ReadingTerminal terminal(reader);
  testing::PartsHost host({.clock = clock, .input = input, .audio = audio, .out = out, .terminal = terminal,
                           .reportsMouse = true});
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto at = typing == Typing::Ahead ? std::chrono::seconds(1) : std::chrono::seconds(10 + 100 * i);
    pump.typeAt(TimePoint{} + at, static_cast<unsigned char>(keys[i]));
  }
  std::vector<const char*> argv{"gooibak"};
  argv.insert(argv.end(), options.begin(), options.end());
  const int status = runGooibak(readCommandLine(static_cast<int>(argv.size()), argv.data()), host);
  EXPECT_EQ(status, 129) << "the program waits at the end of the script";
  return {terminal.heard, reader.board()};
}

// The keys that throw into the columns, after those already typed.
std::string keysOf(std::string keys, const std::vector<int>& columns) {
  for (const int c : columns) keys += static_cast<char>('0' + c);
  return keys;
}

struct Heard {
  std::vector<std::string> texts;
  RulesGame game;
};
Heard heardInGame(char first, const std::vector<int>& columns) {
  Heard h;
  h.texts = testing::textsOfGame(first, columns, h.game);
  return h;
}

std::vector<int> movesTo(char first, const std::function<bool(const RulesGame&)>& goal, int most) {
  const auto moves = testing::findMoves(testing::startGame(first), goal, most);
  // Throwing keeps a case from going on with an empty list of moves and passing for the wrong
  // reason.
  if (!moves) throw std::runtime_error("no game found");
  return *moves;
}

std::function<bool(const RulesGame&)> outcome(Outcome o) {
  return [o](const RulesGame& g) { return g.outcome == o; };
}

// Two human moves after which the computer takes the same column twice: nothing on the
// screen changes but the board.
std::vector<int> computerRepeatsItself() {
  for (int a = 1; a <= 8; ++a) {
    for (int b = 1; b <= 8; ++b) {
      // Each of the 64 pairs needs a fresh game, since the stones of an earlier pair would change
      // the computer's answers.
      RulesGame g = testing::startGame('j');
      testing::humanTurn(g, a);
      const int first = g.computerColumn;
      testing::humanTurn(g, b);
      // The game must still be open, because an ending would bring a text of its own and the
      // repeat would no longer be the only change.
      if (g.outcome == Outcome::Open && g.computerColumn == first) return {a, b};
    }
  }
  throw std::runtime_error("the computer never repeats its column");
}

// Moves that fill a column, and that column.
std::pair<std::vector<int>, int> upToAFullColumn() {
  // Gives the first full column, or 0 for none, which cannot clash with the columns 1 to 8.
  const auto full = [](const RulesGame& g) {
    for (int c = 1; c <= 8; ++c) {
      if (!isColumnOpen(g.rules, c)) return c;
    }
    return 0;
  };
  const auto moves = movesTo('j', [&](const RulesGame& g) { return g.outcome == Outcome::Open && full(g) != 0; }, 16);
  // The search returns only the moves, so they are played again to learn which column they filled.
  return {moves, full(testing::play(testing::startGame('j'), moves))};
}

std::vector<std::string> dutchOf(const std::vector<Spoken>& spoken) {
  std::vector<std::string> texts;
  for (const Spoken& s : spoken) texts.push_back(s.dutch);
  return texts;
}

// The board as the rules hold it, read out as the reader does.
std::vector<std::string> boardOf(const RulesState& rules) {
  std::vector<std::string> columns;
  for (int c = 1; c <= 8; ++c) {
    std::string text = "kolom " + std::to_string(c) + ": ";
    int stones = 0;
    std::string sides;
    // Reads upward from row 1 and stops at the first empty cell, which relies on stones lying
    // without gaps. In column 3, a human stone under a computer stone gives "kolom 3: 2 stenen:
    // speler, computer".
    for (int r = 1; r <= 8 && rules.cell(r, c) != EMPTY; ++r, ++stones) {
      sides += (stones ? ", " : ": ") + std::string(rules.cell(r, c) == HUMAN ? "speler" : "computer");
    }
    text += stones == 0 ? "leeg" : std::to_string(stones) + (stones == 1 ? " steen" : " stenen") + sides;
    columns.push_back(text);
  }
  return columns;
}

TEST(ScreenReader, HearsAWholeGameInTheOrderTheScreenShowsIt) {
  struct Case {
    const char* what;
    std::vector<const char*> options;
    std::function<std::pair<std::string, Heard>()> game;  // the keys, and what they must make heard
  };
  const auto played = [](char first, const std::vector<int>& moves) {
    return std::pair{keysOf(std::string(1, first), moves), heardInGame(first, moves)};
  };
  const std::vector<Case> cases = {
      {"human begins and wins, every drop animated, the mouse on", {},
       [&] { return played('j', movesTo('j', outcome(Outcome::HumanWins), 8)); }},
      {"computer begins and wins, fast display", {"-s"},
       [&] { return played('n', movesTo('n', outcome(Outcome::ComputerWins), 8)); }},
      {"the computer takes the same column twice, then the end key", {"-m", "-g"},
       [&] {
         auto [keys, h] = played('j', computerRepeatsItself());
         h.texts.push_back(COLUMN_TEXT);
         return std::pair{keys + "e", h};
       }},
      {"a draw with no column left for the human", {"-s"},
       [&] { return played('j', movesTo('j', outcome(Outcome::Draw), 33)); }},
      {"a full column refused twice, a toggle, then the end key", {"-g"},
       [&] {
         const auto [moves, full] = upToAFullColumn();
         Heard h = heardInGame('j', moves);
         for (const std::string& t : {COLUMN_TEXT, REFUSED_TEXT, COLUMN_TEXT, REFUSED_TEXT, COLUMN_TEXT, SOUND_ON}) h.texts.push_back(t);
         const char fullKey = static_cast<char>('0' + full);
         return std::pair{keysOf("j", moves) + fullKey + fullKey + "ge", h};
       }},
      {"each toggle said once as its new state, in place of the question it asks again", {},
       [&] {
         Heard h{{BEGIN_TEXT, COLUMN_TEXT, SOUND_OFF, SOUND_ON, FAST_ON, SOUND_OFF, FAST_OFF}, testing::startGame('j')};
         return std::pair{std::string("jggsnqe"), h};
       }},
      {"a second game asks again who begins", {"-s"},
       [&] {
         Heard h{{BEGIN_TEXT, COLUMN_TEXT, AGAIN_TEXT, BEGIN_TEXT, COLUMN_TEXT}, testing::startGame('j')};
         return std::pair{std::string("jejje"), h};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto [keys, expected] = c.game();
    expected.texts.push_back(AGAIN_TEXT);
    const Listening l = listen(c.options, keys);
    EXPECT_EQ(dutchOf(l.heard), expected.texts);
    for (const Spoken& s : l.heard) EXPECT_FALSE(s.english.empty()) << "no English for \"" << s.dutch << "\"";
    EXPECT_EQ(dutchOf(l.board), boardOf(expected.game.rules)) << "the board read out";
  }
}

// Keys typed while the title page stands answer the questions as soon as they are asked,
// before the program waits: each question is heard all the same, and each toggle.
TEST(ScreenReader, HearsTheQuestionsThatKeysTypedAheadAnswer) {
  std::vector<std::string> computerFirst = heardInGame('n', {}).texts;
  computerFirst.push_back(COLUMN_TEXT);
  struct Case {
    const char* keys;
    std::vector<std::string> heard;
  } cases[] = {
      {"j", {BEGIN_TEXT, COLUMN_TEXT}},
      {"jgs", {BEGIN_TEXT, COLUMN_TEXT, SOUND_OFF, FAST_OFF}},  // fast display on from the start
      {"n", computerFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(dutchOf(listen({"-s"}, c.keys, Typing::Ahead).heard), c.heard);
  }
}

TEST(ScreenReader, ReadsNoBoardOffTheBoardScreen) {
  ScreenReader reader;
  CellGrid grid;
  EXPECT_TRUE(reader.shown(Frame{grid, {25, 44}, true, std::nullopt, {}}).empty());
  EXPECT_TRUE(reader.board().empty());
}

}  // namespace
}  // namespace gooibak
