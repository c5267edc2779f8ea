// The solver against the one it replaced (bench/solver/BaselineSolver.cpp), both in one run,
// interleaved round by round, in thread CPU time.
//
//   BM_BuiltInLevel/n   the 15 stages of built-in level n (0: all 75), solved by both sides; the
//                       fewest pushes and steps must agree on every stage
//   BM_Room9x9Blocks7   a 9 x 9 room with 7 blocks and a pile, 19 pushes deep; /0 the old side
//                       with its default limits, /1 with ten times as many positions
//   BM_Search20M        a search keeping 20 million positions in a 13 x 13 room with 10 blocks
//                       and no goal, nothing pruned, its memory budget what 20 million take by the
//                       solver's own account; the old side stops at its own limit of 4 million
//                       kept positions
//   BM_WaterChannel     a 9 x 9 room with 7 blocks before 4 columns of water and a toilet, with the
//                       solver's default budget (mirelon-tool's) and with the game's hint budget,
//                       each alone in a child process (new side only)
//   BM_ToolSearch/m     mirelon-tool solve on the 13 x 13 room with an eleventh block on a toilet
//                       it can never leave (no position can be dropped as lost), run as
//                       `solve FILE 1 --max-positions 100000000 --memory mM` in a child process:
//                       the positions it kept by its message, and its peak resident memory
//
// Counters: positions expanded per second of each side (new_pos_s, old_pos_s), the ratio of their
// times new / old per round as minimum and median (ratio_min, ratio_med; below 1 the new side is
// faster; on rooms where the old side gives up the ratio is not meaningful and is left out), bytes
// a kept position takes (new_bytes_kept from the search's own account of its stores), and, where
// a search is large, the peak resident memory of a child process that ran it alone (new_rss_mb,
// old_rss_mb, beside idle_rss_mb of a child that ran nothing). A child first reuses the heap the
// parent had freed, so only the large search's figures say much about memory.
//
// The physical floor beside them (floor_ns_kept): one probe per kept position into a table of
// random 32-bit entries of the new search's size, the random memory access that any search
// keeping its positions in a hash table pays; a search cannot keep positions faster than that.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "BaselineSolver.h"
#include "game/core/HeadlessSession.h"
#include "game/core/Hint.h"
#include "game/core/Solver.h"
#include "game/core/StageDrawing.h"

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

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

TSolverBoard BoardOf(const TStageRecord& stage) {
  THeadlessSession session;
  session.Map().Stages[1] = stage;
  return BoardOfStage(session, 1);
}
TSolverBoard BoardOf(const std::vector<std::string_view>& rows) {
  return BoardOf(StageRecordOf(ReadStageDrawing(rows)));
}

// The old solver's limits as they were by default (positions expanded; it kept at most 4 million).
const TSolverLimits OldDefaults{.MaxPositions = 1'000'000};

// 19 pushes, 114 steps: the pile is open on two sides only, and the blocks near it are in each
// other's way. The old solver needs just over its default million positions.
const TSolverBoard& Room9x9Blocks7() {
  static const TSolverBoard board = BoardOf({
      "###########",
      "#..o....o.#",
      "#.....#...#",
      "##.......@#",
      "#...#...P.#",
      "#.......#.#",
      "##........#",
      "#o..o...o.#",
      "#.o#....o.#",
      "#.........#",
      "###########",
  });
  return board;
}

// Ten blocks among a few pillars and nowhere to take them: the search only ends at its limit.
const std::vector<std::string_view> Room13x13 = {
    "###############", "#.............#", "#..o......o...#", "#.....#.......#", "#.o.......#...#",
    "#.......o.....#", "#...#.........#", "#......@...o..#", "#..o......#...#", "#.......o.....#",
    "#.#...........#", "#....o.....o..#", "#.........#...#", "#.............#", "###############",
};
const TSolverBoard& Room13x13Blocks10() {
  static const TSolverBoard board = BoardOf(Room13x13);
  return board;
}

// The same room with a toilet in the top wall that a block stands on and can never be pushed
// off: nothing can be won, yet every position keeps a hope, so none is dropped.
TStageRecord Room13x13BlockedToilet() {
  std::vector<std::string_view> rows = Room13x13;
  std::string top(rows[0]);
  top[7] = 'o';
  rows[0] = top;
  TStageRecord stage = StageRecordOf(ReadStageDrawing(rows));
  stage.Floor[CellIndex(7, 0)] = fkToilet;
  return stage;
}

