#include "screen/screen_reader.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "screen/board_screen.h"
#include "screen/screen_layout.h"

namespace gooibak {
namespace {

using layout::COMPUTER_LEGEND;
using layout::HUMAN_LEGEND;
using layout::MESSAGE_ROW;

constexpr std::string_view COMPUTER_MOVE = "Ik neem kolom ";

// The game's texts in English. A question's keys are said with it, since the screen
// does not show them.
struct Translation {
  std::string_view dutch;
  std::string_view english;
};
constexpr std::array<Translation, 7> TRANSLATIONS{{
    {"Wil jij beginnen ?", "Do you want to begin? j: yes, n: no."},
    {"in welke kolom wil je gooien ?", "Which column do you want to throw into? 1 to 8."},
    {"Nog een keer ?", "Once more? j: yes, n: no."},
    {"Dat kan niet!", "That is not possible: the column is full."},
    {"Jij wint!!!", "You win!"},
    {"Ik win !!!", "I win!"},
    {"Gelijk spel!!!", "A draw: the board is full."},
}};

// A toggle's new state, said as the page's keys name the toggles.
Spoken soundSaid(bool on) { return on ? Spoken{"Geluid aan", "Sound on."} : Spoken{"Geluid uit", "Sound off."}; }
Spoken fastSaid(bool on) {
  return on ? Spoken{"Snel aan", "Fast display on: stones are placed without the fall."}
            : Spoken{"Snel uit", "Fast display off: stones fall into place."};
}

bool blank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0; }
bool letter(const Cell& cell) { return cell.ch < 128 && std::isalpha(cell.ch) != 0; }

// The text of a stretch of a row as it reads: the game's texts are ASCII, so every other
// glyph (lines, stones, the bullet after a refusal) reads as a blank; runs of blanks
// read as one, and none at either end.
std::string textOf(const CellGrid& grid, int row, int from, int to) {
  std::string text;
  bool gap = false;
  for (int column = from; column <= to; ++column) {
    const std::uint8_t ch = grid.at(row, column).ch;
    if (ch <= ' ' || ch >= 127) {
      gap = !text.empty();
      continue;
    }
    if (gap) text += ' ';
    gap = false;
    text += static_cast<char>(ch);
  }
  return text;
}

bool hasLetter(std::string_view text) {
  for (const char c : text) {
    if (std::isalpha(static_cast<unsigned char>(c)) != 0) return true;
  }
  return false;
}

// Two blanks side by side part one text from the next on a row.
bool gapAt(const CellGrid& grid, int row, int column) {
  return column < 1 || (blank(grid.at(row, column)) && (column == 1 || blank(grid.at(row, column - 1))));
}

// The question left of the text position, where its answer will be echoed; a question
// that begins on the line above, in the same column, is read from there.
std::string questionAt(const CellGrid& grid, CellPos at) {
  int end = at.column - 1;
  while (end >= 1 && blank(grid.at(at.row, end))) --end;
  if (end < 1) return {};
  int start = end;
  while (start > 1 && !gapAt(grid, at.row, start - 1)) --start;
  std::string text = textOf(grid, at.row, start, end);
  const int above = at.row - 1;
  if (above >= 1 && letter(grid.at(above, start)) && gapAt(grid, above, start - 1)) {
    int lineEnd = start;
    while (lineEnd + 2 <= SCREEN_COLUMNS && !gapAt(grid, above, lineEnd + 2)) ++lineEnd;
    text = textOf(grid, above, start, std::min(lineEnd + 1, SCREEN_COLUMNS)) + " " + text;
  }
  return text;
}

Spoken translated(std::string text) {
  for (const Translation& t : TRANSLATIONS) {
    if (text == t.dutch) return {std::move(text), std::string(t.english)};
  }
  const std::string_view rest = std::string_view(text).substr(std::min(text.size(), COMPUTER_MOVE.size()));
  if (text.starts_with(COMPUTER_MOVE) && rest.size() == 1 && std::isdigit(static_cast<unsigned char>(rest[0])) != 0) {
    return {text, "I take column " + std::string(rest) + "."};
  }
  return {std::move(text), {}};
}

// Whether the five cells from `at` show the same stone as the legend's (blinking or not).
bool sameStone(const CellGrid& grid, CellPos at, CellPos legend) {
  for (int k = 0; k < layout::CELL_WIDTH; ++k) {
    const Cell shown = grid.at(at.row, at.column + k);
    const Cell model = grid.at(legend.row, legend.column + k);
    if (blank(model) || shown.ch != model.ch || shown.foreground() != model.foreground()) return false;
  }
  return true;
}

// The board's cell in a column and row (1..8, row 1 at the bottom) on the screen.
CellPos cellOf(int column, int row) { return layout::boardCell(row, column); }

// Which side's stone a board cell shows, if any.
enum class Side { None, Human, Computer };
Side sideAt(const CellGrid& grid, int column, int row) {
  if (sameStone(grid, cellOf(column, row), HUMAN_LEGEND)) return Side::Human;
  if (sameStone(grid, cellOf(column, row), COMPUTER_LEGEND)) return Side::Computer;
  return Side::None;
}

int computerStones(const CellGrid& grid) {
  int stones = 0;
  for (int column = 1; column <= BOARD_COLUMNS; ++column) {
    for (int row = 1; row <= BOARD_ROWS; ++row) stones += sideAt(grid, column, row) == Side::Computer ? 1 : 0;
  }
  return stones;
}

}  // namespace

