// Keyboard and pointer commands: walking, pushing, the menu, the move log,
// click-to-walk, click-to-push and the editor controls.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "game/core/CMap.h"
#include "game/core/Direction.h"
#include "game/core/Editing.h"
#include "game/core/Errors.h"
#include "game/core/Game.h"
#include "game/core/GameHost.h"
#include "game/core/Hint.h"
#include "game/core/Keys.h"
#include "game/core/Solutions.h"
#include "game/core/Undo.h"
#include "game/objects/Board.h"
#include "game/objects/HangulMenu.h"
#include "game/objects/Input.h"
#include "game/objects/Sprites.h"

namespace {
bool HeldOrPressed(TGame& game, int key) { return KeyHeldOrPressed(game.Host->KeyState(key)); }
bool Pressed(TGame& game, int key) { return KeyPressed(game.Host->KeyState(key)); }

// The arrow keys in the order they are read, and the command each gives while held.
struct TArrow {
  int Key;
  TDirection Direction;
};
constexpr TArrow Arrows[] = {
    {vk::Up, dirColumnUp}, {vk::Down, dirColumnDown}, {vk::Left, dirRowDown}, {vk::Right, dirRowUp}};

// The four arrows' states in the order of Arrows, each queried once: a query takes the key's
// press, so a second one would miss it.
std::array<std::int16_t, std::size(Arrows)> ReadArrows(TGame& game) {
  std::array<std::int16_t, std::size(Arrows)> states{};
  for (std::size_t i = 0; i < states.size(); ++i) states[i] = game.Host->KeyState(Arrows[i].Key);
  return states;
}

void KeepTap(TPerson& figure, const TArrow& arrow) {
  if (figure.TappedSteps.size() < MaxTappedSteps) figure.TappedSteps += DigitOf(arrow.Direction);
}

// While the figure moves: every arrow pressed since the last tick is kept, in turn, so that
// taps quicker than the steps are all walked.
void NoteTaps(TGame& game, TPerson& figure) {
  const auto states = ReadArrows(game);
  for (std::size_t i = 0; i < states.size(); ++i)
    if (KeyPressed(states[i])) KeepTap(figure, Arrows[i]);
}

// At rest: the arrows as command characters. A tap since the last frame (down and up again in
// between) joins the taps kept; the first of them is walked, unless its arrow is held again (then
// the held arrow walks it, as it always has); then every held arrow, in the order of Arrows.
std::string ArrowCommands(TGame& game, TPerson& figure) {
  const auto states = ReadArrows(game);
  for (std::size_t i = 0; i < states.size(); ++i)
    if (KeyPressed(states[i]) && !KeyHeld(states[i])) KeepTap(figure, Arrows[i]);
  std::string commands;
  if (!figure.TappedSteps.empty()) {
    const char digit = figure.TappedSteps.front();
    figure.TappedSteps.erase(0, 1);
    for (std::size_t i = 0; i < states.size(); ++i)
      if (DigitOf(Arrows[i].Direction) == digit && !KeyHeld(states[i])) commands += digit;
  }
  for (std::size_t i = 0; i < states.size(); ++i)
    if (KeyHeld(states[i])) commands += DigitOf(Arrows[i].Direction);
  return commands;
}

void OpenMenu(TGame& game) {
  game.System.GameState = gsMenu;
  game.System.Menu = std::make_unique<THangulMenu>(game.ScreenWidth, game.ScreenHeight);
  AddMenuItems(*game.System.Menu, MenuTable(game.Options.EditMode != 0));
}
}  // namespace

bool TPerson::Tick() {
  if (Moving) {
    NoteTaps(*Game, *this);
    Step();
    return true;
  }
  // The keys of this frame as command characters, in the order they are read: the arrows, then
  // a press of the space bar.
  TGame& game = *Game;
  std::string commands = ArrowCommands(game, *this);
  if (Pressed(game, vk::Space)) commands += '#';
  TUndoStep undoStep(game, !commands.empty());  // the tick's commands are taken back as one
  for (char command : commands) game.System.RunCommand(command, csKeys);
  if (Pressed(game, vk::Escape) || Pressed(game, vk::RButton)) OpenMenu(game);
  if (Pressed(game, vk::F11)) AppendMoveLog("AutoGrap.Txt", game.Map.NextStage - 1, game.System.MoveLog);
  if (Pressed(game, vk::H)) AskHint(game);
  return true;
}

