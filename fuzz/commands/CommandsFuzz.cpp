// Fuzz target: a command string played by the playback on a stage.
//
// Input: byte 0 chooses the walk frame (1..40: the game sets it to a fifth of a second's frames,
// and command strings are made to play at every walk frame up to 40); when at least 889 more
// bytes follow, they are the stage record played on (a stage-set file's record), else a small
// built-in stage is used; the rest (up to 255 bytes, the length of an expanded solution) is the
// command string. The objects are updated frame by frame as the play state does (without drawing,
// which other targets cover) until the playback is over and nothing moves or the stage is
// cleared, checking after every frame that the objects and the board agree.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/common/FuzzSupport.h"
#include "game/core/Driver.h"
#include "game/core/HeadlessSession.h"
#include "game/core/Solver.h"
#include "game/core/StageDrawing.h"
#include "tests/soak/BoardCheck.h"

namespace {
constexpr std::size_t MaxCommands = 255;

// Blocks, water, a pile, a toilet, marked floor, raised cells and a slope.
TStageRecord BuiltinStage() {
  return StageRecordOf(ReadStageDrawing({
      "..............~..",
      ".@..o...o..~.....",
      "...o3..o.........",
      "..x.3..P...22....",
      "..o.........21...",
      "....~~~.......T..",
      ".........o.......",
      "...==--,,........",
  }));
}

void Check(THeadlessSession& session, int frame) {
  std::string fault = CheckBoard(session.System(), session.Map());
  if (!fault.empty()) fuzz::Fail("after frame " + std::to_string(frame) + ": " + fault);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // One session for the whole run, reset for each input (as new, without building it again).
  static THeadlessSession session;
  session.Reset();
  session.Game().SelectedLevel = 0;
  session.Game().SelectedStage = 1;
  std::size_t at = 1;
  if (size - at >= sizeof(TStageRecord)) {
    std::memcpy(&session.Map().Stages[1], data + at, sizeof(TStageRecord));
    at += sizeof(TStageRecord);
  } else {
    session.Map().Stages[1] = BuiltinStage();
  }
  std::string commands(reinterpret_cast<const char*>(data + at), std::min(size - at, MaxCommands));
  session.Start();
  session.Game().WalkFrame = FastestWalkFrame + data[0] % (SlowestWalkFrame - FastestWalkFrame + 1);
  Check(session, 0);

  TSystem& system = session.System();
  system.ReplayOn = 1;
  system.CommandPos = 0;
  system.CommandWait = 0;
  system.Commands = commands + '$';
  // Each command lasts at most a move or a push's wait; a slide crosses the board at most once.
  const int walkFrame = session.Game().WalkFrame;
  const int limit = static_cast<int>(commands.size() + 2) * (walkFrame + 2) + BoardSize * walkFrame + 64;
  for (int frame = 1; frame <= limit; ++frame) {
    TickObjects(session.Game());
    if (session.Map().Cleared) return 0;
    Check(session, frame);
    if (!system.ReplayOn && !session.AnyMoving()) return 0;
  }
  fuzz::Fail("the playback did not end within " + std::to_string(limit) + " frames");
}
