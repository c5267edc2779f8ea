// The solver over the built-in stage sets: per level and all 75 stages at once.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/HeadlessSession.h"
#include "game/core/Solver.h"

namespace {

// The 15 stages of each built-in level, read through the game's loader once.
const std::vector<std::vector<TSolverBoard>>& Levels() {
  static const std::vector<std::vector<TSolverBoard>> levels = [] {
    std::vector<std::vector<TSolverBoard>> all;
    THeadlessSession session;
    for (int level = 1; level <= 5; ++level) {
      std::string name = std::string(DATA_DIR) + "/Stage" + std::to_string(level) + ".Map";
      if (!session.Map().LoadStageFile(name)) throw std::runtime_error(name + ": cannot be read");
      all.emplace_back();
      for (int stage = 1; stage <= StageCount; ++stage) all.back().push_back(BoardOfStage(session, stage));
    }
    return all;
  }();
  return levels;
}

// Solves the boards once per iteration; counts positions and checks every one is solved.
void SolveAll(benchmark::State& state, const std::vector<const TSolverBoard*>& boards) {
  std::size_t positions = 0;
  for (auto _ : state) {
    positions = 0;
    for (const TSolverBoard* board : boards) {
      TSolveResult result = Solve(*board);
      if (result.Status != ssSolved) state.SkipWithError("a built-in stage was not solved");
      positions += result.Positions;
      benchmark::DoNotOptimize(result);
    }
  }
  state.counters["stages"] = static_cast<double>(boards.size());
  state.counters["positions"] = static_cast<double>(positions);
  state.counters["positions/s"] =
      benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SolveLevel(benchmark::State& state) {
  std::vector<const TSolverBoard*> boards;
  for (const TSolverBoard& board : Levels()[static_cast<std::size_t>(state.range(0) - 1)]) boards.push_back(&board);
  SolveAll(state, boards);
}
BENCHMARK(BM_SolveLevel)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_SolveAllStages(benchmark::State& state) {
  std::vector<const TSolverBoard*> boards;
  for (const auto& level : Levels())
    for (const TSolverBoard& board : level) boards.push_back(&board);
  SolveAll(state, boards);
}
BENCHMARK(BM_SolveAllStages)->Unit(benchmark::kMillisecond);

}  // namespace
