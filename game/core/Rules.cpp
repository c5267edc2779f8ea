// The move and push rules: walking, stepping aside, sliding, sinking, toilets, piles.
#include "game/core/CMap.h"
#include "game/core/Direction.h"
#include "game/core/Game.h"
#include "game/core/Won.h"

namespace {
// Starts a move of `object` toward (dc, dr): reserves the destination.
void BeginMove(TCharacter& object, std::int32_t dc, std::int32_t dr) {
  object.MoveCol = dc;
  object.MoveRow = dr;
  object.Game->Map.SetCell(ObjectLayer, object.Col + dc, object.Row + dr,
                           static_cast<std::uint8_t>(object.Number + ReservedBase));
  object.StepCount = 0;
  object.Moving = 1;
}
}  // namespace

void TCharacter::TryMove(std::int32_t dc, std::int32_t dr) {
  if (Moving) return;
  MoveCol = 0;
  MoveRow = 0;
  if (!OnBoard(Col + dc, Row + dr)) return;
  if (Game->Map.BlockCanEnter(Col, Row, Col + dc, Row + dr)) BeginMove(*this, dc, dr);
}

void TCharacter::Step() {
  if (!Moving) return;
  StepCount += IsPlayer ? 1 : 2;
  if (StepCount < Game->WalkFrame) return;

  TMap& map = Game->Map;
  map.SetCell(ObjectLayer, Col, Row, 0);
  Col += MoveCol;
  Row += MoveRow;
  map.SetCell(ObjectLayer, Col, Row, static_cast<std::uint8_t>(Number));
  Moving = 0;
  StepCount = 0;

  const int kind = map.GetCell(FloorLayer, Col, Row);
  const TFloorRules& floor = FloorRules(kind);
  if (IsPlayer) {
    MoveCol = 0;
    MoveRow = 0;
    if (StepClears(kind)) map.Cleared = 1;
    return;
  }
  switch (floor.Block) {
    case baSinks:  // the block sinks and fills the water
      map.SetCell(ObjectLayer, Col, Row, 0);
      map.SetCell(FloorLayer, Col, Row, floor.Fills);
      Removed = 1;
      MoveCol = MoveRow = 0;
      break;
    case baTaken:  // the block is taken; its number stays on the cell
      Removed = 1;
      MoveCol = MoveRow = 0;
      break;
    case baRests:
      MoveCol = MoveRow = 0;
      if (ArrivalClears(kind)) map.Cleared = 1;
      break;
    case baSlidesOn:  // slide on when the next cell can be entered
      TryMove(MoveCol, MoveRow);
      break;
  }
}

void TPerson::TryMove(std::int32_t dc, std::int32_t dr) {
  if (Moving) return;
  std::int32_t toCol = Col + dc, toRow = Row + dr;
  if (!OnBoard(toCol, toRow)) return;
  MoveCol = 0;
  MoveRow = 0;

  const TMap& map = Game->Map;
  if (map.GetCell(ObjectLayer, toCol, toRow) != 0 ||
      FloorRules(map.GetCell(FloorLayer, toCol, toRow)).FigureTurnsOnly) {
    FaceToward(dc, dr);
    return;
  }

  bool found = false;
  std::int32_t m = 0, n = 0;
  if (map.FigureCanEnter(Col, Row, toCol, toRow)) {
    m = dc, n = dr, found = true;
  } else {
    // Step aside along a raised cell or a pile when the way opens diagonally.
    const TPoint sides[2] = {{-dr, dc}, {dr, -dc}};
    for (const TPoint& side : sides) {
      if (map.FigureCanEnter(Col, Row, Col + side.X, Row + side.Y) &&
          map.FigureCanEnter(Col, Row, Col + side.X + dc, Row + side.Y + dr)) {
        m = side.X, n = side.Y, found = true;
        break;
      }
    }
  }
  if (!found) {
    FaceToward(dc, dr);
    return;
  }
  FaceToward(m, n);
  BeginMove(*this, m, n);
  Step();  // the first tick of a figure's move is in the frame that starts it
}

void TPerson::Step() {
  if (!Moving) return;
  Animate();
  TCharacter::Step();
}

void TPerson::FaceToward(std::int32_t dc, std::int32_t dr) {
  if (dr < 0) Facing = FacingOf(dirRowDown);
  if (dr > 0) Facing = FacingOf(dirRowUp);
  if (dc < 0) Facing = FacingOf(dirColumnDown);
  if (dc > 0) Facing = FacingOf(dirColumnUp);
}

TPoint TPerson::FacingDelta() const { return DeltaOf(DirectionOfFacing(Facing)); }

void TPerson::Animate() {
  AnimTicks += 1;
  if (AnimTicks < Game->FaceCount) return;
  AnimFrame += AnimDir;
  if (AnimDir > 0 && AnimFrame >= 3) AnimFrame = 0;
  if (AnimDir <= 0 && AnimFrame < 0) AnimFrame = 2;
  AnimTicks = 0;
}
