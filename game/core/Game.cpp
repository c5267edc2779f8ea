// One game as a value: making, copying and attaching its parts.
#include "game/core/Game.h"

TGame::TGame() { Attach(); }

TGame::~TGame() { System.DestroyAllObjects(); }

TGame::TGame(const TGame& other)
    : Map(other.Map),
      System(other.System),
      ObjectCount(other.ObjectCount),
      WalkFrame(other.WalkFrame),
      FaceCount(other.FaceCount),
      Options(other.Options),
      SelectedLevel(other.SelectedLevel),
      SelectedStage(other.SelectedStage),
      ScreenWidth(other.ScreenWidth),
      ScreenHeight(other.ScreenHeight),
      Random(other.Random),
      Results(other.Results),
      KeepClear(other.KeepClear),
      MusicProblem(other.MusicProblem),
      Notice(other.Notice),
      Undo(other.Undo),
      Host(other.Host),
      Leaving(other.Leaving) {
  Attach();
}

TGame& TGame::operator=(const TGame& other) {
  if (this == &other) return *this;
  Map = other.Map;
  System = other.System;
  ObjectCount = other.ObjectCount;
  WalkFrame = other.WalkFrame;
  FaceCount = other.FaceCount;
  Options = other.Options;
  SelectedLevel = other.SelectedLevel;
  SelectedStage = other.SelectedStage;
  ScreenWidth = other.ScreenWidth;
  ScreenHeight = other.ScreenHeight;
  Random = other.Random;
  Results = other.Results;
  KeepClear = other.KeepClear;
  MusicProblem = other.MusicProblem;
  Notice = other.Notice;
  Undo = other.Undo;
  Host = other.Host;
  Hint = other.Hint;  // forgets this game's analysis
  Leaving = other.Leaving;
  Attach();
  return *this;
}

void TGame::Attach() {
  Map.Game = this;
  System.Game = this;
  for (auto& object : System.Objects)
    if (object) object->Game = this;
}

void SetStartingPace(TGame& game) {
  if (game.Options.FrameSync) return;
  game.WalkFrame = FixedWalkFrame;
  game.FaceCount = FixedFaceCount;
}
