// Loading stage files (the built-in level files when present, else a generated set of the same
// kind), putting a stage into play, and the click-to-walk path search on an open board and a maze.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "game/core/HeadlessSession.h"

namespace {
namespace fs = std::filesystem;

// A full set: every stage with water, raised cells and 30 blocks.
void FillSet(TMap& map) {
  for (int n = 1; n <= StageCount; ++n) {
    TStageRecord& stage = map.Stages[n];
    stage = TStageRecord{};
    SetMakerString(stage, "bench");
    for (int i = 0; i < CellCount; ++i) {
      stage.Floor[i] = static_cast<std::uint8_t>(i % 11 == 0 ? fkWater : fkGround);
      stage.Height[i] = static_cast<std::uint8_t>(i % 13 == 0 ? 1 : 0);
    }
    stage.Object[CellIndex(8, 8)] = 1;
    for (int k = 0; k < 30; ++k) stage.Object[CellIndex(k % 17, 2 + k / 17 * 10)] = static_cast<std::uint8_t>(k + 2);
  }
}

// The file to load: data/Stage1.Map for the old format when it is there, else one written here.
std::string SetFile(bool old) {
  if (old && fs::exists(fs::path(DATA_DIR) / "Stage1.Map")) return (fs::path(DATA_DIR) / "Stage1.Map").string();
  fs::path file = fs::temp_directory_path() / (old ? "tobrelle-bench.Map" : "tobrelle-bench.Mdf");
  if (!old) {
    THeadlessSession session;
    FillSet(session.Map());
    session.Map().SaveStageFile(file.string());
  } else {
    std::string bytes(OldSetSize, '\0');
    for (int i = 0; i < OldSetSize; ++i)
      bytes[i] = static_cast<char>(i % 311 < 22 ? 0 : "0000000123456789"[i % 16] - '0');
    FILE* out = std::fopen(file.string().c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  return file.string();
}

// LoadStageFile: read, (convert), and put stage 1 into play.
void BM_LoadStageFile(benchmark::State& state) {
  bool old = state.range(0) != 0;
  std::string file = SetFile(old);
  THeadlessSession session;
  for (auto _ : state) benchmark::DoNotOptimize(session.Map().LoadStageFile(file));
  state.SetLabel(old ? "old stage file (.MAP, converted)" : "stage-set file (.MDF)");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadStageFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// LoadStage: one stage of the set into play (board, objects, figure).
void BM_LoadStage(benchmark::State& state) {
  THeadlessSession session;
  FillSet(session.Map());
  int n = 1;
  for (auto _ : state) {
    session.Map().NextStage = n;
    session.Map().LoadStage();
    n = n % StageCount + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadStage)->Unit(benchmark::kMicrosecond);

// FindWalkPath from corner to corner: on an open board (0) and through a serpentine maze (1).
void BM_FindWalkPath(benchmark::State& state) {
  THeadlessSession session;
  TStageRecord& stage = session.Map().Stages[1];
  stage.Object[CellIndex(0, 0)] = 1;
  if (state.range(0) == 1)
    for (int row = 1; row < BoardSize; row += 2)
      for (int col = 0; col < BoardSize; ++col)
        if (col != (row % 4 == 1 ? 16 : 0)) stage.Height[CellIndex(col, row)] = 1;
  session.Map().NextStage = 1;
  session.Map().LoadStage();
  std::size_t length = 0;
  for (auto _ : state) {
    std::string path = session.Map().FindWalkPath(0, 0, 16, 16);
    length = path.size();
    benchmark::DoNotOptimize(path);
  }
  state.SetLabel((state.range(0) ? "maze, " : "open board, ") + std::to_string(length) + " steps");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindWalkPath)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
