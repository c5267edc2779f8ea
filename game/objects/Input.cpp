// Keyboard and pointer commands: walking, pushing, the menu, the move log,
// click-to-walk, click-to-push and the editor controls.
#include <cstdlib>
#include <fstream>

#include "game/core/CMap.h"
#include "game/core/Direction.h"
#include "game/core/Editing.h"
#include "game/core/Errors.h"
#include "game/core/GameHost.h"
#include "game/core/Keys.h"
#include "game/core/Solutions.h"
#include "game/objects/Board.h"
#include "game/objects/HangulMenu.h"
#include "game/objects/Input.h"
#include "game/objects/Sprites.h"
#include "game/objects/System.h"

namespace {
bool Held(int key) { return KeyHeld(GameHost->KeyState(key)); }
bool Pressed(int key) { return KeyPressed(GameHost->KeyState(key)); }

// The arrow keys in the order they are read, and the command each gives while held.
struct TArrow {
  int Key;
  TDirection Direction;
};
constexpr TArrow Arrows[] = {
    {vk::Up, dirColumnUp}, {vk::Down, dirColumnDown}, {vk::Left, dirRowDown}, {vk::Right, dirRowUp}};

void OpenMenu() {
  GameSystem->GameState = gsMenu;
  GameSystem->Menu = std::make_unique<THangulMenu>();
  AddMenuItems(*GameSystem->Menu, MenuTable(GameOptions.EditMode != 0));
}
}  // namespace

bool TPerson::Tick() {
  if (Moving) {
    Step();
    return true;
  }
  // The keys of this frame as command characters, in the order they are read: every held
  // arrow, then a press of the space bar.
  std::string commands;
  for (const TArrow& arrow : Arrows)
    if (Held(arrow.Key)) commands += DigitOf(arrow.Direction);
  if (Pressed(vk::Space)) commands += '#';
  for (char command : commands) GameSystem->RunCommand(command, csKeys);
  if (Pressed(vk::Escape) || Pressed(vk::RButton)) OpenMenu();
  if (Pressed(vk::F11)) AppendMoveLog("AutoGrap.Txt", GameMap->NextStage - 1, GameSystem->MoveLog);
  return true;
}

namespace {
TPoint operator-(TPoint a, TPoint b) { return {a.X - b.X, a.Y - b.Y}; }
TPoint operator+(TPoint a, TPoint b) { return {a.X + b.X, a.Y + b.Y}; }

void DrawExact(TPoint at, const TRect& picture) {
  GameHost->DrawSprite(at.X, at.Y, true, picture, sheet::Surface);
}

// An object other than the figure (or its reserved destination) on the cell.
bool HoldsOtherObject(int n) {
  int player = GameSystem->PlayerNumber;
  return n != 0 && n != player && n != player + ReservedBase;
}

// A click on the board in play: a push of a neighbouring object, or a walk.
void ClickInPlay(TPerson& figure, TPoint cell, TPoint point, TPoint box) {
  int n = GameMap->GetCell(ObjectLayer, cell.X, cell.Y);
  bool walkable = OnBoard(cell.X, cell.Y) && FloorRules(GameMap->GetCell(FloorLayer, cell.X, cell.Y)).FigureMayEnter;
  if (!(n != 0 || walkable) || GameSystem->GameState != gsPlay ||
      GameMap->GetCell(HeightLayer, cell.X, cell.Y) != 0)
    return;
  TSystem& system = *GameSystem;
  system.ReplayOn = 1;
  system.CommandPos = 0;
  system.CommandWait = 0;
  TPoint delta = cell - TPoint{figure.Col, figure.Row};
  if (n != 0 && std::abs(delta.X) + std::abs(delta.Y) == 1) {
    figure.FaceToward(delta.X, delta.Y);
    system.Commands = "#$";
    if (GameOptions.SoundOn) GameHost->PlaySound("Push.Wav");
  } else {
    system.Commands = GameMap->FindWalkPath(figure.Col, figure.Row, cell.X, cell.Y);
    system.Commands += '$';
  }
  system.Following = 1;
  system.FollowCell = cell;
  system.FollowOffset = point - box;
}

void PointerInPlay(TPerson& figure, TPoint cell, TPoint point, TPoint box, TPoint scroll) {
  int hover = -1;
  if (GameMap->FigureCanEnter(figure.Col, figure.Row, cell.X, cell.Y)) hover = 0;
  if (HoldsOtherObject(GameMap->GetCell(ObjectLayer, cell.X, cell.Y))) hover = 1;
  if (Pressed(vk::LButton)) ClickInPlay(figure, cell, point, box);
  if (hover == 0) DrawExact(box - scroll, sheet::FlatBox);
  if (hover == 1) DrawExact(box - scroll - TPoint{0, 13}, sheet::WireBox);
}

void PointerInEditor(TPoint cell, TPoint box, TPoint scroll) {
  int hover = GameMap->GetCell(HeightLayer, cell.X, cell.Y);
  if (HoldsOtherObject(GameMap->GetCell(ObjectLayer, cell.X, cell.Y))) hover = 1;
  if (Pressed(vk::Add)) RaiseCell(cell.X, cell.Y);
  if (Pressed(vk::Subtract)) LowerCell(cell.X, cell.Y);
  if (Pressed(vk::LButton)) PaintCell(cell.X, cell.Y);
  if (Pressed(vk::Digit0)) ToggleObject(cell.X, cell.Y);
  for (int digit = 1; digit <= 9; ++digit) {
    if (!Held(vk::Digit0 + digit)) continue;
    GameSystem->Brush = digit - 1;
    PaintCell(cell.X, cell.Y);
  }
  DrawExact(box - scroll, sheet::FlatBox);
  if (hover > 0) DrawExact(box - scroll - TPoint{0, 13 * hover}, sheet::FlatBox);
  // The level under the pointer, in the upper box.
  if (OnBoard(cell.X, cell.Y))
    DrawNumber(GameMap->GetCell(HeightLayer, cell.X, cell.Y), box - scroll + TPoint{30, 14 - 13 * hover});
}
}  // namespace

void UpdatePointer(bool interactive) {
  TSystem& system = *GameSystem;
  system.CursorFrame = system.CursorFrame == 0 ? 1 : 0;
  TPerson* figure = system.Player();
  TPoint point, scroll;
  if (system.Following && figure) {
    point = CellBoxOrigin(system.FollowCell.X, system.FollowCell.Y) + system.FollowOffset;
    scroll = WalkOffset(*figure);
    GameHost->SetCursorPoint(point - scroll);
  } else {
    point = GameHost->GetCursorPoint();
  }
  TPoint at = point - scroll;
  if (interactive && figure) {
    TPoint cell = CellAtPoint(point.X, point.Y);
    TPoint box = CellBoxOrigin(cell.X, cell.Y);
    if (GameOptions.EditMode)
      PointerInEditor(cell, box, scroll);
    else
      PointerInPlay(*figure, cell, point, box, scroll);
    // In play the picture's place is taken as unsigned 16-bit numbers: a pointer
    // left of or above the surface shows no picture there.
    at = {static_cast<std::uint16_t>(at.X), static_cast<std::uint16_t>(at.Y)};
  }
  DrawExact(at, sheet::Pointer(system.CursorFrame));
}
