// A thousand whole games in memory: random moves by key and by click, refused columns,
// toggles and ended games, with the board, the column heights, the screen and the
// computer's moves checked against each other at every question, and memory flat.
#include <gtest/gtest.h>
#include <malloc.h>

#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "devices/mouse.h"
#include "screen/screen_layout.h"
#include "game/game_loop.h"
#include "screen/screen_colours.h"
#include "support/board_text.h"
#include "support/fake_host.h"
#include "support/parts_host.h"

namespace gooibak {
namespace {

using testing::boardCellOnScreen;
using testing::FakeClock;
using testing::PartsHost;

constexpr int GAMES = 1000;
constexpr std::uint8_t FULL_BLOCK = 219;

// Keeps only the last picture, so that a long run holds no history.
class LastFrame final : public TextDisplay {
 public:
  int videoMode() const override { return 3; }
  void present(const Frame& frame) override {
    grid = frame.grid;
    cursor = frame.cursor;
  }
  void setMouseReporting(MouseReporting) override {}
  void restore() override {}
  CellGrid grid;
  CellPos cursor;
};

class Silent final : public AudioOut {
 public:
  void prepare() override {}
  void setTone(double, TimePoint) override {}
  void silence(TimePoint) override {}
  void close() override {}
};

std::string textAt(const CellGrid& grid, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) text += static_cast<char>(grid.at(row, c).ch);
  return text;
}

enum class Question { WhoBegins, Column, Again, None };

// The player: answers each question at random, and checks the game at every column
// question. Every wait without a deadline is a question.
class Player final : public InputPump {
 public:
  Player(FakeClock& clock, LastFrame& terminal, const RulesState& rules, const Settings& settings)
      : clock_(clock), terminal_(terminal), rules_(rules), settings_(settings) {}

  void setSink(InputSink* sink) override { sink_ = sink; }
  void waitUntil(std::optional<TimePoint> deadline) override {
    if (deadline) {
      clock_.advanceTo(*deadline);
      return;
    }
    switch (question()) {
      case Question::WhoBegins: answerWhoBegins(); break;
      case Question::Column: checkGame(); answerColumn(); break;
      case Question::Again: answerAgain(); break;
      case Question::None: FAIL() << "a wait for input at no question"; throw ProgramEnd{1};
    }
  }

  int games = 0;
  int moves = 0;
  int refusals = 0;
  int clicks = 0;
  int animatedMoves = 0;
  std::size_t memoryAtGame100 = 0;
  std::size_t memoryAtEnd = 0;

 private:
  Question question() const {
    const CellGrid& grid = terminal_.grid;
    if (terminal_.cursor == CellPos{25, 44} && textAt(grid, 25, 25, 19) == "Wil jij beginnen ? ") return Question::WhoBegins;
    if (terminal_.cursor.row == 6 && textAt(grid, 6, 23, 15) == "Nog een keer ? ") return Question::Again;
    if (terminal_.cursor == CellPos{21, 75}) return Question::Column;
    return Question::None;
  }

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  void key(char ch) { sink_->key(static_cast<unsigned char>(ch)); }

  void answerWhoBegins() {
    const char answers[] = {'j', 'y', 'n', 'N', 'x'};
    const char answer = answers[pick(5)];
    if (answer == 'j' || answer == 'y' || answer == 'n' || answer == 'N') computerBegins_ = answer == 'n' || answer == 'N';
    lastComputerStones_ = -1;
    key(answer);
  }

  void answerAgain() {
    ++games;
    if (games == 100) memoryAtGame100 = mallinfo2().uordblks;
    if (games == GAMES) {
      memoryAtEnd = mallinfo2().uordblks;
      key('n');
    } else {
      key(pick(10) == 0 ? 'x' : 'j');
    }
  }

  void answerColumn() {
    std::vector<int> open, full;
    for (int c = 1; c <= 8; ++c) (rules_.columnHeight[c] < 8 ? open : full).push_back(c);
    // After a key the question does not take, it waits for a key: a click now would be
    // counted for the next pick.
    const int roll = keyOnly_ ? 15 + pick(85) : pick(100);
    const bool click = settings_.noMouse == 0 && !keyOnly_ && pick(2) == 0;
    keyOnly_ = false;
    if (roll < 6 && !full.empty()) {
      ++refusals;
      expectRefusal_ = true;
      key(static_cast<char>('0' + full[pick(static_cast<int>(full.size()))]));
    } else if (roll < 10) {
      const char toggleOrNothing = "gnxz9"[pick(5)];
      keyOnly_ = settings_.noMouse == 0 && (toggleOrNothing == 'x' || toggleOrNothing == 'z' || toggleOrNothing == '9');
      key(toggleOrNothing);
    } else if (roll < 12 || (settings_.fastDisplay == 0 && pick(2) == 0)) {
      // Mostly fast: the animation is tested elsewhere, and costs time here.
      key(settings_.fastDisplay == 0 ? 's' : "sq"[pick(2)]);
    } else if (roll < 15 && pick(4) == 0) {
      key('e');
    } else {
      // Half the time the leftmost open column: columns fill up, and get refused.
      const int column = pick(2) == 0 ? open.front() : open[pick(static_cast<int>(open.size()))];
      ++moves;
      if (settings_.fastDisplay == 0) ++animatedMoves;
      if (click) {
        // Anywhere on the column's text columns, on any row of the board.
        ++clicks;
        const CellPos at{8 + pick(15), boardCellOnScreen(1, column).column + pick(6)};
        sink_->pointer(PointerReport{at, true, false});
        sink_->pointer(PointerReport{at, false, true});
      } else {
        key(static_cast<char>('0' + column));
      }
    }
  }

