// The game driver: the game-state machine run once per frame by the host.
#include "game/core/Driver.h"

#include "game/core/CMap.h"
#include "game/core/Game.h"
#include "game/core/GameHost.h"
#include "game/core/Hint.h"
#include "game/core/Keys.h"
#include "game/core/Leaving.h"
#include "game/core/MenuTable.h"
#include "game/core/Notice.h"
#include "game/core/Progress.h"
#include "game/core/Texts.h"
#include "game/core/Undo.h"
#include "game/core/View.h"

namespace {
const char* TuneFor(int level) {
  if (level == 1 || level == 2) return "HerMap1";
  if (level == 3 || level == 4) return "Nemo1";
  return "HerTecno";
}

// The level's tune; one that cannot be played leaves the game without music and the reason for
// the launcher.
void StartMusic(TGame& game) {
  const std::string tune = std::string(TuneFor(game.SelectedLevel)) + ".Mid";
  const std::string problem = game.Host->PlayMusic(tune);
  if (!problem.empty()) game.MusicProblem = tune + " (" + problem + ")";
}

void CloseGame(TGame& game) {
  game.System.GameState = gsPlay;
  game.Host->CloseGameWindow();
}

void RunMenuCommand(TGame& game, TMenuCommand command) {
  TMap& map = game.Map;
  switch (command) {
    case mcRestartStage: RestartStage(game); break;
    case mcNextStage: map.LoadStage(); break;
    case mcPreviousStage:
      map.NextStage -= 2;
      map.LoadStage();
      break;
    case mcTurnBoard: TurnBoardAndHistory(game); break;
    case mcShowSolution: game.System.ShowSolution(); break;
    case mcStoreStage:
      if (StoreStageChecked(game)) StoreEditedStage(game);
      break;
    case mcEndGame:
      if (MayLeaveGame(game)) CloseGame(game);
      break;
  }
}

void PresentZoom(TGame& game, int t) {
  TRect rect = ZoomRect(t, game.ScreenWidth, game.ScreenHeight);
  game.Host->PresentFrame(&rect);
}

}  // namespace

void TickObjects(TGame& game) {
  if (UndoFrame(game)) return;
  TSystem& system = game.System;
  const int count = game.ObjectCount;
  bool playback = system.ReplayOn != 0;
  if (playback) system.PlaybackStep();
  for (int n = playback ? 2 : 1; n <= count; ++n) {
    TCharacter* object = system.Character(n);
    if (!object) continue;
    object->Tick();
    if (object->Removed) system.DestroyObject(n);
  }
  if (playback && (!system.ReplayOn || game.Map.Cleared)) system.Following = 0;
}

