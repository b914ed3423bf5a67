// Cost of one computer move choice over opening, middle and late positions.
#include <benchmark/benchmark.h>

#include <array>

#include "rules/board.h"
#include "rules/computer_move.h"
#include "support/board_text.h"

namespace {

using namespace gooibak;
using testing::boardFromText;
using testing::BoardText;

struct Position {
  const char* name;
  BoardText board;
};

// Positions from play without a win on the board and without a column that ends the search
// early, so every open column is weighed in full.
const std::array<Position, 6> POSITIONS = {{
    {"opening/0", {"........", "........", "........", "........", "........", "........", "........", "........"}},
    {"opening/6", {"........", "........", "........", "........", "........", "........", "...C....", ".H.HC.CH"}},
    {"middle/20", {"........", "........", "...C....", "...C....", "...H...C", ".H.C...C", "HH.CHC.H", "HHCCHC.H"}},
    {"middle/30", {"........", "......C.", "......H.", ".H..C.C.", ".H..HHC.", ".CH.CCHC", "CHH.HCCH", "CCHCCHHH"}},
    {"late/44", {"........", "....H.C.", "..HCCCH.", "H.CHCHH.", "C.CHCHCH", "HCHHHCCC", "HHCCHCHH", "CCHHHCCC"}},
    {"late/52", {"..C..CC.", "CHC..CH.", "HCH..HHC", "HCHH.CHH", "CHCC.HCH", "HCHHHCCC", "CHHCCHHC", "CCHHCHCH"}},
}};

void BM_ChooseComputerColumn(benchmark::State& state) {
  const Position& position = POSITIONS[static_cast<std::size_t>(state.range(0))];
  RulesState rules = boardFromText(position.board);
  state.SetLabel(position.name);
  for (auto _ : state) {
    rules.randomState = 1;
    benchmark::DoNotOptimize(chooseComputerColumn(rules));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ChooseComputerColumn)->DenseRange(0, POSITIONS.size() - 1)->Repetitions(9)->ReportAggregatesOnly(true);

// All positions in turn, as over a whole game.
void BM_ChooseComputerColumnMixed(benchmark::State& state) {
  std::array<RulesState, POSITIONS.size()> positions;
  for (std::size_t i = 0; i < POSITIONS.size(); ++i) positions[i] = boardFromText(POSITIONS[i].board);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(chooseComputerColumn(positions[next]));
    benchmark::ClobberMemory();
    next = next + 1 == positions.size() ? 0 : next + 1;
  }
}
BENCHMARK(BM_ChooseComputerColumnMixed)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
