// Stage editing operations on the hovered cell.
#include "game/core/Editing.h"

#include "game/core/CMap.h"
#include "game/objects/System.h"

namespace {
// Empties the board bytes that still name object n (a block taken by a toilet
// leaves its number there), so that a new object n is not seen twice.
void ForgetNumber(int n) {
  for (auto& cell : GameMap->Board.Object)
    if (cell == n || cell == n + ReservedBase) cell = 0;
}

void AddBlock(int col, int row) {
  if (!OnBoard(col, row) || ObjectCount >= MaxObjects) return;
  ObjectCount += 1;
  ForgetNumber(ObjectCount);
  PutOnMap(*GameSystem->CreateObject(ObjectCount, col, row));
}

// Stops a running move where it is: the reserved cell is given back.
void EndMove(TCharacter& object) {
  if (!object.Moving) return;
  int toCol = object.Col + object.MoveCol, toRow = object.Row + object.MoveRow;
  if (GameMap->GetCell(ObjectLayer, toCol, toRow) == object.Number + ReservedBase)
    GameMap->SetCell(ObjectLayer, toCol, toRow, 0);
  object.Moving = 0;
  object.StepCount = 0;
  object.MoveCol = 0;
  object.MoveRow = 0;
}

void RemoveObject(int col, int row, int o) {
  // Numbers of objects that have left the board are given up first, so that
  // the object taking the removed one's place really exists.
  while (ObjectCount > 1 && !GameSystem->Objects[ObjectCount]) ObjectCount -= 1;
  if (o == GameSystem->PlayerNumber && ObjectCount == 1) return;  // the figure stays
  GameMap->SetCell(ObjectLayer, col, row, 0);
  // A move of either object ends here: the removed one's would go on from the other's cell, and
  // the other's reservation would name a number that has changed hands.
  if (TCharacter* removed = GameSystem->Character(o)) EndMove(*removed);
  if (o < ObjectCount) {
    TCharacter* kept = GameSystem->Character(o);
    TCharacter* last = GameSystem->Character(ObjectCount);
    EndMove(*last);
    kept->Col = last->Col;
    kept->Row = last->Row;
    PutOnMap(*kept);
    GameSystem->DestroyObject(ObjectCount);
  } else {
    GameSystem->DestroyObject(o);
  }
  ObjectCount -= 1;
}
}  // namespace

void RaiseCell(int col, int row) {
  auto height = GameMap->GetCell(HeightLayer, col, row);
  if (height < MaxEditHeight) GameMap->SetCell(HeightLayer, col, row, static_cast<std::uint8_t>(height + 1));
}

void LowerCell(int col, int row) {
  auto height = GameMap->GetCell(HeightLayer, col, row);
  if (height > 0) GameMap->SetCell(HeightLayer, col, row, static_cast<std::uint8_t>(height - 1));
}

void PaintCell(int col, int row) {
  GameMap->SetCell(FloorLayer, col, row, static_cast<std::uint8_t>(GameSystem->Brush));
}

void ToggleObject(int col, int row) {
  int o = GameMap->GetCell(ObjectLayer, col, row);
  if (o == 0)
    AddBlock(col, row);
  else if (o <= MaxObjects)
    RemoveObject(col, row, o);
}
