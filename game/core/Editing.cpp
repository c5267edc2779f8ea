// Stage editing operations on the hovered cell.
#include "game/core/Editing.h"

#include "game/core/CMap.h"
#include "game/core/Game.h"

namespace {
// Empties the board bytes that still name object n (a block taken by a toilet
// leaves its number there), so that a new object n is not seen twice.
void ForgetNumber(TGame& game, int n) {
  for (auto& cell : game.Map.Board.Object)
    if (cell == n || cell == n + ReservedBase) cell = 0;
}

void AddBlock(TGame& game, int col, int row) {
  if (!OnBoard(col, row) || game.ObjectCount >= MaxObjects) return;
  game.ObjectCount += 1;
  ForgetNumber(game, game.ObjectCount);
  PutOnMap(*game.System.CreateObject(game.ObjectCount, col, row));
}

// Stops a running move where it is: the reserved cell is given back.
void EndMove(TGame& game, TCharacter& object) {
  if (!object.Moving) return;
  int toCol = object.Col + object.MoveCol, toRow = object.Row + object.MoveRow;
  if (game.Map.GetCell(ObjectLayer, toCol, toRow) == object.Number + ReservedBase)
    game.Map.SetCell(ObjectLayer, toCol, toRow, 0);
  object.Moving = 0;
  object.StepCount = 0;
  object.MoveCol = 0;
  object.MoveRow = 0;
}

void RemoveObject(TGame& game, int col, int row, int o) {
  std::int32_t& count = game.ObjectCount;
  TSystem& system = game.System;
  // Numbers of objects that have left the board are given up first, so that
  // the object taking the removed one's place really exists.
  while (count > 1 && !system.Objects[count]) count -= 1;
  if (o == system.PlayerNumber && count == 1) return;  // the figure stays
  game.Map.SetCell(ObjectLayer, col, row, 0);
  // A move of either object ends here: the removed one's would go on from the other's cell, and
  // the other's reservation would name a number that has changed hands.
  if (TCharacter* removed = system.Character(o)) EndMove(game, *removed);
  if (o < count) {
    TCharacter* kept = system.Character(o);
    TCharacter* last = system.Character(count);
    EndMove(game, *last);
    kept->Col = last->Col;
    kept->Row = last->Row;
    PutOnMap(*kept);
    system.DestroyObject(count);
  } else {
    system.DestroyObject(o);
  }
  count -= 1;
}
}  // namespace

void RaiseCell(TGame& game, int col, int row) {
  auto height = game.Map.GetCell(HeightLayer, col, row);
  if (height < MaxEditHeight) game.Map.SetCell(HeightLayer, col, row, static_cast<std::uint8_t>(height + 1));
}

void LowerCell(TGame& game, int col, int row) {
  auto height = game.Map.GetCell(HeightLayer, col, row);
  if (height > 0) game.Map.SetCell(HeightLayer, col, row, static_cast<std::uint8_t>(height - 1));
}

void PaintCell(TGame& game, int col, int row) {
  game.Map.SetCell(FloorLayer, col, row, static_cast<std::uint8_t>(game.System.Brush));
}

void ToggleObject(TGame& game, int col, int row) {
  int o = game.Map.GetCell(ObjectLayer, col, row);
  if (o == 0)
    AddBlock(game, col, row);
  else if (o <= MaxObjects)
    RemoveObject(game, col, row, o);
}
