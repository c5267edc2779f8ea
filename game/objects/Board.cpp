// The isometric board view. A column step is (+30, -14) on screen, a row step
// (+30, +14), a height level 13 pixels up; a cell's top face is a 60 x 28 diamond.
#include "game/objects/Board.h"

#include <string>

#include "game/core/CMap.h"
#include "game/core/Game.h"
#include "game/core/GameHost.h"
#include "game/core/ViewFrame.h"
#include "game/objects/HintView.h"
#include "game/objects/Sprites.h"

// The audit finds what the first frame shows from the core's geometry: the pictures must be the
// sizes it counts with.
namespace {
constexpr TPoint SizeOf(const TRect& r) { return {r.Right - r.Left, r.Bottom - r.Top}; }
static_assert(SizeOf(sheet::Block) == BlockSize && SizeOf(sheet::Toilet) == ToiletSize);
static_assert(SizeOf(sheet::Pile(0)) == PileSize && SizeOf(sheet::Pile(4)) == PileSize);

TViewFrame FrameAround(const TGame& game, const TCharacter* figure) {
  TPoint cell = figure ? TPoint{figure->Col, figure->Row} : TPoint{8, 8};
  return ViewAround(cell, game.Options.HighResolution);
}

// The floor of one cell in one pass; water lies a level below the ground. A raised cell stands
// in pass 1 as a column of its tile, one per level, so that a cell above level 1 shows as the
// wall it is to the figure and the blocks; raised water too, its face a level below its height.
void DrawFloor(TGame& game, int pass, int tileCode, int height, int x, int y) {
  auto& tiles = game.System.Tiles;
  if (tileCode >= static_cast<int>(tiles.size())) return;  // no such floor kind
  TTile* edged = tiles[tileCode].get();
  TTile* flat = tiles[tileCode & ~3].get();
  if (tileCode / 4 == fkWater) {
    if (!edged) return;
    if (pass == 0 || pass == height) edged->Draw(game, {x, y + 13});
    for (int level = 1; pass == 1 && height > 1 && level <= height; ++level)
      edged->Draw(game, {x, y + 13 - 13 * level});
  } else if (pass == 0) {
    if (flat) flat->Draw(game, {x, y});
  } else if (edged) {
    for (int level = 1; level <= height; ++level) edged->Draw(game, {x, y - 13 * level});
  }
}

// The editor's aid: the height of a cell above level 1 on the centre of its top face (a level
// lower for water and filled water, whose faces lie at the water's level).
void DrawHeightOnFace(TGame& game, int tileCode, int height, int x, int y) {
  if (height < 2) return;
  int kind = tileCode / 4;
  bool low = kind == fkWater || kind == fkFilledWater;
  DrawNumber(*game.Host, height, {x + 1, y - 27 + (low ? 13 : 0) - 13 * height});
}

// Whether the neighbour toward column + 1 is raised or occupied: a moving
// object is then drawn again in its other cell's turn, on top.
bool NeighbourCovers(const TMap& map, int col, int row) {
  return map.GetCell(HeightLayer, col + 1, row) > 0 || map.GetCell(ObjectLayer, col + 1, row) != 0;
}

// Piles, toilets and objects standing on a cell, on its top face.
void DrawStanding(TGame& game, int col, int row, int x, int y) {
  const TMap& map = game.Map;
  int kind = map.GetCell(FloorLayer, col, row);
  int height = map.GetCell(HeightLayer, col, row);
  int n = map.GetCell(ObjectLayer, col, row);
  if (kind == fkPile)
    game.Host->DrawSprite(x, y - PileLift - LevelLift * height, false, sheet::Pile(game.System.FrameNo % 5), sheet::Surface);
  if (kind == fkToilet) game.Host->DrawSprite(x, y - ToiletLift - LevelLift * height, false, sheet::Toilet, sheet::Surface);
  if (n >= 1 && n <= game.ObjectCount) {
    TCharacter* object = game.System.Character(n);
    if (!object) return;
    TPoint offset = WalkOffset(*object);
    if (!(object->MoveRow < 0 && !NeighbourCovers(map, col, row)))
      object->Draw(game, {x + offset.X, y - LevelLift * height - ObjectLift + offset.Y});
  } else if (n > ReservedBase && n <= game.ObjectCount + ReservedBase) {
    TCharacter* object = game.System.Character(n - ReservedBase);
    if (!object) return;
    TPoint offset = WalkOffset(*object);
    int originHeight = map.GetCell(HeightLayer, col - object->MoveCol, row - object->MoveRow);
    if (object->MoveRow < 0 || NeighbourCovers(map, col, row))
      object->Draw(game, {x - 30 * (object->MoveCol + object->MoveRow) + offset.X,
                          y - LevelLift * originHeight - ObjectLift - 14 * (object->MoveRow - object->MoveCol) + offset.Y});
  }
}
}  // namespace

