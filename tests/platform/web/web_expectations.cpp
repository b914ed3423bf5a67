// Plays the browser tests' scenarios natively, on a fake machine with the real game, and
// writes what the page must show and sound: the moves to make, the pictures at each
// checkpoint rasterised by the same rasteriser (both blink phases), and the speaker's
// changes of one move. The browser test then compares the page's canvas and audio with
// these, so both builds must agree.
//
//   web_expectations <output folder>
//     expectations.json          the scenarios, their steps and checkpoints, the tones
//     <scenario>.<checkpoint>.on.rgba / .off.rgba   720 x 400 RGBA pictures

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/options.h"
#include "game/startup.h"
#include "platform/frame_copy.h"
#include "platform/raster/text_raster.h"
#include "support/board_picture.h"
#include "support/fake_host.h"
#include "support/game_search.h"
#include "support/parts_host.h"

namespace gooibak::testing {
namespace {

using std::chrono::milliseconds;

// The first input comes once the rules page has settled; each next one long after the
// program has gone back to waiting (an animated game's longest stretch is a few seconds).
constexpr milliseconds FIRST_INPUT{10'000};
constexpr milliseconds INPUT_SPACING{100'000};
constexpr milliseconds TITLE_SHOWN{3'000};
constexpr milliseconds RULES_SHOWN{9'000};
constexpr int PATH_ROW = 15;
constexpr int END_OF_INPUT = 129;  // the fake machine's input ran out while the program waited  // a board row for clicks: any row of the board picks by column

struct Shot {
  TimePoint at;
  FrameCopy frame;
};

class ShotTerminal final : public TextDisplay {
 public:
  explicit ShotTerminal(const FakeClock& clock) : clock_(clock) {}
  int videoMode() const override { return 3; }
  void present(const Frame& f) override {
    shots.push_back({clock_.now(), FrameCopy::of(f)});
  }
  void setMouseReporting(MouseReporting) override {}
  void restore() override {}

  // The picture on show just before a moment.
  const Shot& before(TimePoint t) const {
    const Shot* shown = &shots.front();
    for (const Shot& s : shots) {
      if (s.at < t) shown = &s;
    }
    return *shown;
  }
  std::vector<Shot> shots;

 private:
  const FakeClock& clock_;
};

struct Input {
  char key = 0;                   // a key, or 0 for the pointer
  int column = 0;                 // the board column clicked
  std::optional<CellPos> moveTo;  // or a move of the pointer, without a click
};

struct Checkpoint {
  std::string name;
  TimePoint before;            // the picture on show just before this moment
  std::vector<CellPos> cells;  // the cells compared; none: every cell
  bool pointerDrawn = true;    // the page has seen a mouse by then
};

// The cells that tell one turn from the next: the turn, the computer's column, the echo.
const std::vector<CellPos> TURN_CELLS{{12, 66}, {12, 67}, {18, 73}, {21, 75}};
constexpr CellPos POINTER_START{13, 41};  // where the mouse driver puts the pointer

struct Scenario {
  std::string name;
  std::string query;              // the page's URL options
  std::vector<std::string> args;  // the same options on the command line
  std::string method;             // how the browser gives the moves: keys, clicks, taps, buttons
  std::vector<Input> inputs;
  bool pagesToo = false;          // checkpoints on the title and rules pages as well
  bool recordTones = false;       // the speaker's changes after the second input
  bool wholePictures = false;     // every checkpoint compared whole
  // The board the last two checkpoints must show (the last move's answer, then the end),
  // checked here against the rules themselves.
  std::optional<RulesState> boardAtTheEnd{};
  std::vector<std::string> texts{};  // what a screen reader hears, in order
  // The input from which on the page has seen a mouse and draws the pointer: from the
  // start, or never on a page whose only pointer is touch.
  std::size_t mouseFrom = 0;
};

constexpr std::size_t NO_MOUSE = std::numeric_limits<std::size_t>::max();

// The scenario played on a page whose only pointer is touch, until a mouse moves at input
// `mouseFrom`, if ever.
Scenario touchOnly(Scenario s, std::size_t mouseFrom = NO_MOUSE) {
  s.mouseFrom = mouseFrom;
  return s;
}

std::vector<Input> keys(const std::string& text) {
  std::vector<Input> inputs;
  for (const char c : text) inputs.push_back({c, 0, std::nullopt});
  return inputs;
}

enum class Moves { Keys, Clicks, Taps };

std::vector<Input> game(char first, const std::vector<int>& columns, Moves moves) {
  const bool clicks = moves != Moves::Keys;
  std::vector<Input> inputs{{first, 0, std::nullopt}};
  // A mouse is first seen to move the pointer over the board; a touch screen has no hover.
  if (moves == Moves::Clicks) inputs.push_back({0, 0, CellPos{10, 20}});
  for (const int c : columns) {
    inputs.push_back(clicks ? Input{0, c, std::nullopt} : Input{static_cast<char>('0' + c), 0, std::nullopt});
  }
  inputs.push_back({'n', 0, std::nullopt});
  return inputs;
}

constexpr int STRAY_COLUMN = 6;

std::vector<Input> strayThenClick() {
  return {{'j', 0, std::nullopt}, {'x', 0, std::nullopt}, {0, STRAY_COLUMN, std::nullopt}, {'e', 0, std::nullopt},
          {'n', 0, std::nullopt}};
}

std::vector<Input> strayTyped() {
  return {{'j', 0, std::nullopt}, {0, 0, CellPos{PATH_ROW, 6 * STRAY_COLUMN + 5}},
          {static_cast<char>('0' + STRAY_COLUMN), 0, std::nullopt}, {'e', 0, std::nullopt}, {'n', 0, std::nullopt}};
}

// The shortest game to the outcome (of at most 8 human moves), trying columns in order.
std::vector<int> movesTo(char first, Outcome outcome, const std::vector<int>& order = {1, 2, 3, 4, 5, 6, 7, 8}) {
  for (int most = 1; most <= 8; ++most) {
    const auto goal = [&](const RulesGame& g) { return g.outcome == outcome; };
    if (const auto moves = findMoves(startGame(first), goal, most, order)) return *moves;
  }
  throw std::runtime_error("no game reaches the outcome");
}

TimePoint inputTime(std::size_t index) { return TimePoint{} + FIRST_INPUT + INPUT_SPACING * static_cast<int>(index); }

void writePicture(const std::string& path, const Frame& frame, bool blinkOn) {
  std::vector<std::uint8_t> pixels(RASTER_WIDTH * RASTER_HEIGHT * RASTER_BYTES_PER_PIXEL);
  rasterise(frame, blinkOn, RasterPixels{pixels.data(), pixels.size()});
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

// A JSON string of plain printable text.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

namespace {

// Plays one scenario and writes its pictures; returns its JSON.
std::string playScenario(const Scenario& s, const std::string& folder) {
  FakeClock clock;
  FakePump pump(clock);
  RecordingAudio audio;
  std::ostringstream output;
  ShotTerminal shots(clock);
  PartsHost host({.clock = clock, .input = pump, .audio = audio, .out = output, .terminal = shots, .reportsMouse = true});
  for (std::size_t i = 0; i < s.inputs.size(); ++i) {
    const Input& in = s.inputs[i];
    if (in.key != 0) {
      pump.typeAt(inputTime(i), static_cast<unsigned char>(in.key));
    } else if (in.moveTo) {
      pump.pointerAt(inputTime(i), PointerReport{*in.moveTo, false, false});
    } else {
      const CellPos cell{PATH_ROW, 6 * in.column + 5};
      pump.pointerAt(inputTime(i), PointerReport{cell, true, false});
      pump.pointerAt(inputTime(i), PointerReport{cell, false, true});
    }
  }
  std::vector<const char*> argv{"gooibak"};
  for (const auto& a : s.args) argv.push_back(a.c_str());
  // A scenario ends with the program, or waiting for more after its last input.
  const int status = runGooibak(readCommandLine(static_cast<int>(argv.size()), argv.data()), host);
  const bool waitsOn = status == END_OF_INPUT;
  if ((status != 0 && !waitsOn) || !pump.scriptDone()) throw std::runtime_error(s.name + " did not play out");

  std::vector<Checkpoint> checkpoints;
  if (s.pagesToo) {
    checkpoints.push_back({"title", TimePoint{} + TITLE_SHOWN, {}});
    checkpoints.push_back({"rules", TimePoint{} + RULES_SHOWN, {}});
  }
  // After each input: the picture while the program waits for the next. The first and
  // the last are compared whole, the others where the turns differ.
  const std::size_t n = s.inputs.size();
  for (std::size_t i = 0; i < n; ++i) {
    const bool last = waitsOn ? i + 1 == n : i + 2 == n;
    if (i + 1 == n && !waitsOn) break;
    std::vector<CellPos> cells;
    if (s.wholePictures) {
    } else if (s.inputs[i].moveTo) {
      cells = TURN_CELLS;
      cells.push_back(*s.inputs[i].moveTo);
      cells.push_back(POINTER_START);
    } else if (i != 0 && !last) {
      cells = TURN_CELLS;
    }
    checkpoints.push_back({"step" + std::to_string(i), i + 1 < n ? inputTime(i + 1) : TimePoint::max(), cells,
                           i >= s.mouseFrom});
  }

  // A program that waits on at the end was ended there, which took its question down.
  std::vector<FakePump::Question> questions = pump.questions;
  if (waitsOn && !questions.empty() && questions.back().keys.empty()) questions.pop_back();

  std::ostringstream json;
  json.precision(17);
  json << "{\"query\":" << quoted(s.query) << ",\"method\":" << quoted(s.method) << ",\"steps\":[";
  for (std::size_t i = 0; i < s.inputs.size(); ++i) {
    const Input& in = s.inputs[i];
    if (i) json << ",";
    if (in.key != 0) {
      json << "{\"key\":" << quoted(std::string(1, in.key)) << "}";
    } else if (in.moveTo) {
      json << "{\"move\":[" << in.moveTo->row << "," << in.moveTo->column << "]}";
    } else {
      json << "{\"click\":[" << PATH_ROW << "," << 6 * in.column + 5 << "]}";
    }
  }
  json << "],\"checkpoints\":[";
  for (std::size_t i = 0; i < checkpoints.size(); ++i) {
    const Checkpoint& c = checkpoints[i];
    const Shot& shot = shots.before(c.before);
    const std::string base = folder + "/" + s.name + "." + c.name;
    Frame frame = shot.frame.frame();
    if (!c.pointerDrawn) frame.pointer.reset();
    if (s.boardAtTheEnd && i + 2 >= checkpoints.size()) {
      const ::testing::AssertionResult board = showsPicture(shot.frame.grid, BOARD_REGION, boardPicture(*s.boardAtTheEnd));
      if (!board) throw std::runtime_error(s.name + "/" + c.name + " is not the board of the rules:\n" + board.message());
    }
    writePicture(base + ".on.rgba", frame, true);
    // A picture that does not blink has one phase only.
    if (frameBlinks(frame)) writePicture(base + ".off.rgba", frame, false);
    // The keys of the question that stood then: the page offers those.
    std::string question;
    for (const auto& q : questions) {
      if (q.at < c.before) question = q.keys;
    }
    if (i) json << ",";
    json << "{\"name\":" << quoted(c.name) << ",\"question\":" << quoted(question) << ",\"cells\":[";
    for (std::size_t k = 0; k < c.cells.size(); ++k) {
      json << (k ? "," : "") << "[" << c.cells[k].row << "," << c.cells[k].column << "]";
    }
    json << "]}";
  }
  json << "]";
  json << ",\"texts\":[";
  for (std::size_t i = 0; i < s.texts.size(); ++i) json << (i ? "," : "") << quoted(s.texts[i]);
  json << "]";
  if (s.recordTones) {
    // The speaker's changes from the second input (the first stone) up to the third.
    json << ",\"tones\":[";
    bool first = true;
    for (const auto& call : audio.calls) {
      if (call.at < inputTime(1) || call.at >= inputTime(2) || call.kind == RecordingAudio::Call::Close ||
          call.kind == RecordingAudio::Call::Prepare) {
        continue;
      }
      const double ms = std::chrono::duration<double, std::milli>(call.at - inputTime(1)).count();
      json << (first ? "" : ",") << "{\"hertz\":" << call.hertz << ",\"ms\":" << ms << "}";
      first = false;
    }
    json << "]";
  }
  json << "}";
  return json.str();
}

// A whole game and what it makes heard, up to the question for another.
Scenario wholeGame(Scenario s, char first, const std::vector<int>& columns, Moves moves) {
  s.inputs = game(first, columns, moves);
  RulesGame end;
  s.texts = textsOfGame(first, columns, end);
  s.texts.push_back(AGAIN_TEXT);
  return s;
}

std::vector<Scenario> scenarios() {
  const auto buttonsGame = [] {
    // The column buttons and the question's keys alone: a toggle on the first turn too.
    const auto columns = movesTo('j', Outcome::HumanWins, {4, 5, 3, 6, 2, 7, 1, 8});
    std::vector<Input> inputs = game('j', columns, Moves::Keys);
    inputs.insert(inputs.begin() + 1, Input{'s', 0, std::nullopt});
    return inputs;
  };
  return {
      {"pages", "", {}, "keys", keys("j"), true, false},
      {"keys", "", {}, "keys", game('j', movesTo('j', Outcome::HumanWins), Moves::Keys)},
      {"clicks", "?s", {"-s"}, "clicks", game('n', movesTo('n', Outcome::ComputerWins), Moves::Clicks)},
      touchOnly({"taps", "?s", {"-s"}, "taps",
                 game('j', movesTo('j', Outcome::ComputerWins, {8, 7, 6, 5, 4, 3, 2, 1}), Moves::Taps)}),
      {"buttons", "?m&s", {"-m", "-s"}, "buttons",
       game('j', movesTo('j', Outcome::HumanWins, {4, 5, 3, 6, 2, 7, 1, 8}), Moves::Keys)},
      {"options", "?mg&s", {"-mg", "-s"}, "keys", keys("j4")},
      {"sound", "", {}, "keys", keys("j4"), false, true},
      {"again", "?g", {"-g"}, "keys", keys("jen")},
      // A key that means nothing, then a click on column 6; and the same move typed, the
      // pointer standing where the click left it: both must come to the same pictures.
      {"stray", "?s", {"-s"}, "clicks", strayThenClick(), false, false, true},
      {"strayTyped", "?s", {"-s"}, "keys", strayTyped(), false, false, true, play(startGame('j'), {STRAY_COLUMN}).rules},
      wholeGame({"spoken", "?s", {"-s"}, "keys", {}, false, false}, 'n', movesTo('n', Outcome::ComputerWins), Moves::Keys),
      {"layout", "", {}, "buttons", buttonsGame()},
      touchOnly({"layoutTouch", "", {}, "buttons", buttonsGame()}),
      // On a touch screen a mouse moves over the board at the first pick.
      touchOnly({"touchPointer", "?s", {"-s"}, "keys", {{'j', 0, std::nullopt}, {0, 0, CellPos{10, 20}},
                                                       {'e', 0, std::nullopt}, {'n', 0, std::nullopt}}},
                1),
  };
}

}  // namespace
}  // namespace gooibak::testing

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: web_expectations <output folder>\n";
    return 2;
  }
  const std::string folder = argv[1];
  try {
    std::ostringstream json;
    json << "{\"width\":" << gooibak::RASTER_WIDTH << ",\"height\":" << gooibak::RASTER_HEIGHT
         << ",\"cellWidth\":" << gooibak::CELL_WIDTH << ",\"cellHeight\":" << gooibak::CELL_HEIGHT;
    // The usage text as the program prints it, for the page's end line after a bad option.
    std::ostringstream usage;
    gooibak::printUsage(usage);
    json << ",\"usage\":[";
    std::istringstream lines(usage.str());
    bool firstLine = true;
    for (std::string line; std::getline(lines, line); firstLine = false) {
      json << (firstLine ? "" : ",") << gooibak::testing::quoted(line);
    }
    json << "],\"scenarios\":{";
    bool first = true;
    for (const auto& s : gooibak::testing::scenarios()) {
      json << (first ? "" : ",") << "\"" << s.name << "\":" << gooibak::testing::playScenario(s, folder);
      first = false;
    }
    json << "}}\n";
    std::ofstream out(folder + "/expectations.json");
    out << json.str();
    if (!out) throw std::runtime_error("cannot write expectations.json");
  } catch (const std::exception& e) {
    std::cerr << "web_expectations: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