void ScreenReader::asked(std::string_view keys, Toggles toggles) {
  if (!keys.empty()) {
    // Only the column question's own keys flip a toggle, and it is asked again at once.
    if (toggles_ && toggles.soundOn != toggles_->soundOn) toggled_.push_back(soundSaid(toggles.soundOn));
    if (toggles_ && toggles.fastDisplay != toggles_->fastDisplay) toggled_.push_back(fastSaid(toggles.fastDisplay));
    toggles_ = toggles;
  }
  questionPending_ = !keys.empty();
  // Every answer blanks the message row, so a message written after it is news even when
  // it reads as the one before.
  if (keys.empty()) message_.clear();
}

std::vector<Spoken> ScreenReader::shown(const Frame& frame) {
  grid_ = frame.grid;
  std::vector<Spoken> said;
  const auto sayComputerMove = [&] {
    if (computerMoved_ && !computerMove_.empty()) said.push_back(translated(computerMove_));
    computerMoved_ = false;
  };

  // The computer's stone shows before its announcement does: it falls first.
  const int stones = computerStones(grid_);
  if (stones > computerStones_) computerMoved_ = true;
  if (stones < computerStones_) computerMoved_ = false;  // a new game
  computerStones_ = stones;

  const std::string move = textOf(grid_, layout::COMPUTER_MOVE.row, layout::COMPUTER_MOVE.column, SCREEN_COLUMNS);
  if (move != computerMove_) {
    computerMove_ = move;
    computerMoved_ = computerMoved_ || !move.empty();
    if (hasLetter(move)) sayComputerMove();
  }

  const std::string message = textOf(grid_, MESSAGE_ROW, 1, SCREEN_COLUMNS);
  const bool questionOnMessageRow = questionPending_ && frame.cursor.row == MESSAGE_ROW;
  if (message != message_) {
    message_ = message;
    if (hasLetter(message) && !questionOnMessageRow) {
      sayComputerMove();  // the move came first: the message is about it
      said.push_back(translated(message));
    }
  }

  if (questionPending_) {
    questionPending_ = false;
    sayComputerMove();
    if (!toggled_.empty()) {
      // The same question again, after a toggle: its new state is the news.
      said.insert(said.end(), toggled_.begin(), toggled_.end());
      toggled_.clear();
    } else if (std::string question = questionAt(grid_, frame.cursor); hasLetter(question)) {
      said.push_back(translated(std::move(question)));
    }
  }
  return said;
}

std::vector<Spoken> ScreenReader::board() const {
  std::vector<Spoken> columns;
  if (!sameStone(grid_, HUMAN_LEGEND, HUMAN_LEGEND) || !sameStone(grid_, COMPUTER_LEGEND, COMPUTER_LEGEND)) {
    return columns;  // not the board screen
  }
  for (int column = 1; column <= BOARD_COLUMNS; ++column) {
    std::vector<Side> stack;
    for (int row = 1; row <= BOARD_ROWS && sideAt(grid_, column, row) != Side::None; ++row) {
      stack.push_back(sideAt(grid_, column, row));
    }
    Spoken line{"kolom ", "column "};
    const auto add = [&line](std::string_view dutch, std::string_view english) {
      line.dutch += dutch;
      line.english += english;
    };
    const std::string number = std::to_string(column);
    add(number, number);
    if (stack.empty()) add(": leeg", ": empty");
    if (!stack.empty()) {
      const std::string count = std::to_string(stack.size());
      add(": ", ": ");
      add(count, count);
      add(stack.size() == 1 ? " steen" : " stenen", stack.size() == 1 ? " stone" : " stones");
    }
    for (std::size_t k = 0; k < stack.size(); ++k) {
      add(k == 0 ? ": " : ", ", k == 0 ? ": " : ", ");
      add(stack[k] == Side::Human ? "speler" : "computer", stack[k] == Side::Human ? "player" : "computer");
    }
    columns.push_back(std::move(line));
  }
  return columns;
}

}  // namespace gooibak
