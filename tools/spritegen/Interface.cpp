// The pictures of the game's interface: the pointer, the two hover boxes and the caption bar.
#include "Iso.h"
#include "PixelMap.h"
#include "Sheet.h"

namespace spritegen {
namespace {

// ---- pointer: an arrow whose tip is the hot spot, the top-left pixel

constexpr const char* kArrow = R"(
k.................
kk................
kWk...............
kWWk..............
kWWWk.............
kWWWWk............
kWWWWWk...........
kWWWWWWk..........
kWWWWWWWk.........
kWWWWWWWWk........
kWWWWWWWWWk.......
kWWWWWWkkkkk......
kWWWkWWk..........
kWWkkWWWk.........
kWk..kWWk.........
kk....kWWk........
k.....kWWk........
.......kk.........
)";

// ---- hover boxes, both placed 1 pixel left of and 4 above the tile cell they outline

/// Face coordinates of a box pixel: box (x, y) lies over tile pixel (x + 1, y + 4).
bool OnOutline(int x, int y, int thickness) {
  const int tx = x + 1, ty = y + iso::kFaceTop;
  if (!iso::OnFace(tx, ty)) return false;
  const int u = iso::FaceU(tx, ty), v = iso::FaceV(tx, ty);
  return u < thickness || v < thickness || u > iso::kAxis - thickness || v > iso::kAxis - thickness;
}

void PaintFaceOutline(Pen& pen) {
  for (int y = 0; y < iso::kFaceRows; ++y)
    for (int x = 0; x < pen.Width(); ++x) {
      if (OnOutline(x, y, 2))
        pen.Plot(x, y, kGold[5]);
      else if (OnOutline(x, y, 4))
        pen.Plot(x, y, kGold[3]);
    }
}

/// The three front edges of a block one level high, and its bottom edges.
void PaintCubeEdges(Pen& pen) {
  const int bottomOfFace = iso::kFaceRows - 1;
  for (int depth = 1; depth <= iso::kSideRows; ++depth) {
    // Each edge is a bright line with a darker one inside, like the face outline.
    const int sideY = 14 + depth, frontY = bottomOfFace + depth;
    pen.Plot(iso::kFirstColumn - 1, sideY, kGold[5]);
    pen.Plot(iso::kFirstColumn, sideY, kGold[3]);
    pen.Plot(iso::kLastColumn - 1, sideY, kGold[5]);
    pen.Plot(iso::kLastColumn - 2, sideY, kGold[3]);
    pen.Plot(28, frontY, kGold[5]);
    pen.Plot(29, frontY, kGold[5]);
  }
  for (int tx = iso::kFirstColumn; tx <= iso::kLastColumn; ++tx) {
    const int y = iso::FaceBottom(tx) + iso::kSideRows - iso::kFaceTop;
    pen.Plot(tx - 1, y, kGold[5]);
    if (tx > iso::kFirstColumn + 1 && tx < iso::kLastColumn - 1 && tx != 29 && tx != 30)
      pen.Plot(tx - 1, y - 1, kGold[3]);
  }
}

// ---- caption bar: a framed cream panel with the girl on a plaque at its left end

constexpr int kBarWidth = 313, kBarHeight = 30;
constexpr int kPlaqueRight = 70;  // the caption text starts at column 78

bool InRoundedRect(int x, int y, int x0, int y0, int x1, int y1, int radius) {
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  const int cx = x < x0 + radius ? x0 + radius : (x > x1 - radius ? x1 - radius : x);
  const int cy = y < y0 + radius ? y0 + radius : (y > y1 - radius ? y1 - radius : y);
  const int dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy <= radius * radius;
}

Ink BarInk(int x, int y) {
  const int last = kBarWidth - 1, bottom = kBarHeight - 1;
  if (!InRoundedRect(x, y, 0, 0, last, bottom, 6)) return kClear;
  if (!InRoundedRect(x, y, 1, 1, last - 1, bottom - 1, 5)) return kOutline;
  if (!InRoundedRect(x, y, 3, 3, last - 3, bottom - 3, 4)) {
    // The gold frame: lit along its top, shaded along its bottom.
    return y < 4 ? kGold[4] : (y > bottom - 4 ? kGold[1] : kGold[3]);
  }
  if (!InRoundedRect(x, y, 4, 4, last - 4, bottom - 4, 3)) return kGold[0];
  if (x <= kPlaqueRight) return x == kPlaqueRight ? kGold[2] : (y < 8 ? kNavy[2] : kNavy[1]);
  // The panel behind the text: calm cream, a shade lighter at the top.
  return y < 9 ? kCream[3] : kCream[2];
}

/// Small gold diamonds at the right end of the panel.
void PaintOrnaments(Pen& pen) {
  for (int i = 0; i < 3; ++i) {
    const int cx = 262 + 14 * i, cy = 14;
    for (int dy = -3; dy <= 3; ++dy) {
      const int half = 3 - (dy < 0 ? -dy : dy);
      for (int dx = -half * 2; dx <= half * 2; ++dx)
        pen.Plot(cx + dx, cy + dy, dy < 0 || (dy == 0 && dx < 0) ? kGold[4] : kGold[2]);
    }
  }
}

// ---- height digits: white figures, 5 x 7, on a dark plaque with a black rim

constexpr const char* kDigits[10] = {
    ".###.\n#...#\n#..##\n#.#.#\n##..#\n#...#\n.###.", "..#..\n.##..\n..#..\n..#..\n..#..\n..#..\n.###.",
    ".###.\n#...#\n....#\n...#.\n..#..\n.#...\n#####", "#####\n...#.\n..#..\n...#.\n....#\n#...#\n.###.",
    "...#.\n..##.\n.#.#.\n#..#.\n#####\n...#.\n...#.", "#####\n#....\n####.\n....#\n....#\n#...#\n.###.",
    "..##.\n.#...\n#....\n####.\n#...#\n#...#\n.###.", "#####\n....#\n...#.\n..#..\n.#...\n.#...\n.#...",
    ".###.\n#...#\n#...#\n.###.\n#...#\n#...#\n.###.", ".###.\n#...#\n#...#\n.####\n....#\n...#.\n.##..",
};

void PaintDigitPlaque(Pen& pen, int digit) {
  const int last = pen.Width() - 1, bottom = pen.Height() - 1;
  for (int y = 0; y <= bottom; ++y)
    for (int x = 0; x <= last; ++x) {
      const bool corner = (x == 0 || x == last) && (y == 0 || y == bottom);
      if (corner) continue;
      const bool rim = x == 0 || x == last || y == 0 || y == bottom;
      pen.Plot(x, y, rim ? kOutline : kNavy[1]);
    }
  const PixelMap figure(kDigits[digit], {{'#', kWhite}});
  figure.Draw(pen, 2, 2);
}

}  // namespace