// Seven blocks in a 9 x 9 room before a channel of water 4 wide, the toilet beyond it: 7 pushes,
// some 2 million positions.
const TSolverBoard& WaterChannelRoom() {
  static const TSolverBoard board = BoardOf({
      "###########",
      "#.o..~~~~.#",
      "#....~~~~.#",
      "#.o.o~~~~.#",
      "#....~~~~.#",
      "#@..o~~~~T#",
      "#.o..~~~~.#",
      "#....~~~~.#",
      "#.o.o~~~~.#",
      "#....~~~~.#",
      "###########",
  });
  return board;
}

// The memory budget under which a search of `board` keeps `kept` positions, by the solver's own
// account (the budget less the positions it lets be kept is the reserve it sets aside).
std::size_t MemoryToKeep(const TSolverBoard& board, std::size_t kept, bool prune) {
  TSolverLimits probe{.MaxPositions = 0, .PruneDead = prune};
  TSolveResult result = Solve(board, probe);
  std::size_t reserve = probe.MaxBytes - result.KeptLimit * result.BytesPerKept;
  return reserve + kept * result.BytesPerKept;
}

struct TSide {
  std::size_t Positions = 0, Kept = 0, Bytes = 0;
  double Seconds = 0;
  bool AllSolved = true;
  std::vector<std::pair<int, int>> Answers;  // pushes and steps of each board
};

template <class TSolve>
TSide SolveAll(const std::vector<const TSolverBoard*>& boards, const TSolverLimits& limits, TSolve solve) {
  TSide side;
  double start = CpuSeconds();
  for (const TSolverBoard* board : boards) {
    TSolveResult result = solve(*board, limits);
    side.Positions += result.Positions;
    side.Kept += result.Kept;
    side.Bytes += result.Bytes;
    side.AllSolved &= result.Status == ssSolved;
    side.Answers.emplace_back(result.Pushes, result.Steps);
  }
  side.Seconds = CpuSeconds() - start;
  return side;
}

TSolveResult NewSolve(const TSolverBoard& board, const TSolverLimits& limits) { return Solve(board, limits); }

// The floor: one probe per kept position into a table of `slots` random entries.
double FloorNsPerKept(std::size_t slots, std::size_t probes) {
  std::vector<std::uint32_t> table(std::max<std::size_t>(slots, 1));
  std::uint64_t x = 88172645463325252ull;
  for (auto& entry : table) entry = static_cast<std::uint32_t>(x = x * 6364136223846793005ull + 1442695040888963407ull);
  std::uint64_t sum = 0;
  double start = CpuSeconds();
  for (std::size_t i = 0; i < probes; ++i) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    sum += table[static_cast<std::size_t>((x >> 32) * table.size() >> 32)];
  }
  double seconds = CpuSeconds() - start;
  benchmark::DoNotOptimize(sum);
  return probes ? seconds * 1e9 / static_cast<double>(probes) : 0;
}

// What a search run alone in a child process reports back through a pipe.
struct TChildRun {
  TSolveStatus Status = ssNoSolution;
  std::size_t Positions = 0, Kept = 0, Bytes = 0;
  double Seconds = 0;
  double RssMb = -1;  // filled in by the parent from the child's resource usage
};

template <class TSolve>
TChildRun RunInChild(TSolve solve) {
  TChildRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    double start = CpuSeconds();
    TSolveResult result = solve();
    TChildRun done{result.Status, result.Positions, result.Kept, result.Bytes, CpuSeconds() - start, -1};
    ssize_t written = write(fds[1], &done, sizeof done);
    _exit(written == static_cast<ssize_t>(sizeof done) ? 0 : 1);
  }
  close(fds[1]);
  if (child > 0 && read(fds[0], &run, sizeof run) != static_cast<ssize_t>(sizeof run)) run = {};
  close(fds[0]);
  int status = 0;
  rusage usage{};
  if (child > 0 && wait4(child, &status, 0, &usage) == child) run.RssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

