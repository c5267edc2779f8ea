// The soak: random games on the headless host, checked after every frame.
#include "tests/soak/Soak.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>

#include "game/core/Errors.h"
#include "game/core/HeadlessSession.h"
#include "game/core/Hint.h"
#include "game/core/Keys.h"
#include "game/objects/Board.h"
#include "tests/soak/BoardCheck.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#endif
#ifdef SOAK_ASAN
// The sanitizer runtime's count of bytes allocated and not yet freed (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace fs = std::filesystem;

namespace {

// Bytes the program holds on the heap now.
long HeapInUse() {
#ifdef SOAK_ASAN
  return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
  struct mallinfo2 info = mallinfo2();
  return static_cast<long>(info.uordblks + info.hblkhd);
#endif
}

long RssKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A folder of the soak's own, removed at the end; the current directory while the soak runs,
// because the move log is written there.
class TScratch {
 public:
  TScratch() : Previous(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "tobrelle-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    Dir = pattern;
    fs::current_path(Dir);
  }
  ~TScratch() {
    std::error_code ec;
    fs::current_path(Previous, ec);
    fs::remove_all(Dir, ec);
  }
  fs::path Dir;

 private:
  fs::path Previous;
};

using TRandom = std::mt19937_64;

int Below(TRandom& random, int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); }
bool Chance(TRandom& random, double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

// A user-defined stage: any floor kinds, heights up to 9, up to 49 blocks, sometimes no figure.
TStageRecord RandomStage(TRandom& random) {
  TStageRecord stage{};
  SetMakerString(stage, std::string("soak ") + static_cast<char>('A' + Below(random, 26)));
  int water = Below(random, 30), raised = Below(random, 40);
  for (int i = 0; i < CellCount; ++i) {
    int v = Below(random, 100);
    stage.Floor[i] = v < 60               ? fkGround
                     : v < 70             ? fkCobbles
                     : v < 75             ? fkPlanks
                     : v < 80             ? fkGrass
                     : v < 80 + water / 3 ? fkWater
                     : v < 90             ? fkFilledWater
                     : v < 94             ? fkMarked
                     : v < 97             ? fkPile
                                          : fkToilet;
    if (Below(random, 100) < raised / 4) stage.Height[i] = static_cast<std::uint8_t>(1 + Below(random, 9));
  }
  int blocks = Below(random, 50);
  int number = 2;
  for (int k = 0; k < blocks && number <= MaxObjects; ++k) {
    int cell = Below(random, CellCount);
    if (stage.Object[cell] == 0) stage.Object[cell] = static_cast<std::uint8_t>(number++);
  }
  if (Below(random, 10) != 0) stage.Object[Below(random, CellCount)] = 1;
  return stage;
}

// A solution file of random command lines, plain and compressed, for every level.
void WriteRandomSolutions(const fs::path& file, TRandom& random) {
  std::ofstream out(file, std::ios::binary);
  for (int level = 1; level <= 5; ++level) {
    out << '[' << level << "]\r\n";
    for (int stage = 1; stage <= StageCount; ++stage) {
      std::string line = Chance(random, 0.5) ? "!" : "";
      int length = Below(random, 60);
      for (int k = 0; k < length; ++k) {
        line += "8246#"[Below(random, 5)];
        if (line[0] == '!' && line.back() != '#') line += static_cast<char>('1' + Below(random, 9));
      }
      out << line << "\r\n";
    }
  }
}

// The play menu's and the editor's items, by number.
const char* CommandName(bool editor, int item) {
  static const char* play[] = {"cancel", "restart", "warp", "turn", "solution", "quit"};
  static const char* edit[] = {"cancel", "edit-restart", "edit-warp-back", "edit-warp", "store", "edit-quit"};
  return (editor ? edit : play)[item];
}

class TSoak {
 public:
  TSoak(const TSoakOptions& options, TSoakResult& result) : Options(options), Result(result), Random(options.Seed) {}

  void Run();

 private:
  void PrepareFiles();
  void StartGame();
  void Input();
  void RandomKeys();
  void QueueMenuCommand();
  void EditorKeys();
  void AimAtObject();
  void Check();
  void SampleMemory();

  const TSoakOptions& Options;
  TSoakResult& Result;
  TRandom Random;
  TScratch Scratch;
  THeadlessSession Session;
  std::deque<std::function<void()>> Script;  // one step per frame, before random input
  long GameFramesLeft = 0;
  int FocusLostFor = 0;
};

void TSoak::PrepareFiles() {
  SetProgramDirectory(Scratch.Dir.string());
  int found = 0;
  for (const char* name : {"Stage1.Map", "Stage2.Map", "Stage3.Map", "Stage4.Map", "Stage5.Map", "AutoSol.Txt"}) {
    fs::path source = fs::path(Options.DataDir) / name;
    std::error_code ec;
    if (!Options.DataDir.empty() && fs::is_regular_file(source, ec)) {
      fs::copy_file(source, Scratch.Dir / name, fs::copy_options::overwrite_existing);
      ++found;
    }
  }
  Result.BuiltinStageFiles = found >= 5;
  if (!fs::exists(Scratch.Dir / "AutoSol.Txt")) WriteRandomSolutions(Scratch.Dir / "AutoSol.Txt", Random);
  // The user-defined set, as a stage-set file the launcher would load.
  TMap set;
  for (int n = 1; n <= StageCount; ++n) set.Stages[n] = RandomStage(Random);
  if (!set.SaveStageFile((Scratch.Dir / "User.Mdf").string())) throw std::runtime_error("cannot save the user set");
}

// As the launcher's start command: options, the user set loaded (or stored back and saved after an
// editing game), then the game.
void TSoak::StartGame() {
  ++Result.Games;
  TMap& map = Session.Map();
  int kind = Below(Random, 8);
  Session.Game().Options.EditMode = kind == 0 ? 1 : 0;
  Session.Game().SelectedLevel = kind <= 2 ? 0 : static_cast<std::int32_t>(Result.Games % 5 + 1);
  Session.Game().SelectedStage = 1 + static_cast<std::int32_t>((Result.Games / 5) % StageCount);
  Session.Game().Options.HighResolution = Chance(Random, 0.5) ? 1 : 0;
  Session.Game().Options.FullScreen = Chance(Random, 0.5) ? 1 : 0;
  if (Session.Game().SelectedLevel == 0) {
    std::string file = (Scratch.Dir / "User.Mdf").string();
    if (Chance(Random, 0.3)) map.SaveStageFile(file);  // the launcher's save after editing
    map.LoadStageFile(file);
  }
  Session.Host().CloseRequested = false;  // each game has a window of its own
  Session.Start();
  Session.Game().WalkFrame = 1 + Below(Random, 8);
  Session.Game().FaceCount = Below(Random, 3);
  GameFramesLeft = 500 + Below(Random, 20000);
  Script.clear();
}

void TSoak::QueueMenuCommand() {
  THeadlessHost& host = Session.Host();
  bool editor = Session.Game().Options.EditMode != 0;
  // Quitting is rarer than the rest, so that games last.
  int weights[] = {6, 20, 20, 20, 20, 2};
  int pick = Below(Random, 88), item = 0;
  while (pick >= weights[item]) pick -= weights[item++];
  Result.Commands[CommandName(editor, item)] += 1;
  Script.push_back([&host, this] { host.Press(Chance(Random, 0.8) ? vk::Escape : vk::RButton); });
  Script.push_back([&host] { host.MovePointer({-100, -100}); });
  // The menu opens on item 1; Up first at the top changes nothing.
  Script.push_back([&host] { host.Press(vk::Up); });
  for (int k = 1; k < std::max(item, 1); ++k) Script.push_back([&host] { host.Press(vk::Down); });
  if (item == 0)
    Script.push_back([&host, this] { host.Press(Chance(Random, 0.5) ? vk::Escape : vk::RButton); });
  else
    Script.push_back([&host] { host.Press(vk::Return); });
}

// Points the pointer at an object's cell (a moving one when there is one), so that the editor's
// keys also meet objects in the middle of a move.
void TSoak::AimAtObject() {
  TCharacter* target = nullptr;
  for (int n = 1; n <= MaxObjects; ++n) {
    TCharacter* object = Session.System().Character(n);
    if (object && (!target || (object->Moving && !target->Moving) || Chance(Random, 0.1))) target = object;
  }
  if (!target) return;
  TPoint box = CellBoxOrigin(Session.Game(), target->Col, target->Row);
  Session.Host().MovePointer({box.X + 30, box.Y + 14});
}

void TSoak::EditorKeys() {
  static constexpr int keys[] = {vk::Add, vk::Subtract, vk::Digit0, vk::LButton};
  THeadlessHost& host = Session.Host();
  if (Chance(Random, 0.3))
    AimAtObject();
  else
    host.MovePointer({Below(Random, Session.Game().ScreenWidth), Below(Random, Session.Game().ScreenHeight)});
  if (Chance(Random, 0.3)) {
    int digit = vk::Digit0 + 1 + Below(Random, 9);
    host.Hold(digit);
    Script.push_back([&host, digit] { host.Release(digit); });
  } else {
    host.Press(keys[Below(Random, 4)]);
  }
}

void TSoak::RandomKeys() {
  THeadlessHost& host = Session.Host();
  static constexpr int arrows[] = {vk::Up, vk::Down, vk::Left, vk::Right};
  if (Chance(Random, 0.25)) {
    int key = arrows[Below(Random, 4)];
    if (host.Down[key])
      host.Release(key);
    else
      host.Hold(key);
  }
  if (Chance(Random, 0.05)) host.Press(vk::Space);
  if (Chance(Random, 0.02)) {
    host.MovePointer(
        {Below(Random, Session.Game().ScreenWidth + 80) - 40, Below(Random, Session.Game().ScreenHeight + 80) - 40});
    host.Press(vk::LButton);
  }
  if (Chance(Random, 0.01))
    host.MovePointer({Below(Random, Session.Game().ScreenWidth), Below(Random, Session.Game().ScreenHeight)});
  if (Chance(Random, 0.012)) QueueMenuCommand();
  if (Chance(Random, 0.003)) {
    host.Press(vk::F11);
    Result.Commands["F11"] += 1;
  }
  if (Session.Game().Options.EditMode && Chance(Random, 0.08)) EditorKeys();
  if (Chance(Random, 0.003)) {
    FocusLostFor = 1 + Below(Random, 30);
    Result.Commands["focus-lost"] += 1;
  }
  if (Chance(Random, 0.002)) host.Press(static_cast<int>(1 + Below(Random, 254)));  // any key at all
}

void TSoak::Input() {
  THeadlessHost& host = Session.Host();
  host.SetFocus(FocusLostFor == 0);
  if (FocusLostFor > 0) --FocusLostFor;
  if (!Script.empty()) {
    Script.front()();
    Script.pop_front();
  } else {
    RandomKeys();
  }
  Session.MsPerFrame = Chance(Random, 0.9) ? 16 : static_cast<std::uint32_t>(Below(Random, 60));
}

void TSoak::Check() {
  TSystem& system = Session.System();
  std::string fault = CheckBoard(system, Session.Map());
  if (!fault.empty())
    throw std::runtime_error("frame " + std::to_string(Result.Frames) + " of game " + std::to_string(Result.Games) +
                             " (level " + std::to_string(Session.Map().Level) + ", next stage " +
                             std::to_string(Session.Map().NextStage) +
                             (Session.Game().Options.EditMode ? ", editing" : "") + "): " + fault);
  if (system.GameState == gsPlay) Result.StagesPlayed.insert({Session.Map().Level, Session.Map().NextStage - 1});
}

// The host's record of prints and presentations belongs to the test harness, not to the game, and
// the move log, the playback's commands and the undo history grow by design while a stage lasts:
// they are left out, and so is a search of the hint's that is still running.
void TSoak::SampleMemory() {
  THeadlessHost& host = Session.Host();
  TSystem& system = Session.System();
  // The hint's search beside the frames holds its positions until it ends: the heap is
  // measured between searches.
  if (Session.Running()) WaitForAnalysis(Session.Game());
  long heap = HeapInUse() - static_cast<long>(system.MoveLog.capacity() + system.Commands.capacity() +
                                              Session.Game().Undo.HeapBytes());
  long& peak = Result.Frames * 2 <= Options.Frames ? Result.HeapFirstHalf : Result.HeapSecondHalf;
  peak = std::max(peak, heap);
  Result.PeakRssKiB = std::max(Result.PeakRssKiB, RssKiB());
  (void)host;
}

void TSoak::Run() {
  PrepareFiles();
  while (Result.Frames < Options.Frames) {
    if (!Session.Running() || GameFramesLeft <= 0) {
      Session.Stop();
      StartGame();
      Check();
    }
    Input();
    Session.RunFrames(1);
    ++Result.Frames;
    --GameFramesLeft;
    THeadlessHost& host = Session.Host();
    host.Printed.clear();
    host.Presented.clear();
    host.Fills.clear();
    host.Sounds.clear();
    host.Music.clear();
    if (Session.Running()) Check();
    if (Result.Frames % 1000 == 0) {
      SampleMemory();
      std::error_code ec;
      if (fs::file_size(Scratch.Dir / "AutoGrap.Txt", ec) > (1u << 20)) fs::remove(Scratch.Dir / "AutoGrap.Txt", ec);
    }
    if (Options.ReportEvery > 0 && Result.Frames % Options.ReportEvery == 0) {
      std::printf("... %ld frames, %ld games, heap %ld bytes\n", Result.Frames, Result.Games, HeapInUse());
      std::fflush(stdout);
    }
  }
  Session.Stop();
}

}  // namespace

