// The game driver: the game-state machine run once per frame by the host.
#include "game/core/Driver.h"

#include "game/core/CMap.h"
#include "game/core/GameHost.h"
#include "game/core/Keys.h"
#include "game/core/MenuTable.h"
#include "game/core/Texts.h"
#include "game/objects/Board.h"
#include "game/objects/HangulMenu.h"
#include "game/objects/Hud.h"
#include "game/objects/Input.h"
#include "game/objects/System.h"

TGameHost* GameHost = nullptr;

namespace {
const char* TuneFor(int level) {
  if (level == 1 || level == 2) return "HerMap1";
  if (level == 3 || level == 4) return "Nemo1";
  return "HerTecno";
}

void CloseGame() {
  GameSystem->GameState = gsPlay;
  GameHost->CloseGameWindow();
}

void RunMenuCommand(TMenuCommand command) {
  switch (command) {
    case mcRestartStage: GameMap->NextStage -= 1; GameMap->LoadStage(); break;
    case mcNextStage: GameMap->LoadStage(); break;
    case mcPreviousStage: GameMap->NextStage -= 2; GameMap->LoadStage(); break;
    case mcTurnBoard: GameMap->TurnBoard(); break;
    case mcShowSolution: GameSystem->ShowSolution(); break;
    case mcStoreStage: GameMap->StoreStage(GameMap->NextStage - 1); break;
    case mcEndGame: CloseGame(); break;
  }
}

void PresentZoom(int t) {
  TRect rect = ZoomRect(t, ScreenWidth, ScreenHeight);
  GameHost->PresentFrame(&rect);
}

}  // namespace

void TickObjects() {
  const int count = ObjectCount;
  bool playback = GameSystem->ReplayOn != 0;
  if (playback) GameSystem->PlaybackStep();
  for (int n = playback ? 2 : 1; n <= count; ++n) {
    TCharacter* object = GameSystem->Character(n);
    if (!object) continue;
    object->Tick();
    if (object->Removed) GameSystem->DestroyObject(n);
  }
  if (playback && (!GameSystem->ReplayOn || GameMap->Cleared)) GameSystem->Following = 0;
}

namespace {

void PlayFrame() {
  DrawFrame(true, true);
  TickObjects();
  if (!GameMap->Cleared) return;
  DrawFrame(true, true);
  GameMap->LoadStage();
  GameMap->Cleared = 0;
  GameSystem->GameState = gsClearingZoom;
  GameSystem->WipeStart = 0;
}

void MenuFrame() {
  DrawFrame(false, false);
  THangulMenu* menu = GameSystem->Menu.get();
  int result = menu ? menu->HandleInput() : 0;
  if (result < 0) {
    menu->Draw();
    UpdatePointer(false);
    FinishFrame();
    return;
  }
  GameSystem->Menu.reset();
  GameSystem->GameState = gsPlay;
  const TMenuTable& table = MenuTable(GameOptions.EditMode != 0);
  if (result >= 1 && result <= MenuEntryCount) RunMenuCommand(table[static_cast<std::size_t>(result) - 1].Command);
}

void OpeningZoomFrame() {
  int t = ZoomMilliseconds - static_cast<int>(GameHost->Now() - GameSystem->WipeStart);
  if (t > 0) {
    PresentZoom(t);
  } else if (GameMap->SetFinished) {
    GameSystem->GameState = gsEnding;
    GameSystem->WipeStart = 0;
  } else {
    GameSystem->GameState = gsPlay;
  }
}

void ShowClosingMessage() {
  GameHost->FillBackSurface(0);
  std::string text = Wansung("와... 난 천재다...");
  int x = (ScreenWidth - 8 * static_cast<int>(text.size())) / 2;
  int y = (ScreenHeight - 16) / 2;
  GameHost->PrintText(x, y, text, true, 0x00FFFFFF);
}

void ClearingZoomFrame() {
  std::uint32_t now = GameHost->Now();
  if (GameSystem->WipeStart == 0) {
    GameSystem->WipeStart = now;
    return;
  }
  int t = static_cast<int>(now - GameSystem->WipeStart);
  PresentZoom(t);
  if (t <= ZoomMilliseconds) return;
  if (GameMap->SetFinished)
    ShowClosingMessage();
  else
    DrawFrame(true, true);
  GameSystem->GameState = gsOpeningZoom;
  GameSystem->WipeStart = GameHost->Now();
}

void EndingFrame() {
  std::uint32_t now = GameHost->Now();
  if (GameSystem->WipeStart == 0) {
    GameSystem->WipeStart = now;
    return;
  }
  GameHost->PresentFrame(nullptr);
  if (now - GameSystem->WipeStart > static_cast<std::uint32_t>(EndingMilliseconds)) CloseGame();
}
}  // namespace

TRect ZoomRect(int t, int width, int height) {
  int dx = t * (width / 2) / ZoomMilliseconds;
  int dy = t * (height / 2) / ZoomMilliseconds;
  return TRect{dx, dy, dx + (width - 2 * dx), dy + (height - 2 * dy)};
}

void DrawFrame(bool pointer, bool finish) {
  GameSystem->FrameNo += 1;
  RenderBoard();
  if (pointer) UpdatePointer(true);
  if (finish) FinishFrame();
}

// A game always begins in play: a menu or transition left over from a game
// closed in its middle (F12, an error) is dropped, and so is a click walk.
void GameStartUp() {
  GameSystem->GameState = gsPlay;
  GameSystem->Menu.reset();
  GameSystem->Following = 0;
  GameSystem->WipeStart = 0;

  if (GameOptions.SoundOn) GameHost->PlayMusic(std::string(TuneFor(SelectedLevel)) + ".Mid");
  if (GameOptions.EditMode) {
    GameMap->StartLevel(0, static_cast<std::uint32_t>(SelectedStage));
  } else {
    if (SelectedLevel >= 1 && SelectedLevel <= 5) GameMap->ClearStages();
    GameMap->StartLevel(static_cast<std::uint32_t>(SelectedLevel), static_cast<std::uint32_t>(SelectedStage));
  }
  BuildSpriteTables();
  for (int key = 1; key <= vk::Last; ++key) GameHost->AsyncKeyState(key);
}

void GameFrame() {
  switch (GameSystem->GameState) {
    case gsPlay: PlayFrame(); break;
    case gsMenu: MenuFrame(); break;
    case gsOpeningZoom: OpeningZoomFrame(); break;
    case gsClearingZoom: ClearingZoomFrame(); break;
    case gsEnding: EndingFrame(); break;
  }
}

void GameShutDown() {
  GameSystem->DestroyAllObjects();
  if (GameOptions.SoundOn) GameHost->CloseMusic();
}