// Rounds of both sides, each going first in every other round.
void Compare(benchmark::State& state, const std::vector<const TSolverBoard*>& boards, const TSolverLimits& newLimits,
             const TSolverLimits& oldLimits, int rounds, bool ratio, std::size_t oldKept = 4'000'000) {
  std::vector<double> ratios, newRates, oldRates;
  TSide ours, theirs;
  auto OldSolve = [oldKept](const TSolverBoard& board, const TSolverLimits& limits) {
    return baseline::Solve(board, limits, oldKept);
  };
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      if (round % 2) {
        theirs = SolveAll(boards, oldLimits, OldSolve);
        ours = SolveAll(boards, newLimits, NewSolve);
      } else {
        ours = SolveAll(boards, newLimits, NewSolve);
        theirs = SolveAll(boards, oldLimits, OldSolve);
      }
      ratios.push_back(ours.Seconds / theirs.Seconds);
      newRates.push_back(static_cast<double>(ours.Positions) / ours.Seconds);
      oldRates.push_back(static_cast<double>(theirs.Positions) / theirs.Seconds);
      if (!ours.AllSolved) state.SkipWithError("the new solver left a stage unsolved");
      if (theirs.AllSolved && ours.Answers != theirs.Answers)
        state.SkipWithError("the two solvers disagree on the fewest pushes or steps");
    }
  }
  state.counters["new_pos_s"] = Median(newRates);
  state.counters["old_pos_s"] = Median(oldRates);
  if (ratio) {
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_med"] = Median(ratios);
  }
  state.counters["new_positions"] = static_cast<double>(ours.Positions);
  state.counters["old_positions"] = static_cast<double>(theirs.Positions);
  state.counters["old_all_solved"] = theirs.AllSolved;
  state.counters["new_bytes_kept"] =
      static_cast<double>(ours.Bytes) / static_cast<double>(std::max<std::size_t>(ours.Kept, 1));
  state.counters["new_s"] = ours.Seconds;
  state.counters["old_s"] = theirs.Seconds;
  state.counters["floor_ns_kept"] = FloorNsPerKept(ours.Bytes / 16, ours.Kept);
  state.counters["new_ns_kept"] = ours.Seconds * 1e9 / static_cast<double>(std::max<std::size_t>(ours.Kept, 1));
}

void BM_BuiltInLevel(benchmark::State& state) {
  std::vector<const TSolverBoard*> boards;
  for (std::size_t level = 0; level < Levels().size(); ++level)
    if (state.range(0) == 0 || static_cast<std::size_t>(state.range(0)) == level + 1)
      for (const TSolverBoard& board : Levels()[level]) boards.push_back(&board);
  Compare(state, boards, {}, OldDefaults, 5, true);
}
BENCHMARK(BM_BuiltInLevel)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Room9x9Blocks7(benchmark::State& state) {
  const TSolverBoard& board = Room9x9Blocks7();
  // The old side with the limits it had by default, and with room for ten times as many.
  const bool bigger = state.range(0) != 0;
  const TSolverLimits old{.MaxPositions = bigger ? 10'000'000 : OldDefaults.MaxPositions};
  const std::size_t oldKept = bigger ? 40'000'000 : 4'000'000;
  Compare(state, {&board}, {}, old, 3, bigger, oldKept);
  TSolveResult ours = Solve(board);
  state.counters["new_pushes"] = ours.Pushes;
  state.counters["new_steps"] = ours.Steps;
  state.counters["new_solved"] = ours.Status == ssSolved;
  state.counters["idle_rss_mb"] = RunInChild([] { return TSolveResult{}; }).RssMb;
  state.counters["new_rss_mb"] = RunInChild([&] { return Solve(board); }).RssMb;
  state.counters["old_rss_mb"] = RunInChild([&] { return baseline::Solve(board, old, oldKept); }).RssMb;
}
BENCHMARK(BM_Room9x9Blocks7)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// A search that keeps 20 million positions (and expands as many as it reaches by then), each side
// alone in a child process; the old side stops at its own default limit of 4 million kept.
void BM_Search20M(benchmark::State& state) {
  const TSolverBoard& board = Room13x13Blocks10();
  const TSolverLimits ours{
      .MaxPositions = 100'000'000, .MaxBytes = MemoryToKeep(board, 20'000'000, false), .PruneDead = false};
  const TSolverLimits theirs{.MaxPositions = 100'000'000};
  TChildRun newRun, oldRun, idle;
  for (auto _ : state) {
    idle = RunInChild([] { return TSolveResult{}; });
    newRun = RunInChild([&] { return Solve(board, ours); });
    oldRun = RunInChild([&] { return baseline::Solve(board, theirs); });
  }
  auto report = [&](const char* side, const TChildRun& run) {
    std::string name = side;
    state.counters[name + "_positions"] = static_cast<double>(run.Positions);
    state.counters[name + "_kept"] = static_cast<double>(run.Kept);
    state.counters[name + "_pos_s"] = static_cast<double>(run.Positions) / run.Seconds;
    state.counters[name + "_s"] = run.Seconds;
    state.counters[name + "_rss_mb"] = run.RssMb;
    // Peak memory above an idle child's, per kept position.
    state.counters[name + "_rss_bytes_kept"] = (run.RssMb - idle.RssMb) * 1024 * 1024 / static_cast<double>(run.Kept);
  };
  report("new", newRun);
  report("old", oldRun);
  state.counters["new_bytes_kept"] = static_cast<double>(newRun.Bytes) / static_cast<double>(newRun.Kept);
  state.counters["new_budget_mb"] = static_cast<double>(ours.MaxBytes) / (1024 * 1024);
  state.counters["idle_rss_mb"] = idle.RssMb;
  state.counters["floor_ns_kept"] = FloorNsPerKept(newRun.Bytes / 16, newRun.Kept);
  state.counters["new_ns_kept"] = newRun.Seconds * 1e9 / static_cast<double>(newRun.Kept);
}
BENCHMARK(BM_Search20M)->Iterations(1)->Unit(benchmark::kSecond);

