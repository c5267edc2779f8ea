// The player figure's keyboard commands: walking, pushing, the menu, the move log.
#include <fstream>

#include "game/core/CMap.h"
#include "game/core/Errors.h"
#include "game/core/GameHost.h"
#include "game/core/Keys.h"
#include "game/core/Solutions.h"
#include "game/objects/HangulMenu.h"
#include "game/objects/System.h"

namespace {
bool Held(int key) { return KeyHeld(GameHost->KeyState(key)); }
bool Pressed(int key) { return KeyPressed(GameHost->KeyState(key)); }

struct TArrow {
  int Key;
  std::int32_t Dc, Dr;
  char Digit;
};
constexpr TArrow Arrows[] = {
    {vk::Up, +1, 0, '8'}, {vk::Down, -1, 0, '2'}, {vk::Left, 0, -1, '4'}, {vk::Right, 0, +1, '6'}};

void OpenMenu() {
  GameSystem->GameState = gsMenu;
  GameSystem->Menu = std::make_unique<THangulMenu>();
  if (GameOptions.EditMode)
    AddEditItems(*GameSystem->Menu);
  else
    AddPlayItems(*GameSystem->Menu);
}
}  // namespace

bool TPerson::Tick() {
  if (Moving) {
    Step();
    return true;
  }
  for (const TArrow& arrow : Arrows) {
    if (!Held(arrow.Key)) continue;
    TryMove(arrow.Dc, arrow.Dr);
    GameSystem->MoveLog += arrow.Digit;
  }
  if (Pressed(vk::Space)) {
    if (TCharacter* object = GameSystem->ObjectInFront()) {
      if (GameOptions.SoundOn) GameHost->PlaySound("Push.Wav");
      TPoint delta = FacingDelta();
      object->TryMove(delta.X, delta.Y);
    }
    GameSystem->MoveLog += '#';
  }
  if (Pressed(vk::Escape) || Pressed(vk::RButton)) OpenMenu();
  if (Pressed(vk::F11)) AppendMoveLog("AutoGrap.Txt", GameMap->NextStage - 1, GameSystem->MoveLog);
  return true;
}
