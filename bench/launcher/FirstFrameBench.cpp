// Launcher to first frame: what the start command does once the options are copied, that is the
// game window made and shown, its display set up (surfaces, sprite sheet, text library), the game
// started, and the event loop turned until the first game frame has been presented; then the
// window is closed (not timed). Windowed at 640 x 480 and full screen at 800 x 600, on Qt's
// offscreen platform, sound off.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>

#include "game/core/CMap.h"
#include "game/host/MainUtDX.h"
#include "game/objects/System.h"

namespace {

void BM_LauncherToFirstFrame(benchmark::State& state) {
  bool fullScreen = state.range(0) != 0;
  TGame game;
  TMap& map = game.Map;
  map.Stages[1].Floor.fill(fkGround);
  map.Stages[1].Object[CellIndex(8, 8)] = 1;
  for (auto _ : state) {
    ResetGlobals();
    game.Options.FullScreen = fullScreen ? 1 : 0;
    game.Options.HighResolution = fullScreen ? 1 : 0;
    game.Options.SoundOn = 0;
    game.Options.FrameSync = 0;
    game.SelectedLevel = 0;
    game.System.FrameNo = 0;
    auto start = std::chrono::steady_clock::now();
    {
      TBasic window(nullptr, game);
      window.show();
      while (window.Game.System.FrameNo < 1) QApplication::processEvents(QEventLoop::AllEvents);
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      window.close();
    }
    QApplication::processEvents();
  }
  state.SetLabel(fullScreen ? "full screen 800 x 600" : "window 640 x 480");
}
BENCHMARK(BM_LauncherToFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
