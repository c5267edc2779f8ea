// Processor use of a running game: the game window runs its frames paced to the display for
// 10 seconds, in rounds of 2 seconds interleaved with rounds of the unpaced loop (a frame on
// every turn of the event loop, as fast as the machine goes: the peer), standing still or
// walking back and forth, in a window at 640 x 480 or in full screen at 800 x 600.
//
// Counters (this process is the game's: all its threads count):
//   cpu_pct        processor use of the paced game, in % of one core (goal: under 5 standing still)
//   fps            frames a second the paced game delivered (the display's rate with frame
//                  synchronisation on, 15 with it off)
//   peer_cpu_pct   and peer_fps: the same for the unpaced loop
//   floor_pct      the physical floor: the processor time one frame takes (measured in the
//                  unpaced rounds) times the paced frames a second; the pacing itself costs the rest
//   ratio_min, ratio_median   paced over unpaced processor use, per pair of rounds
//   full_cpu_pct  the paced game with every board drawn and every frame shown in full (boards
//                 unchanged since the last frame not put back): the figure before boards were kept
//   kept_ratio_min, kept_ratio_median   paced processor use with boards kept over without, per
//                 round of each (interleaved with the others)
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise; for the figures of a
// real X display run it as  xvfb-run -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb game_pace_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "game/core/CMap.h"
#include "game/core/Keys.h"
#include "game/host/MainUtDX.h"
#include "game/objects/System.h"

namespace {

constexpr int Rounds = 5;
constexpr double RoundSeconds = 2;

double ProcessSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct TRound {
  double Cpu = 0;  // processor seconds
  double Wall = 0;
  int Frames = 0;
};

void Wait(int ms);

// Turns the event loop for one round and measures it.
TRound RunRound(const TSystem& system) {
  TRound round;
  double cpu = ProcessSeconds(), wall = WallSeconds();
  int frames = system.FrameNo;
  Wait(static_cast<int>(RoundSeconds * 1000));
  round.Cpu = ProcessSeconds() - cpu;
  round.Wall = WallSeconds() - wall;
  round.Frames = system.FrameNo - frames;
  return round;
}

// Turns the event loop for `ms` milliseconds.
void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Turns the event loop until `done` holds or `ms` milliseconds have passed.
template <typename Condition>
bool WaitFor(Condition done, int ms) {
  double end = WallSeconds() + ms / 1000.0;
  while (!done() && WallSeconds() < end) Wait(10);
  return done();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Arguments: full screen (0/1), walking (0/1), frame synchronisation (0/1).
void BM_GameProcessorUse(benchmark::State& state) {
  const bool fullScreen = state.range(0) != 0, walking = state.range(1) != 0, sync = state.range(2) != 0;
  TGame game;
  TMap& map = game.Map;
  ResetGlobals();
  map.Stages[1].Floor.fill(fkGround);
  map.Stages[1].Object[CellIndex(8, 8)] = 1;
  game.Options.FullScreen = fullScreen ? 1 : 0;
  game.Options.HighResolution = fullScreen ? 1 : 0;
  game.Options.FrameSync = sync ? 1 : 0;
  game.Options.SoundOn = 0;
  BytesPerPixel = 4;
  game.SelectedLevel = 0;
  game.SelectedStage = 1;
  for (auto _ : state) {
    TBasic window(nullptr, game);
    window.show();
    window.activateWindow();
    if (!WaitFor([&] { return window.FrameHookOn() && window.FrameCount >= 0; }, 20000)) {
      state.SkipWithError("the game window ran no frames");
      break;
    }
    // Walking: back and forth along a row, turning every second.
    QTimer walker;
    bool left = false;
    QObject::connect(&walker, &QTimer::timeout, [&] {
      window.ReleaseKey(left ? vk::Left : vk::Right);
      left = !left;
      window.PressKey(left ? vk::Left : vk::Right);
    });
    if (walking) walker.start(1000);
    // The peer: a frame on every turn of the loop while the paced hook is off.
    QTimer busy;
    busy.setInterval(0);
    QObject::connect(&busy, &QTimer::timeout, [&] { window.FrameIfActive(); });

    std::vector<TRound> paced, full, unpaced;
    for (int r = 0; r < Rounds; ++r) {
      window.SetFrameHook(true);
      paced.push_back(RunRound(window.Game.System));
      window.SetKeepBoards(false);
      full.push_back(RunRound(window.Game.System));
      window.SetKeepBoards(true);
      window.SetFrameHook(false);
      busy.start();
      unpaced.push_back(RunRound(window.Game.System));
      busy.stop();
    }
    walker.stop();
    window.close();

    TRound pacedSum, unpacedSum, fullSum;
    std::vector<double> ratios, keptRatios;
    for (int r = 0; r < Rounds; ++r) {
      fullSum.Cpu += full[r].Cpu, fullSum.Wall += full[r].Wall;
      keptRatios.push_back((paced[r].Cpu / paced[r].Wall) / (full[r].Cpu / full[r].Wall));
      pacedSum.Cpu += paced[r].Cpu, pacedSum.Wall += paced[r].Wall, pacedSum.Frames += paced[r].Frames;
      unpacedSum.Cpu += unpaced[r].Cpu, unpacedSum.Wall += unpaced[r].Wall, unpacedSum.Frames += unpaced[r].Frames;
      ratios.push_back((paced[r].Cpu / paced[r].Wall) / (unpaced[r].Cpu / unpaced[r].Wall));
    }
    double fps = pacedSum.Frames / pacedSum.Wall;
    state.counters["cpu_pct"] = 100 * pacedSum.Cpu / pacedSum.Wall;
    state.counters["fps"] = fps;
    state.counters["peer_cpu_pct"] = 100 * unpacedSum.Cpu / unpacedSum.Wall;
    state.counters["peer_fps"] = unpacedSum.Frames / unpacedSum.Wall;
    state.counters["floor_pct"] = 100 * (unpacedSum.Cpu / std::max(1, unpacedSum.Frames)) * fps;
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = Median(ratios);
    state.counters["target_fps"] = window.TargetFrameRate();
    state.counters["full_cpu_pct"] = 100 * fullSum.Cpu / fullSum.Wall;
    state.counters["kept_ratio_min"] = *std::min_element(keptRatios.begin(), keptRatios.end());
    state.counters["kept_ratio_median"] = Median(keptRatios);
    state.SetIterationTime(pacedSum.Wall);
  }
  state.SetLabel(std::string(fullScreen ? "full screen 800 x 600" : "window 640 x 480") +
                 (walking ? ", walking" : ", standing") + (sync ? "" : ", sync off"));
}
BENCHMARK(BM_GameProcessorUse)
    ->ArgsProduct({{0, 1}, {0, 1}, {1}})
    ->Args({0, 0, 0})
    ->Args({1, 1, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