  // Board, heights, screen and the computer's last move agree.
  void checkGame() {
    int humans = 0, computers = 0;
    for (int column = 1; column <= 8; ++column) {
      const int height = rules_.columnHeight[column];
      ASSERT_GE(height, 0);
      ASSERT_LE(height, 8);
      for (int row = 1; row <= 8; ++row) {
        const Piece piece = rules_.cell(row, column);
        ASSERT_EQ(piece != EMPTY, row <= height) << "column " << column << " row " << row;
        humans += piece == HUMAN;
        computers += piece == COMPUTER;
        const CellPos at = boardCellOnScreen(row, column);
        const Cell shown = terminal_.grid.at(at.row, at.column);
        if (piece == EMPTY) {
          ASSERT_NE(shown.ch, FULL_BLOCK) << "column " << column << " row " << row;
        } else {
          ASSERT_EQ(shown.ch, FULL_BLOCK) << "column " << column << " row " << row;
          ASSERT_EQ(shown.foreground(), piece == HUMAN ? colour_role::HUMAN_STONE : colour_role::COMPUTER_STONE);
        }
      }
    }
    // The computer answers every stone of the human's with one of its own, where it said.
    ASSERT_EQ(computers - humans, computerBegins_ ? 1 : 0);
    if (computers > 0) {
      const int said = terminal_.grid.at(18, 73).ch - '0';
      ASSERT_GE(said, 1);
      ASSERT_LE(said, 8);
      ASSERT_EQ(rules_.cell(rules_.columnHeight[said], said), COMPUTER);
    }
    ASSERT_TRUE(lastComputerStones_ < 0 || computers == lastComputerStones_ || computers == lastComputerStones_ + 1) << computers << " after " << lastComputerStones_ << " game " << games << " moves " << moves;
    lastComputerStones_ = computers;
    if (expectRefusal_) {
      ASSERT_EQ(textAt(terminal_.grid, 25, 20, 13), "Dat kan niet!");
    }
    expectRefusal_ = false;
  }

  FakeClock& clock_;
  LastFrame& terminal_;
  const RulesState& rules_;
  const Settings& settings_;
  InputSink* sink_ = nullptr;
  std::mt19937 random_{20240517};
  bool computerBegins_ = false;
  bool expectRefusal_ = false;
  bool keyOnly_ = false;
  int lastComputerStones_ = -1;
};

// The thousand games, on a colour screen with fast display and no sound to begin with.
struct SoakRun {
  SoakRun() {
    rules.humanPiece = HUMAN;
    rules.computerPiece = COMPUTER;
    settings.colourScreen = 1;
    settings.fastDisplay = 1;
    settings.soundOff = 1;
  }
  void play() {
    TextScreen screen(host.display());
    screen.setBackgroundColour(colour_role::COLOUR_BACKGROUND);
    Devices devices(settings, screen, host);
    settings.noMouse = devices.mouse.resetMouse() == 0 ? 1 : 0;
    ASSERT_EQ(settings.noMouse, 0);
    setUpMouse(devices, layout::BOARD_COLUMNS_PICKED);
    Game game{devices, rules, {}};
    ASSERT_NO_THROW(playGames(game));
    EXPECT_EQ(player.games, GAMES);
  }

  RulesState rules;
  Settings settings;
  FakeClock clock;
  LastFrame terminal;
  Player player{clock, terminal, rules, settings};
  Silent silent;
  std::ostringstream discard;
  PartsHost host{{.clock = clock, .input = player, .audio = silent, .out = discard, .terminal = terminal, .reportsMouse = true}};
};

TEST(Soak, AThousandGamesStayConsistent) {
  SoakRun run;
  ASSERT_NO_FATAL_FAILURE(run.play());
  // The random player did all it was meant to, many times over.
  EXPECT_GT(run.player.moves, 4 * GAMES);
  EXPECT_GT(run.player.clicks, GAMES);
  EXPECT_GT(run.player.animatedMoves, GAMES / 10);
  EXPECT_GT(run.player.refusals, 10);
}

TEST(Soak, NothingOfAFinishedGameStaysInMemory) {
  // AddressSanitizer brings an allocator of its own, whose blocks mallinfo2 does not count.
  if (mallinfo2().uordblks == 0) {
    GTEST_SKIP() << "mallinfo2 counts nothing here (AddressSanitizer's allocator), so the memory bound could not "
                    "fail; the sanitizer's leak check stands in for it";
  }
  SoakRun run;
  ASSERT_NO_FATAL_FAILURE(run.play());
  EXPECT_LE(run.player.memoryAtEnd, run.player.memoryAtGame100 + 64 * 1024);
}

}  // namespace
}  // namespace gooibak