void DrawNumber(TGameHost& host, int value, TPoint centre) {
  std::string digits = std::to_string(value < 0 ? 0 : value);
  int step = sheet::DigitWidth - 1;  // neighbouring plaques share their rim
  int left = centre.X - (step * static_cast<int>(digits.size()) + 1) / 2;
  for (char digit : digits) {
    host.DrawSprite(left, centre.Y - sheet::DigitHeight / 2, true, sheet::HeightDigit(digit - '0'), sheet::Surface);
    left += step;
  }
}

TPoint WalkOffset(const TCharacter& object) {
  int walkFrame = object.Game->WalkFrame > 0 ? object.Game->WalkFrame : 1;
  return {object.StepCount * (object.MoveCol + object.MoveRow) * 30 / walkFrame,
          object.StepCount * (object.MoveRow - object.MoveCol) * 14 / walkFrame};
}

void RenderBoard(TGame& game) {
  TPerson* figure = game.System.Player();
  TPoint scroll = figure ? WalkOffset(*figure) : TPoint{};
  TViewFrame view = FrameAround(game, figure);
  game.System.ViewOrigin = view.Origin();
  const TMap& map = game.Map;

  for (int pass = 0; pass <= 1; ++pass) {
    VisitView(view, scroll, [&game, &map, pass](int col, int row, int x, int y) {
      int height = map.GetCell(HeightLayer, col, row);
      DrawFloor(game, pass, map.GetCell(TileLayer, col, row), height, x, y);
      // What stands on a raised cell is drawn on its face, right after it, so that the cells in
      // front still cover it.
      if (pass == 1) DrawStanding(game, col, row, x, y);
    });
  }
  // The editor's height numbers lie over the whole board, so none is hidden.
  if (game.Options.EditMode) {
    VisitView(view, scroll, [&game, &map](int col, int row, int x, int y) {
      DrawHeightOnFace(game, map.GetCell(TileLayer, col, row), map.GetCell(HeightLayer, col, row), x, y);
    });
  }
  DrawHintMarks(game);
}

TPoint CellAtPoint(const TGame& game, int x, int y) {
  const TPoint origin = game.System.ViewOrigin;
  int u = x - 1, v = y + 27;
  int i = u / 60, j = v / 28, pu = u % 60, qv = v % 28;
  int col = i - j + origin.X;
  int row = i + j + origin.Y;
  int w = 28 * pu;
  if (w + 60 * qv < 840) row -= 1;
  if (w + 60 * qv > 2520) row += 1;
  if (w - 60 * qv > 840) col += 1;
  if (w - 60 * qv < -840) col -= 1;
  return {col - 6, row + 1};
}

TPoint CellBoxOrigin(const TGame& game, int col, int row) {
  const TPoint origin = game.System.ViewOrigin;
  return {30 * (col + row - origin.X - origin.Y + 5) + 1, 14 * (row - col - origin.Y + origin.X - 7) - 27};
}