TSoakResult RunSoak(const TSoakOptions& options) {
  TSoakResult result;
  try {
    TSoak soak(options, result);
    soak.Run();
  } catch (const std::exception& error) {
    result.Fault = error.what();
    return result;
  }
  long growth = result.HeapSecondHalf - result.HeapFirstHalf;
  if (growth > options.AllowedGrowth)
    result.Fault = "the heap grew by " + std::to_string(growth) + " bytes from the first half of the run to the second";
  return result;
}

std::string DescribeSoak(const TSoakOptions& options, const TSoakResult& result, double seconds) {
  int builtin = 0;
  for (const auto& [level, stage] : result.StagesPlayed) builtin += level >= 1 && level <= 5 ? 1 : 0;
  std::string text;
  char line[256];
  std::snprintf(line, sizeof line, "frames %ld in %ld games, seed %llu, %.1f s (%.0f frames/s)\n", result.Frames,
                result.Games, static_cast<unsigned long long>(options.Seed), seconds,
                seconds > 0 ? static_cast<double>(result.Frames) / seconds : 0.0);
  text += line;
  std::snprintf(line, sizeof line, "stages played: %d built-in (level files %s), %zu in all\n", builtin,
                result.BuiltinStageFiles ? "present" : "missing: random boards", result.StagesPlayed.size());
  text += line;
  text += "commands:";
  for (const auto& [name, count] : result.Commands) text += " " + name + " " + std::to_string(count);
  text += "\n";
  std::snprintf(line, sizeof line, "heap in use, peak: first half %ld bytes, second half %ld bytes; peak RSS %ld KiB\n",
                result.HeapFirstHalf, result.HeapSecondHalf, result.PeakRssKiB);
  text += line;
  text += result.Fault.empty() ? "every check held\n" : "FAULT: " + result.Fault + "\n";
  return text;
}
