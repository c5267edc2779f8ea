// The overview map: every cell a small diamond, raised cells as low prisms, blocks as
// boxes, the figure and the toilets with their own pictures.
#include "game/objects/Overview.h"

#include <algorithm>

#include "game/core/CMap.h"
#include "game/core/Game.h"
#include "game/core/GameHost.h"
#include "game/core/Keys.h"
#include "game/core/Texts.h"
#include "game/objects/Board.h"
#include "game/objects/Sprites.h"

namespace {
constexpr int BoardSize = 17;

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

// Colours taken from the floor tiles' pictures: the top face and the two side faces.
struct TFaceColours {
  std::uint32_t Top, Left, Right;
};
constexpr TFaceColours Grass{Rgb(110, 170, 60), Rgb(40, 92, 44), Rgb(58, 118, 46)};
constexpr TFaceColours Planks{Rgb(196, 136, 76), Rgb(90, 50, 34), Rgb(118, 70, 40)};
constexpr TFaceColours Cobbles{Rgb(158, 162, 170), Rgb(62, 64, 80), Rgb(84, 88, 102)};
constexpr TFaceColours Ground{Rgb(214, 182, 130), Rgb(128, 96, 66), Rgb(152, 118, 80)};
constexpr TFaceColours Water{Rgb(46, 104, 178), Rgb(36, 80, 152), Rgb(36, 80, 152)};
constexpr TFaceColours Filled{Rgb(152, 128, 106), Rgb(80, 62, 56), Rgb(104, 84, 72)};
constexpr TFaceColours Block{Rgb(176, 152, 126), Rgb(80, 62, 56), Rgb(128, 106, 88)};
constexpr std::uint32_t Sea = Rgb(28, 58, 122);
constexpr std::uint32_t Mark = Rgb(212, 58, 52);
constexpr TFaceColours Dung{Rgb(172, 116, 64), Rgb(82, 48, 28), Rgb(112, 68, 36)};
constexpr std::uint32_t CountersColour = Rgb(255, 255, 255);

TFaceColours FloorColours(int kind) {
  switch (kind) {
    case fkGrass: return Grass;
    case fkPlanks: return Planks;
    case fkCobbles: return Cobbles;
    case fkWater: return Water;
    case fkFilledWater: return Filled;
    default: return Ground;  // ground, and under marks, piles and toilets
  }
}

std::uint32_t Lighter(std::uint32_t colour, int amount) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int channel = std::min(255, static_cast<int>((colour >> shift) & 0xFF) + amount);
    out |= static_cast<std::uint32_t>(channel) << shift;
  }
  return out;
}

// A diamond centred on (x, y), filled row by row from its tips inward.
void FillDiamond(TGameHost& host, int x, int y, int halfWidth, int halfHeight, std::uint32_t colour) {
  for (int i = 0; i < halfHeight; ++i) {
    int half = (halfWidth * (2 * i + 1) + halfHeight) / (2 * halfHeight);
    host.FillRect(TRect{x - half, y - halfHeight + i, x + half, y - halfHeight + i + 1}, colour);
    host.FillRect(TRect{x - half, y + halfHeight - 1 - i, x + half, y + halfHeight - i}, colour);
  }
}

// A box standing on the diamond at (x, y), `rise` pixels high: two side faces and its top.
void FillPrism(TGameHost& host, int x, int y, int halfWidth, int halfHeight, int rise, const TFaceColours& colours) {
  for (int i = 0; i < halfHeight; ++i) {
    int half = (halfWidth * (2 * i + 1) + halfHeight) / (2 * halfHeight);
    int row = y + halfHeight - 1 - i;
    host.FillRect(TRect{x - half, row, x, row + 1}, colours.Left);
    host.FillRect(TRect{x, row, x + half, row + 1}, colours.Right);
  }
  host.FillRect(TRect{x - halfWidth, y - rise, x, y}, colours.Left);
  host.FillRect(TRect{x, y - rise, x + halfWidth, y}, colours.Right);
  FillDiamond(host, x, y - rise, halfWidth, halfHeight, colours.Top);
}