void DrawHeightDigits(Image& sheet) {
  for (int n = 0; n < kHeightDigits; ++n) {
    Pen pen(sheet, HeightDigitRect(n));
    PaintDigitPlaque(pen, n);
  }
}

void DrawPointers(Image& sheet) {
  static const PixelMap white(kArrow, {{'k', kOutline}, {'W', kWhite}});
  static const PixelMap gold(kArrow, {{'k', kOutline}, {'W', kGold[5]}});
  Pen first(sheet, PointerRect(0)), second(sheet, PointerRect(1));
  white.Draw(first, 0, 0);
  gold.Draw(second, 0, 0);
}

void DrawHoverBoxes(Image& sheet) {
  Pen flat(sheet, FlatBoxRect());
  PaintFaceOutline(flat);
  Pen wire(sheet, WireBoxRect());
  PaintFaceOutline(wire);
  PaintCubeEdges(wire);
}

void DrawCaptionBar(Image& sheet) {
  Pen pen(sheet, CaptionBarRect());
  for (int y = 0; y < kBarHeight; ++y)
    for (int x = 0; x < kBarWidth; ++x)
      if (const Ink ink = BarInk(x, y); ink != kClear) pen.Plot(x, y, ink);
  PaintGirlHead(pen, 22, 4);
  PaintOrnaments(pen);
}

}  // namespace spritegen
