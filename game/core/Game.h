// One game as a value: the stage map, the objects and their count, the playback and the move
// log, the pace, the options it was started with and the random generator. Everything the
// driver, the rules, the path search, the solver and the editor read or change is here, so
// that two games can run side by side and a copy is a snapshot of a game.
#pragma once

#include <cstdint>
#include <functional>

#include "game/core/CMap.h"
#include "game/core/Hint.h"
#include "game/core/Leaving.h"
#include "game/core/Notice.h"
#include "game/core/Progress.h"
#include "game/core/System.h"
#include "game/core/Undo.h"

class TGameHost;

struct TGameOptions {
  std::uint8_t FullScreen = 1;
  std::uint8_t HighResolution = 1;
  std::uint8_t FrameSync = 1;
  std::uint8_t SoundOn = 1;
  std::uint8_t EditMode = 0;
};

// A small deterministic generator, so that a given seed gives the same board on every machine.
class TRandom {
 public:
  explicit TRandom(std::uint32_t seed = 0) : State(seed * 2654435761u + 1) {}
  // A number 0..range-1.
  int Below(int range) {
    State = State * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((State >> 33) % static_cast<std::uint64_t>(range));
  }

 private:
  std::uint64_t State;
};

// The pace of a game without frame synchronisation, made for 15 frames a second: a step in
// three ticks (five cells a second), a new walk picture every tick.
constexpr std::int32_t FixedWalkFrame = 3;
constexpr std::int32_t FixedFaceCount = 1;

class TGame;

// Sets the pace a game on a display starts with: without frame synchronisation the fixed one,
// whatever a synchronised game before it in the same run measured; with it the last one, which
// the warm-up of frames measures again (FinishFrame).
void SetStartingPace(TGame& game);

class TGame {
 public:
  TGame();
  ~TGame();
  // A snapshot: the copy has its own map and objects, and shares only the host.
  TGame(const TGame& other);
  TGame& operator=(const TGame& other);

  TMap Map;
  TSystem System;
  std::int32_t ObjectCount = 1;             // highest object number in use
  std::int32_t WalkFrame = FixedWalkFrame;  // ticks a move of the figure lasts
  std::int32_t FaceCount = FixedFaceCount;  // ticks per walk-animation picture
  TGameOptions Options;
  std::int32_t SelectedLevel = 1;
  std::int32_t SelectedStage = 1;
  // The size of the back surface the game is shown on.
  std::uint16_t ScreenWidth = 640;
  std::uint16_t ScreenHeight = 480;
  TRandom Random;
  // What this game leaves for the launcher: stages cleared, the level's ending.
  TGameResults Results;
  // Handed each clear of a built-in level's stage as it is recorded, before the next stage is
  // loaded, so that whoever runs the game can keep it at once (the launcher writes it to the
  // progress file: a game killed later loses none of its clears). May be empty.
  std::function<void(const TClearedStage&)> KeepClear;
  // Why the game was played without music (the tune and the reason), for the launcher; empty
  // when the tune played or music was off.
  std::string MusicProblem;
  // What is said over the board while the stage plays on.
  TBoardNotice Notice;
  // The states to take back and to put back on the stage in play.
  TUndoHistory Undo;
  // The display the game is shown on; set by whoever runs the game.
  TGameHost* Host = nullptr;
  // The analysis of the position for the hint and the lost-stage warning; a copy starts its own.
  THintState Hint;
  // Where a way out of the editor stands: the question whether unstored edits are kept.
  TLeaving Leaving = lvNone;

 private:
  // Points the map, the state and every object at this game.
  void Attach();
};