namespace {
TPoint operator-(TPoint a, TPoint b) { return {a.X - b.X, a.Y - b.Y}; }
TPoint operator+(TPoint a, TPoint b) { return {a.X + b.X, a.Y + b.Y}; }

void DrawExact(TGame& game, TPoint at, const TRect& picture) {
  game.Host->DrawSprite(at.X, at.Y, true, picture, sheet::Surface);
}

// An object other than the figure (or its reserved destination) on the cell.
bool HoldsOtherObject(const TGame& game, int n) {
  int player = game.System.PlayerNumber;
  return n != 0 && n != player && n != player + ReservedBase;
}

// A click on the board in play: a push of a neighbouring object, or a walk there; to a cell she
// cannot enter (a wall, water, a pile), a walk up to it that leaves her facing it.
void ClickInPlay(TGame& game, TPerson& figure, TPoint cell, TPoint point, TPoint box) {
  const TMap& map = game.Map;
  int n = map.GetCell(ObjectLayer, cell.X, cell.Y);
  if (!OnBoard(cell.X, cell.Y) || game.System.GameState != gsPlay) return;
  TSystem& system = game.System;
  BeginClickUndo(game);
  figure.TappedSteps.clear();  // the click says where to go now
  system.ReplayOn = 1;
  system.CommandPos = 0;
  system.CommandWait = 0;
  TPoint delta = cell - TPoint{figure.Col, figure.Row};
  if (n != 0 && std::abs(delta.X) + std::abs(delta.Y) == 1) {
    system.RunCommand(TurnOf(*DirectionOfDelta(delta)), csPlayback);  // logged, so that a replay faces there too
    system.Commands = "#$";
    if (game.Options.SoundOn) game.Host->PlaySound("Push.Wav");
  } else {
    system.Commands = map.ClickWalk(figure.Col, figure.Row, cell.X, cell.Y);
    system.Commands += '$';
  }
  system.Following = 1;
  system.FollowCell = cell;
  system.FollowOffset = point - box;
}

void PointerInPlay(TGame& game, TPerson& figure, TPoint cell, TPoint point, TPoint box, TPoint scroll) {
  int hover = -1;
  if (game.Map.FigureCanEnter(figure.Col, figure.Row, cell.X, cell.Y)) hover = 0;
  if (HoldsOtherObject(game, game.Map.GetCell(ObjectLayer, cell.X, cell.Y))) hover = 1;
  if (Pressed(game, vk::LButton)) ClickInPlay(game, figure, cell, point, box);
  if (hover == 0) DrawExact(game, box - scroll, sheet::FlatBox);
  if (hover == 1) DrawExact(game, box - scroll - TPoint{0, 13}, sheet::WireBox);
}

void PointerInEditor(TGame& game, TPoint cell, TPoint box, TPoint scroll) {
  TUndoStep undoStep(game);  // the frame's edits are taken back as one
  int hover = game.Map.GetCell(HeightLayer, cell.X, cell.Y);
  if (HoldsOtherObject(game, game.Map.GetCell(ObjectLayer, cell.X, cell.Y))) hover = 1;
  if (Pressed(game, vk::Add)) RaiseCell(game, cell.X, cell.Y);
  if (Pressed(game, vk::Subtract)) LowerCell(game, cell.X, cell.Y);
  if (Pressed(game, vk::LButton)) PaintCell(game, cell.X, cell.Y);
  if (Pressed(game, vk::Digit0)) ToggleObject(game, cell.X, cell.Y);
  if (Pressed(game, vk::F5)) CheckEditedBoard(game);
  for (int digit = 1; digit <= 9; ++digit) {
    if (!HeldOrPressed(game, vk::Digit0 + digit)) continue;
    game.System.Brush = digit - 1;
    PaintCell(game, cell.X, cell.Y);
  }
  DrawExact(game, box - scroll, sheet::FlatBox);
  if (hover > 0) DrawExact(game, box - scroll - TPoint{0, 13 * hover}, sheet::FlatBox);
  // The level under the pointer, in the upper box.
  if (OnBoard(cell.X, cell.Y))
    DrawNumber(*game.Host, game.Map.GetCell(HeightLayer, cell.X, cell.Y), box - scroll + TPoint{30, 14 - 13 * hover});
}
}  // namespace

void UpdatePointer(TGame& game, bool interactive) {
  TSystem& system = game.System;
  system.CursorFrame = system.CursorFrame == 0 ? 1 : 0;
  TPerson* figure = system.Player();
  TPoint point, scroll;
  if (system.Following && figure) {
    point = CellBoxOrigin(game, system.FollowCell.X, system.FollowCell.Y) + system.FollowOffset;
    scroll = WalkOffset(*figure);
    game.Host->SetCursorPoint(point - scroll);
  } else {
    point = game.Host->GetCursorPoint();
  }
  TPoint at = point - scroll;
  if (interactive && figure) {
    TPoint cell = CellAtPoint(game, point.X, point.Y);
    TPoint box = CellBoxOrigin(game, cell.X, cell.Y);
    if (game.Options.EditMode)
      PointerInEditor(game, cell, box, scroll);
    else
      PointerInPlay(game, *figure, cell, point, box, scroll);
    // In play the picture's place is taken as unsigned 16-bit numbers: a pointer
    // left of or above the surface shows no picture there.
    at = {static_cast<std::uint16_t>(at.X), static_cast<std::uint16_t>(at.Y)};
  }
  DrawExact(game, at, sheet::Pointer(system.CursorFrame));
}