// The room a designer's search and the game's hint must settle, each budget alone in a child.
void BM_WaterChannel(benchmark::State& state) {
  const TSolverBoard& board = WaterChannelRoom();
  TChildRun tool, hint;
  for (auto _ : state) {
    tool = RunInChild([&] { return Solve(board); });
    hint = RunInChild([&] { return Solve(board, HintLimits()); });
  }
  auto report = [&](const char* side, const TChildRun& run) {
    std::string name = side;
    state.counters[name + "_solved"] = run.Status == ssSolved;
    state.counters[name + "_positions"] = static_cast<double>(run.Positions);
    state.counters[name + "_kept"] = static_cast<double>(run.Kept);
    state.counters[name + "_s"] = run.Seconds;
    state.counters[name + "_rss_mb"] = run.RssMb;
  };
  report("default", tool);
  report("hint", hint);
}
BENCHMARK(BM_WaterChannel)->Iterations(1)->Unit(benchmark::kSecond);

// Runs mirelon-tool with the arguments in a child; its standard output, wall time and peak memory.
struct TToolRun {
  std::string Out;
  double Seconds = 0;
  double RssMb = -1;
};
TToolRun RunTool(std::vector<std::string> arguments) {
  TToolRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  std::fflush(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    arguments.insert(arguments.begin(), MIRELON_TOOL);
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(MIRELON_TOOL, argv.data());
    _exit(127);
  }
  close(fds[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) run.Out.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  rusage usage{};
  if (child > 0 && wait4(child, &status, 0, &usage) == child) run.RssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

// A search of 20 million kept positions and more within 1 GiB, through the tool's own options.
void BM_ToolSearch(benchmark::State& state) {
  char folder[] = "/tmp/tobrelle-solver-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const std::string file = std::string(folder) + "/room.mdf";
  std::vector<TStageRecord> set(StageCount, TStageRecord{});
  set[0] = Room13x13BlockedToilet();
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(set.data(), sizeof set[0], set.size(), out);
    std::fclose(out);
  }
  TToolRun run;
  const std::string memory = std::to_string(state.range(0)) + "M";
  for (auto _ : state) run = RunTool({"solve", file, "1", "--max-positions", "100000000", "--memory", memory});
  std::remove(file.c_str());
  rmdir(folder);
  // "... (N positions searched, K kept at B bytes each); a larger --memory searches further"
  std::size_t kept = 0, searched = 0;
  if (auto at = run.Out.find(" kept at "); at != std::string::npos) {
    std::size_t from = run.Out.rfind(", ", at);
    kept = from == std::string::npos ? 0 : std::stoull(run.Out.substr(from + 2, at - from - 2));
  }
  if (auto at = run.Out.find(" positions searched"); at != std::string::npos) {
    std::size_t from = run.Out.rfind('(', at);
    searched = from == std::string::npos ? 0 : std::stoull(run.Out.substr(from + 1, at - from - 1));
  }
  if (kept == 0) state.SkipWithError(("the tool did not stop at its memory limit: " + run.Out).c_str());
  state.counters["tool_kept"] = static_cast<double>(kept);
  state.counters["tool_positions"] = static_cast<double>(searched);
  state.counters["tool_budget_mb"] = static_cast<double>(state.range(0));
  state.counters["tool_rss_mb"] = run.RssMb;
  state.counters["tool_s"] = run.Seconds;
}
BENCHMARK(BM_ToolSearch)->Arg(600)->Arg(1024)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