// The floor of one cell: water a level down, raised cells as prisms, a faint checker so
// that the cells can be counted.
void DrawOverviewFloor(TGame& game, const TOverviewLayout& layout, int col, int row) {
  const TMap& map = game.Map;
  int kind = map.GetCell(FloorLayer, col, row);
  int height = map.GetCell(HeightLayer, col, row);
  TPoint p = OverviewCell(layout, col, row);
  TFaceColours colours = FloorColours(kind);
  if ((col + row) % 2 == 0 && kind != fkWater) colours.Top = Lighter(colours.Top, 10);
  TGameHost& host = *game.Host;
  if (kind == fkWater) {
    FillDiamond(host, p.X, p.Y + layout.Rise, layout.HalfWidth, layout.HalfHeight, colours.Top);
  } else if (height > 0) {
    FillPrism(host, p.X, p.Y, layout.HalfWidth, layout.HalfHeight, layout.Rise, colours);
  } else {
    FillDiamond(host, p.X, p.Y, layout.HalfWidth, layout.HalfHeight, colours.Top);
  }
  if (kind == fkMarked) FillDiamond(host, p.X, p.Y, layout.HalfWidth / 2, layout.HalfHeight / 2, Mark);
  if (kind == fkPile) FillPrism(host, p.X, p.Y, layout.HalfWidth / 2, layout.HalfHeight / 2, 2 * layout.Rise, Dung);
}

// Toilets, blocks and the figure standing on a cell; a moving object is drawn on its way.
void DrawOverviewStanding(TGame& game, const TOverviewLayout& layout, int col, int row) {
  const TMap& map = game.Map;
  TGameHost& host = *game.Host;
  TPoint p = OverviewCell(layout, col, row);
  int lift = layout.Rise * std::min<int>(map.GetCell(HeightLayer, col, row), 1);
  if (map.GetCell(FloorLayer, col, row) == fkToilet)
    host.DrawSprite(p.X, p.Y + layout.HalfHeight, false, sheet::Toilet, sheet::Surface);
  for (int n = 1; n <= game.ObjectCount; ++n) {
    TCharacter* object = game.System.Character(n);
    if (!object || object->Col != col || object->Row != row) continue;
    TPoint offset = WalkOffset(*object);
    int x = p.X + offset.X * layout.HalfWidth / 30, y = p.Y - lift + offset.Y * layout.HalfHeight / 14;
    if (object->IsPlayer)
      object->Draw(game, {x, y + layout.HalfHeight / 2});
    else
      FillPrism(host, x, y, layout.HalfWidth * 3 / 4, layout.HalfHeight * 3 / 4, 2 * layout.Rise, Block);
  }
}

// Calls visit(col, row) for every board cell from the back of the picture to its front.
template <typename TVisit>
void VisitBackToFront(TVisit visit) {
  for (int diagonal = -(BoardSize - 1); diagonal <= BoardSize - 1; ++diagonal)
    for (int col = BoardSize - 1; col >= 0; --col) {
      int row = col + diagonal;
      if (row >= 0 && row < BoardSize) visit(col, row);
    }
}
}  // namespace

TOverviewLayout OverviewLayout(int screenWidth, int screenHeight) {
  TOverviewLayout layout;
  layout.HalfWidth = std::max(4, std::min(screenWidth * 18 / 640, screenHeight * 18 / 480));
  layout.HalfHeight = layout.HalfWidth / 2;
  layout.Rise = std::max(2, layout.HalfWidth / 4);
  layout.Centre = {screenWidth / 2, screenHeight / 2 + layout.HalfHeight};
  return layout;
}

TPoint OverviewCell(const TOverviewLayout& layout, int col, int row) {
  return {layout.Centre.X + (col + row - 16) * layout.HalfWidth, layout.Centre.Y + (row - col) * layout.HalfHeight};
}

std::string CountersLine(const TStageCounters& counters) {
  return Wansung("걸음 " + std::to_string(counters.Steps) + "  밀기 " + std::to_string(counters.Pushes) +
                 "  되돌리기 " + std::to_string(counters.Undos) + "  힌트 " + std::to_string(counters.Hints));
}

void DrawOverview(TGame& game) {
  TGameHost& host = *game.Host;
  const TOverviewLayout layout = OverviewLayout(game.ScreenWidth, game.ScreenHeight);
  host.FillRect(TRect{0, 0, game.ScreenWidth, game.ScreenHeight}, Sea);
  VisitBackToFront([&](int col, int row) { DrawOverviewFloor(game, layout, col, row); });
  VisitBackToFront([&](int col, int row) { DrawOverviewStanding(game, layout, col, row); });
  std::string line = CountersLine(game.System.Counters);
  int x = (game.ScreenWidth - 8 * static_cast<int>(line.size())) / 2;
  host.PrintText(x, game.ScreenHeight - 58, line, true, CountersColour);
}

bool DrawOverviewIfHeld(TGame& game) {
  if (!KeyHeldOrPressed(game.Host->KeyState(vk::Tab))) return false;
  DrawOverview(game);
  return true;
}
