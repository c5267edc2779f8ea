// The nine floor kinds, each as an isometric block in four edge variants.
#include <cstdint>

#include "Iso.h"
#include "PixelMap.h"
#include "Sheet.h"

namespace spritegen {
namespace {

using namespace iso;

enum FloorKind { kGrassKind, kPlanksKind, kCobblesKind, kGroundKind, kWaterKind, kFilledKind, kMarkedKind };

/// A top-face pixel with its face coordinates (see Iso.h).
struct FacePixel {
  int x, y, u, v;
};

/// A side pixel: which side, the column counted from that side's left end, and the depth below the edge.
struct SidePixel {
  int x, y;
  bool left;
  int s, depth;
};

/// Paints the top face; `drop` rows lower than a raised block's face when the face lies lower.
template <typename InkOf>
void PaintFace(Pen& pen, InkOf inkOf, int drop = 0) {
  for (int y = kFaceTop; y < kFaceTop + kFaceRows; ++y)
    for (int x = FaceLeft(y - kFaceTop); x <= FaceRight(y - kFaceTop); ++x)
      pen.Plot(x, y + drop, inkOf(FacePixel{x, y, FaceU(x, y), FaceV(x, y)}));
}

template <typename InkOf>
void PaintSides(Pen& pen, InkOf inkOf) {
  for (int x = kFirstColumn; x <= kLastColumn; ++x)
    for (int depth = 0; depth < kSideRows; ++depth) {
      const bool left = x < kMiddle;
      const int y = FaceBottom(x) + 1 + depth;
      pen.Plot(x, y, inkOf(SidePixel{x, y, left, left ? x - kFirstColumn : x - kMiddle, depth}));
    }
}

int Chance(int x, int y, std::uint32_t seed) { return static_cast<int>(Hash(x, y, seed) % 100); }

// ---- shared side treatments

/// Light falls from the upper left: the left side is lit, the right side in shade; the lowest row
/// and the outer corners are darker, the front corner of the lit side catches a highlight.
int SideLight(const SidePixel& p) {
  int shade = p.left ? 0 : -2;
  if (p.depth == kSideRows - 1) shade -= 1;
  if (p.left && p.x == kMiddle - 1) shade += 1;
  if (p.x == kFirstColumn || p.x == kLastColumn) shade -= 1;
  return shade;
}

Ink SoilSide(const SidePixel& p, int baseShade) {
  int shade = baseShade + SideLight(p);
  // Gently sloping strata, offset every few columns so they do not look ruled.
  const int stratum = (p.depth + static_cast<int>(Hash(p.s / 7, p.left, 31) % 3)) / 4;
  if (stratum % 2 == 1) shade -= 1;
  const int roll = Chance(p.x, p.y, 32);
  if (roll < 6)
    shade += 2;  // pebbles
  else if (roll < 12)
    shade -= 1;  // crumbs
  return kSoil[shade];
}

// ---- grass

Ink GrassTop(const FacePixel& p) {
  const std::uint32_t clump = Hash(p.x / 5, p.y / 3, 41);
  int shade = 3;
  if (clump % 5 == 0) shade += 1;
  if (clump % 7 == 0) shade -= 1;
  const int roll = Chance(p.x, p.y, 42);
  if (roll < 16)
    shade += 1;
  else if (roll < 26)
    shade -= 1;
  return kGrass[shade];
}

/// Little blades: a light tip over a dark root, scattered over the face.
void GrassBlades(Pen& pen) {
  for (int i = 0; i < 26; ++i) {
    const int x = 4 + static_cast<int>(Hash(i, 0, 43) % 52);
    const int y = kFaceTop + 2 + static_cast<int>(Hash(i, 1, 43) % 24);
    if (!OnFace(x, y) || !OnFace(x, y + 1) || !OnFace(x - 1, y + 1) || !OnFace(x + 1, y + 1)) continue;
    pen.Plot(x, y, kGrass[6]);
    pen.Plot(x, y + 1, kGrass[5]);
    pen.Plot(x - 1, y + 1, kGrass[2]);
    pen.Plot(x + 1, y + 1, kGrass[2]);
  }
}

Ink GrassSide(const SidePixel& p) {
  const int light = p.left ? 0 : -1;
  const int roll = Chance(p.x, 0, 44);
  // A fringe of turf hangs over the earth, ragged at its lower edge.
  if (p.depth == 0) return kGrass[4 + light];
  if (p.depth == 1) return kGrass[3 + light];
  if (p.depth == 2 && roll < 75) return kGrass[2 + light];
  if (p.depth == 3 && roll < 30) return kGrass[1 + light];
  if (p.depth == 4 && roll < 8) return kGrass[1 + light];
  return SoilSide(p, 4);
}

void PaintGrass(Pen& pen) {
  PaintFace(pen, GrassTop);
  GrassBlades(pen);
  PaintSides(pen, GrassSide);
}

// ---- planks: five boards running toward row + 1, ends staggered

constexpr int kBoards = 5;

int BoardOf(int v) { return v * kBoards / (kAxis + 1); }

Ink PlankTop(const FacePixel& p) {
  // Face units are half pixels across a 2:1 line, so every line drawn here is two units wide.
  const int board = BoardOf(p.v);
  const int boardStart = (board * (kAxis + 1) + kBoards - 1) / kBoards;
  const int across = p.v - boardStart;  // 0 at the board's front-left edge
  const int joint = 14 + 2 * static_cast<int>(Hash(board, 0, 51) % 15);
  if (across <= 1) return kWood[1];                                            // gap between boards
  if (p.u == joint || p.u == joint + 1) return kWood[2];                       // end joint of two boards
  if ((p.u == joint - 4 || p.u == joint + 5) && across == 6) return kWood[1];  // nails
  int shade = 4 + static_cast<int>(Hash(board, 1, 51) % 2);
  if (p.u > joint) shade = 9 - shade;  // the next board has its own tone
  if (across <= 3) shade += 1;         // rounded edge catches light
  const int grain = static_cast<int>(Hash(board, p.u / 12, 52) % 4);
  if ((across == 6 + grain || across == 7 + grain) && (p.u + 3 * grain) % 12 < 7) shade -= 1;
  return kWood[shade];
}

Ink PlankSide(const SidePixel& p) {
  // A frame beam under the deck: two boards with a dark groove, posts at the corners.
  int shade = 4 + SideLight(p);
  if (p.depth == 0) shade += 1;
  if (p.depth == 6) shade -= 2;
  if (p.s < 2 || p.s > 25) shade -= 1;
  if ((p.s + p.depth * 3) % 11 == 0 && p.depth != 6) shade -= 1;
  return kWood[shade];
}

void PaintPlanks(Pen& pen) {
  PaintFace(pen, PlankTop);
  PaintSides(pen, PlankSide);
}

// ---- cobbles: rounded grey stones in running bond

constexpr int kCobbleRows = 4;

Ink CobbleTop(const FacePixel& p) {
  const int rowSize = (kAxis + 1) / kCobbleRows;  // 14 face units
  const int row = p.v / rowSize < kCobbleRows ? p.v / rowSize : kCobbleRows - 1;
  const int across = p.v - row * rowSize;
  const int offset = row % 2 ? 7 : 0;
  const int along = (p.u + offset) % 14;
  const int stone = (p.u + offset) / 14;
  const int edgeA = along < 7 ? along : 13 - along;
  const int edgeB = across < 7 ? across : 13 - across;
  if (edgeA == 0 || edgeB == 0 || edgeA + edgeB < 3) return kStone[1];  // mortar and rounded corners
  int shade = 4 + static_cast<int>(Hash(stone, row, 61) % 3) - 1;
  if (along <= 2 || across >= 12) shade += 1;  // upper-left of each stone is lit
  if (along >= 12 || across <= 1) shade -= 1;
  if (Chance(p.x, p.y, 62) < 8) shade -= 1;
  return kStone[shade];
}

Ink CobbleSide(const SidePixel& p) {
  // Dressed stone courses with staggered joints.
  const int course = p.depth < 6 ? 0 : 1;
  const int joint = (p.s + course * 5) % 10;
  int shade = 4 + SideLight(p);
  if (p.depth == 5 || p.depth == kSideRows - 1 || joint == 0) return kStone[shade - 2];
  if (p.depth == 0 || p.depth == 6 || joint == 1) shade += 1;
  if (Chance(p.x, p.y, 63) < 8) shade -= 1;
  return kStone[shade];
}

void PaintCobbles(Pen& pen) {
  PaintFace(pen, CobbleTop);
  PaintSides(pen, CobbleSide);
}

// ---- plain ground

Ink GroundTop(const FacePixel& p) {
  const std::uint32_t patch = Hash(p.x / 6, p.y / 3, 71);
  int shade = 3;
  if (patch % 6 == 0) shade -= 1;
  const int roll = Chance(p.x, p.y, 72);
  if (roll < 14)
    shade += 1;
  else if (roll < 24)
    shade -= 1;
  return kSand[shade];
}

/// Small pebbles: a light stone with its shadow under it.
void GroundPebbles(Pen& pen, std::uint32_t seed) {
  for (int i = 0; i < 9; ++i) {
    const int x = 6 + static_cast<int>(Hash(i, 0, seed) % 48);
    const int y = kFaceTop + 3 + static_cast<int>(Hash(i, 1, seed) % 22);
    if (!OnFace(x, y) || !OnFace(x + 1, y + 1) || !OnFace(x - 1, y + 1)) continue;
    pen.Plot(x, y, kSand[6]);
    if (i % 3 == 0) pen.Plot(x + 1, y, kSand[5]);
    pen.Plot(x, y + 1, kSand[1]);
    if (i % 3 == 0) pen.Plot(x + 1, y + 1, kSand[1]);
  }
}

Ink GroundSide(const SidePixel& p) {
  if (p.depth == 0) return kSand[(p.left ? 2 : 1)];
  return SoilSide(p, 5);
}

void PaintGround(Pen& pen) {
  PaintFace(pen, GroundTop);
  GroundPebbles(pen, 73);
  PaintSides(pen, GroundSide);
}

// ---- water

// The sea is made of many equal water tiles, so its pattern is periodic on the cell lattice: it
// depends only on P = 14x + 30y and Q = 14x - 30y modulo 840, which a step of one cell in either
// direction leaves unchanged. Waves therefore run on across cell borders without a seam.
int Mod(int a, int m) { return ((a % m) + m) % m; }
int LatticeP(int x, int y) { return Mod(14 * x + 30 * y, 840); }
int LatticeQ(int x, int y) { return Mod(14 * x - 30 * y, 840); }
bool MarkAt(int x, int y, std::uint32_t seed, int perMille) {
  return static_cast<int>(Hash(LatticeP(x, y), LatticeQ(x, y), seed) % 1000) < perMille;
}

Ink WaterTop(const FacePixel& p) {
  int shade = 3;
  for (int dx = -3; dx <= 3; ++dx) {
    const int ax = dx < 0 ? -dx : dx;
    // A wave crest: a short light arch with a darker trough under it.
    if (ax <= 2 && MarkAt(p.x - dx, p.y, 84, 16)) return ax <= 1 ? kWater[6] : kWater[5];
    if (ax == 3 && MarkAt(p.x - dx, p.y - 1, 84, 16)) return kWater[4];
    if (ax <= 2 && MarkAt(p.x - dx, p.y - 1, 84, 16)) shade = 2;
    // Ripples: short dark strokes.
    if (ax <= 2 && MarkAt(p.x - dx, p.y, 86, 7)) shade = 2;
  }
  if (MarkAt(p.x, p.y, 85, 2)) return kFoam;
  return kWater[shade];
}

Ink WaterSide(const SidePixel& p) {
  int shade = (p.left ? 2 : 1) + (SideLight(p) < -2 ? -1 : 0);
  if (p.depth == 0 || p.depth == 5) shade += 1;
  return kPaleWater[shade];
}

void PaintWater(Pen& pen) {
  PaintFace(pen, WaterTop);
  PaintSides(pen, WaterSide);
}

// ---- filled water and the block: rough brown stones

/// Centre of rubble stone n in face coordinates: a jittered 4 x 4 grid.
void RubbleSeed(int n, int& u, int& v) {
  u = (n % 4) * 15 + 6 + static_cast<int>(Hash(n, 0, 91) % 7) - 3;
  v = (n / 4) * 15 + 6 + static_cast<int>(Hash(n, 1, 91) % 7) - 3;
}

Ink RubbleTop(const FacePixel& p) {
  // Nearest and second nearest seed: pixels where both are almost as near form the cracks.
  int best = 1 << 30, second = 1 << 30, bestSeed = 0, bestDu = 0, bestDv = 0;
  for (int n = 0; n < 16; ++n) {
    int su, sv;
    RubbleSeed(n, su, sv);
    const int du = p.u - su, dv = p.v - sv, d = du * du + dv * dv;
    if (d < best) {
      second = best;
      best = d, bestSeed = n, bestDu = du, bestDv = dv;
    } else if (d < second) {
      second = d;
    }
  }
  if (second - best < 22) return kRubble[1];
  int shade = 4 + static_cast<int>(Hash(bestSeed, 2, 92) % 3) - 1;
  if (bestDu + bestDv < -6) shade += 1;  // the side of each stone toward the light
  if (bestDu + bestDv > 6) shade -= 1;
  if (Chance(p.x, p.y, 93) < 7) shade -= 1;
  return kRubble[shade];
}

Ink RubbleSide(const SidePixel& p) {
  // Rough blocks in two courses with uneven joints.
  const int course = p.depth < 7 ? 0 : 1;
  const int joint = (p.s + course * 6 + static_cast<int>(Hash(p.s / 9, course, 94) % 3)) % 9;
  int shade = 4 + SideLight(p);
  if (p.depth == 6 || joint == 0) return kRubble[shade - 2];
  if (p.depth == 0 || p.depth == 7 || joint == 1) shade += 1;
  if (Chance(p.x, p.y, 95) < 10) shade -= 1;
  return kRubble[shade];
}

void PaintRubble(Pen& pen) {
  PaintFace(pen, RubbleTop);
  PaintSides(pen, RubbleSide);
}

// ---- filled water: the same kind of stone, sunk until its face is flush with the water

/// The water's face lies one level below the ground, and so does the sunken stone's.
constexpr int kSunkRows = kSideRows;

/// Face units from the nearest edge of the face.
int FromRim(const FacePixel& p) {
  const int a = p.u < kAxis - p.u ? p.u : kAxis - p.u;
  const int b = p.v < kAxis - p.v ? p.v : kAxis - p.v;
  return a < b ? a : b;
}

Ink SunkenTop(const FacePixel& p) {
  const int rim = FromRim(p);
  if (rim <= 1) return kWater[3];  // water laps over the rim
  if (rim == 2) return kWater[2];
  if (rim == 3 && (p.x + p.y) % 2 == 0) return kWater[1];  // a wet film along the edges
  const Ink stone = RubbleTop(p);
  if (stone == kRubble[1]) return (p.x + 2 * p.y) % 5 == 0 ? kWater[2] : kRubble[0];  // wet cracks
  int shade = stone - kRubble.first - 2;                                              // wet stone is darker
  if (rim <= 5) shade -= 1;
  if (Chance(p.x, p.y, 96) < 3) return kWater[5];  // glints of wet stone
  return kRubble[shade];
}

void PaintSunken(Pen& pen) { PaintFace(pen, SunkenTop, kSunkRows); }

// ---- marked floor: plain ground with a red face painted on it, squashed as it lies on the floor

constexpr const char* kFaceMark = R"(
..............oooooooooooo..............
..........ooooRRrrrrrrrrRRoooo..........
.......oooRhhhhrrrrrrrrrrrrrrRooo.......
.....ooRhhhhhhhhhhhrrrrrrrrrrrrrRoo.....
...ooRhhhhhhhhhhhhhhrrrrrrrrrrrrrrRoo...
..oRRrhhhhhKKhhhhhhhrrrrrrrKKrrrrrrRRo..
.oRRrrrhhhhhhKKhhhhrrrrrrKKrrrrrrrrrRRo.
.oRrrrrrrrrhhhhKKrrrrrrKKrrrrrrrrrrrrRo.
oRRrrrrrrrrrrKKwrrrrrrrrKKwrrrrrrrrrrRRo
oRrrrrrrrrrrrKKKrrrrrrrrKKKrrrrrrrrrrrRo
oRRrrrrrrrrrrKKKrrrrrrrrKKKrrrrrrrrrrRRo
.oRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRo.
.oRRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRo.
..oRRrrrrrrrrrrrKKKKKKKKrrrrrrrrrrrRRo..
...ooRrrrrrrrrKKrrrrrrrrKKrrrrrrrrRoo...
.....ooRrrrrrKrrrrrrrrrrrrKrrrrrRoo.....
.......oooRrrrrrrrrrrrrrrrrrrRooo.......
..........ooooRRrrrrrrrrRRoooo..........
..............oooooooooooo..............
)";

void PaintMarked(Pen& pen) {
  PaintGround(pen);
  static const PixelMap mark(
      kFaceMark, {{'o', kRed[1]}, {'R', kRed[2]}, {'r', kRed[3]}, {'h', kRed[4]}, {'K', kRed[0]}, {'w', kRed[5]}});
  mark.Draw(pen, 10, kFaceTop + 4);
}

// ---- grid lines and edge variants

/// Darkens the two front edges of the face a little, so that a field of equal tiles still shows its
/// cells. Water is left seamless.
void DarkenFrontEdges(Pen& pen) {
  for (int y = kFaceTop; y < kFaceTop + kFaceRows; ++y)
    for (int x = FaceLeft(y - kFaceTop); x <= FaceRight(y - kFaceTop); ++x)
      if (FaceV(x, y) <= 1 || FaceU(x, y) >= kAxis - 1) pen.Plot(x, y, Shade(pen.At(x, y), -1));
}

struct Rim {
  Ink outer, inner;
};

Rim RimOf(int kind) {
  switch (kind) {
    case kGrassKind: return {kGrass[6], kGrass[5]};
    case kPlanksKind: return {kWood[7], kWood[6]};
    case kCobblesKind: return {kStone[7], kStone[6]};
    case kWaterKind: return {kFoam, kPaleWater[3]};
    case kFilledKind: return {kRubble[7], kRubble[6]};
    default: return {kSand[6], kSand[5]};
  }
}

/// Bit 0 lights the back-left edge (toward row - 1), bit 1 the back-right edge (toward column + 1):
/// the rim of a raised face seen against lower ground behind it. `drop` as for PaintFace.
void PaintEdges(Pen& pen, int kind, int variant, int drop) {
  const Rim rim = RimOf(kind);
  for (int y = kFaceTop; y < kFaceTop + kFaceRows; ++y)
    for (int x = FaceLeft(y - kFaceTop); x <= FaceRight(y - kFaceTop); ++x) {
      const int fromEdge0 = FaceU(x, y), fromEdge1 = kAxis - FaceV(x, y);
      int distance = 99;
      if (variant & 1) distance = fromEdge0;
      if ((variant & 2) && fromEdge1 < distance) distance = fromEdge1;
      if (distance <= 1)
        pen.Plot(x, y + drop, rim.outer);
      else if (distance <= 3)
        pen.Plot(x, y + drop, rim.inner);
    }
}

void PaintKind(Pen& pen, int kind, int variant) {
  if (FaceDrop(kind, variant) > 0) {
    PaintSunken(pen);  // its wet rim takes the place of the darkened front edges
    return;
  }
  switch (kind) {
    case kGrassKind: PaintGrass(pen); break;
    case kPlanksKind: PaintPlanks(pen); break;
    case kCobblesKind: PaintCobbles(pen); break;
    case kWaterKind: PaintWater(pen); break;
    case kFilledKind: PaintRubble(pen); break;
    case kMarkedKind: PaintMarked(pen); break;
    default: PaintGround(pen); break;  // ground, and the ground under the pile and the toilet
  }
  if (kind != kWaterKind) DarkenFrontEdges(pen);
}

}  // namespace

int FaceDrop(int kind, int variant) {
  // The block is the filled-water tile with both edges, so that one stays a raised stone.
  return kind == kFilledKind && variant != 3 ? kSunkRows : 0;
}

void DrawFloorTiles(Image& sheet) {
  for (int kind = 0; kind < kFloorKinds; ++kind)
    for (int variant = 0; variant < kEdgeVariants; ++variant) {
      Rect cell = FloorTileRect(kind, variant);
      // The last tile row shares its bottom sheet row with the pile and toilet cells below it.
      if (cell.top + cell.height > kSharedRow) cell.height = kSharedRow - cell.top;
      Pen pen(sheet, cell);
      PaintKind(pen, kind, variant);
      PaintEdges(pen, kind, variant, FaceDrop(kind, variant));
    }
}

}  // namespace spritegen