namespace {

void PlayFrame(TGame& game) {
  UpdateNotice(game);
  DrawFrame(game, true, true);
  UpdateHint(game);
  UpdateLeaving(game);
  TickObjects(game);
  if (!game.Map.Cleared) return;
  RecordClearedStage(game);
  DrawFrame(game, true, true);
  game.Map.LoadStage();
  game.Map.Cleared = 0;
  game.System.GameState = gsClearingZoom;
  game.System.WipeStart = 0;
}

void MenuFrame(TGame& game) {
  DrawFrame(game, false, false);
  int result = MenuInput(game);
  if (result < 0) {
    DrawMenu(game);
    UpdatePointer(game, false);
    FinishFrame(game);
    return;
  }
  game.System.CloseMenu();
  game.System.GameState = gsPlay;
  if (AnswerLeaveQuestion(game, result)) return;
  if (AnswerStoreQuestion(game, result)) {
    UpdateLeaving(game);
    return;
  }
  const TMenuTable& table = MenuTable(game.Options.EditMode != 0);
  if (result >= 1 && result <= MenuEntryCount)
    RunMenuCommand(game, table[static_cast<std::size_t>(result) - 1].Command);
}

void OpeningZoomFrame(TGame& game) {
  int t = ZoomMilliseconds - static_cast<int>(game.Host->Now() - game.System.WipeStart);
  if (t > 0) {
    PresentZoom(game, t);
  } else if (game.Map.SetFinished) {
    game.System.GameState = gsEnding;
    game.System.WipeStart = 0;
  } else {
    game.System.GameState = gsPlay;
  }
}

void ShowClosingMessage(TGame& game) {
  game.Host->FillBackSurface(0);
  std::string text = Wansung("와... 난 천재다...");
  int x = (game.ScreenWidth - 8 * static_cast<int>(text.size())) / 2;
  int y = (game.ScreenHeight - 16) / 2;
  game.Host->PrintText(x, y, text, true, 0x00FFFFFF);
}

void ClearingZoomFrame(TGame& game) {
  std::uint32_t now = game.Host->Now();
  if (game.System.WipeStart == 0) {
    game.System.WipeStart = now;
    return;
  }
  int t = static_cast<int>(now - game.System.WipeStart);
  PresentZoom(game, t);
  if (t <= ZoomMilliseconds) return;
  if (game.Map.SetFinished)
    ShowClosingMessage(game);
  else
    DrawFrame(game, true, true);
  game.System.GameState = gsOpeningZoom;
  game.System.WipeStart = game.Host->Now();
}

void EndingFrame(TGame& game) {
  std::uint32_t now = game.Host->Now();
  if (game.System.WipeStart == 0) {
    game.System.WipeStart = now;
    return;
  }
  game.Host->PresentFrame(nullptr);
  if (now - game.System.WipeStart <= static_cast<std::uint32_t>(EndingMilliseconds)) return;
  game.Results.LevelEnded = true;
  CloseGame(game);
}
}  // namespace

TRect ZoomRect(int t, int width, int height) {
  int dx = t * (width / 2) / ZoomMilliseconds;
  int dy = t * (height / 2) / ZoomMilliseconds;
  return TRect{dx, dy, dx + (width - 2 * dx), dy + (height - 2 * dy)};
}

void DrawFrame(TGame& game, bool pointer, bool finish) {
  game.System.FrameNo += 1;
  const bool overview = pointer && DrawOverviewIfHeld(game);  // no clicks on a board that is not shown
  if (!overview) {
    game.Host->BeginBoard();
    RenderBoard(game);
    game.Host->EndBoard();
  }
  if (pointer) UpdatePointer(game, !overview);
  if (finish) FinishFrame(game);
}

// A game always begins in play: a menu or transition left over from a game
// closed in its middle (F12, an error) is dropped, and so is a click walk.
void GameStartUp(TGame& game) {
  TSystem& system = game.System;
  system.GameState = gsPlay;
  system.CloseMenu();
  system.Following = 0;
  system.WipeStart = 0;
  game.Results = {};
  game.MusicProblem.clear();
  game.Notice = {};
  game.Leaving = lvNone;

  if (game.Options.SoundOn) StartMusic(game);
  if (game.Options.EditMode) {
    game.Map.StartLevel(0, static_cast<std::uint32_t>(game.SelectedStage));
  } else {
    if (game.SelectedLevel >= 1 && game.SelectedLevel <= 5) game.Map.ClearStages();
    game.Map.StartLevel(static_cast<std::uint32_t>(game.SelectedLevel), static_cast<std::uint32_t>(game.SelectedStage));
  }
  BuildSpriteTables(game);
  for (int key = 1; key <= vk::Last; ++key) game.Host->AsyncKeyState(key);
}

void GameFrame(TGame& game) {
  switch (game.System.GameState) {
    case gsPlay: PlayFrame(game); break;
    case gsMenu: MenuFrame(game); break;
    case gsOpeningZoom: OpeningZoomFrame(game); break;
    case gsClearingZoom: ClearingZoomFrame(game); break;
    case gsEnding: EndingFrame(game); break;
  }
}

void GameShutDown(TGame& game) {
  game.System.DestroyAllObjects();
  if (game.Options.SoundOn) game.Host->CloseMusic();
}
