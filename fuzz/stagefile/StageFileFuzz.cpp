// Fuzz target: any bytes as a stage-set file (".MDF") and as an old stage file (".MAP").
//
// The input is the file's bytes. Each is loaded under both names; a short file, and only a short
// one, must throw the read error, naming the file, and change nothing. A loaded set must put
// every stage on the board with the objects and the board in agreement; for one input in four,
// one stage (chosen by the last byte) of the first set that loads is drawn into the memory
// surfaces of a running game, maker line included.
// For one input in 64 the set is then saved, loaded and saved again: the two saved files are
// the same bytes, and a stage-set file saves as the bytes it was read from.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/common/FuzzSupport.h"
#include "game/core/CMap.h"
#include "game/core/Driver.h"
#include "game/core/Errors.h"
#include "game/host/MemoryHost.h"
#include "tests/soak/BoardCheck.h"

namespace {

THeadlessSession& Game() {
  static THeadlessSession* session = [] {
    auto* s = new THeadlessSession([] { return std::make_unique<TMemoryHost>(true, platform::PixelLayout::Rgb565); });
    s->Game().SelectedLevel = 0;
    s->Start();
    return s;
  }();
  return *session;
}

bool SameStages(const TMap& a, const std::array<TStageRecord, StageCount + 1>& b) {
  return std::memcmp(&a.Stages[1], &b[1], StageSetSize) == 0;
}

// Every stage of the set goes on the board with its objects in agreement.
void PutEveryStage(THeadlessSession& game) {
  for (int stage = 1; stage <= StageCount; ++stage) {
    game.Map().NextStage = stage;
    game.Map().LoadStage();
    std::string fault = CheckBoard(game.System(), game.Map());
    if (!fault.empty()) fuzz::Fail("stage " + std::to_string(stage) + ": " + fault);
  }
}

void SaveTwice(THeadlessSession& game, const std::string& input, bool stageSet) {
  std::string first = fuzz::ScratchDir() + "saved.MDF";
  fuzz::Require(game.Map().SaveStageFile(first), "the set cannot be saved");
  std::string firstBytes = fuzz::ReadWhole(first);
  fuzz::Require(firstBytes.size() == StageSetSize, "a saved set is not 13335 bytes");
  if (stageSet)
    fuzz::Require(firstBytes == input.substr(0, StageSetSize), "a set saves other bytes than it was read from");
  fuzz::Require(game.Map().LoadStageFile(first), "a saved set cannot be loaded");
  std::string second = fuzz::ScratchDir() + "again.MDF";
  fuzz::Require(game.Map().SaveStageFile(second), "the set cannot be saved again");
  fuzz::Require(fuzz::ReadWhole(second) == firstBytes, "saving, loading and saving again changes the bytes");
}

// A number from the input's bytes (FNV-1a) that picks the inputs for the costly checks.
std::uint32_t Pick(const std::string& input) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : input) hash = (hash ^ c) * 16777619u;
  return hash;
}

bool RoundTripChosen(const std::string& input) { return Pick(input) % 64 == 0; }

bool TryFormat(const std::string& name, const std::string& input, int drawnStage) {
  THeadlessSession& game = Game();
  std::string path = fuzz::WriteScratch(name, reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  auto before = game.Map().Stages;
  bool stageSet = name.ends_with(".MDF");
  const bool shortFile = input.size() < static_cast<std::size_t>(stageSet ? StageSetSize : OldSetSize);
  try {
    fuzz::Require(game.Map().LoadStageFile(path), "an existing stage file does not load");
  } catch (const TReadError& error) {
    fuzz::Require(shortFile, "a file of full size throws the read error");
    fuzz::Require(error.File == path, "the read error does not name the file");
    fuzz::Require(SameStages(game.Map(), before), "a short file changed the set");
    return false;
  }
  fuzz::Require(!shortFile, "a short file loads without the read error");
  PutEveryStage(game);
  if (drawnStage > 0) {
    game.Map().NextStage = drawnStage;
    game.Map().LoadStage();
    DrawFrame(game.Game(), true, true);
  }
  // Saving goes through the disk and flushes it (some milliseconds each time), so only one input in
  // 64 (chosen by its bytes) makes the round trip; the loading and checking above is done for all.
  if (RoundTripChosen(input)) SaveTwice(game, input, stageSet);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  // Drawing a whole frame costs as much as all the rest, so one input in four draws.
  int drawnStage = Pick(input) / 16 % 4 != 0 ? 0 : size == 0 ? 1 : 1 + data[size - 1] % StageCount;
  bool drawn = TryFormat("input.MDF", input, drawnStage);
  TryFormat("input.MAP", input, drawn ? 0 : drawnStage);
  return 0;
}
