// The things standing on floor cells: the steaming pile (five frames) and the toilet.
//
// Both are drawn with their foot point above the cell's: the pile's lowest row lies 19 pixels above
// the cell's foot point and the toilet's 23, so the middle of the cell's top face (27 pixels above
// the foot point) is at row 32-33 of the pile's cell and row 41-42 of the toilet's, column 20-21.
#include "PixelMap.h"
#include "Sheet.h"

namespace spritegen {
namespace {

/// A shadow on the floor: every other pixel of an ellipse, so that it darkens any floor beneath.
void DitheredShadow(Pen& pen, double cx, double cy, double rx, double ry) {
  for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry) + 1; ++y)
    for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx) + 1; ++x) {
      const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      if (u * u + v * v <= 1.0 && (x + y) % 2 == 0) pen.Plot(x, y, kOutline);
    }
}

// ---- the pile: three soft brown coils, stink rising, a fly circling

struct Coil {
  double cy, rx, ry;
};

void PaintCoil(Pen& pen, double cx, const Coil& coil) {
  pen.Ellipse(cx, coil.cy, coil.rx + 1, coil.ry + 1, kDung[0]);
  pen.Ellipse(cx, coil.cy, coil.rx, coil.ry, kDung[2]);
  // The upper left of each coil is lit; a bright glint sits near its top.
  pen.Ellipse(cx - 0.8, coil.cy - 1.0, coil.rx - 1.2, coil.ry - 1.3, kDung[3]);
  pen.Ellipse(cx - coil.rx * 0.35, coil.cy - coil.ry * 0.35, coil.rx * 0.38, coil.ry * 0.32, kDung[4]);
  pen.Plot(static_cast<int>(cx - coil.rx * 0.45), static_cast<int>(coil.cy - coil.ry * 0.5), kDung[5]);
}

/// Stink lines rise and sway: the dash pattern moves up two rows per frame and repeats after five.
void PaintStink(Pen& pen, int frame) {
  static constexpr int kSway[10] = {0, 1, 1, 1, 0, 0, -1, -1, -1, 0};
  static constexpr int kColumns[3] = {13, 21, 29};
  for (int line = 0; line < 3; ++line)
    for (int y = 1; y <= 11; ++y) {
      const int phase = (y + 2 * frame + 3 * line) % 10;
      if (phase >= 6) continue;
      const int x = kColumns[line] + kSway[phase];
      pen.Plot(x, y, y < 4 ? kStink[1] : kStink[0]);
    }
}

/// A fly on a loop around the pile, its wings up in one frame and down in the next.
void PaintFly(Pen& pen, int frame) {
  static constexpr int kPath[5][2] = {{6, 14}, {12, 7}, {28, 5}, {35, 12}, {31, 20}};
  const int x = kPath[frame][0], y = kPath[frame][1];
  pen.Fill(x, y, x + 1, y + 1, kOutline);
  const int wingY = frame % 2 ? y - 1 : y;
  pen.Plot(x - 1, wingY, kPorcelain[3]);
  pen.Plot(x + 2, wingY, kPorcelain[3]);
}

void PaintPile(Pen& pen, int frame) {
  constexpr double cx = 20.5;
  DitheredShadow(pen, cx + 1, 37.5, 15, 4);
  static constexpr Coil kCoils[] = {{32.0, 12.5, 6.0}, {25.5, 9.5, 5.0}, {19.5, 6.5, 4.0}};
  for (const Coil& coil : kCoils) PaintCoil(pen, cx, coil);
  // The curled tip.
  pen.Ellipse(cx + 1, 14.5, 3.2, 3.0, kDung[0]);
  pen.Ellipse(cx + 1, 14.5, 2.2, 2.0, kDung[3]);
  pen.Plot(static_cast<int>(cx), 14, kDung[5]);
  PaintStink(pen, frame);
  PaintFly(pen, frame);
}

// ---- the toilet: tank behind, seat and bowl in front, facing the viewer

/// Porcelain lit from the left: lighter left of the middle, darker toward the right edge.
Ink PorcelainAt(int x, double cx, double halfWidth) {
  const double t = (x + 0.5 - cx) / halfWidth;
  if (t < -0.25) return kPorcelain[4];
  if (t < 0.35) return kPorcelain[3];
  if (t < 0.75) return kPorcelain[2];
  return kPorcelain[1];
}

void PaintTank(Pen& pen, double cx) {
  // The tank: a box whose top is seen from above, 24 wide.
  pen.Fill(9, 4, 32, 20, kPorcelain[0]);
  for (int y = 5; y <= 19; ++y)
    for (int x = 10; x <= 31; ++x) pen.Plot(x, y, PorcelainAt(x, cx, 11));
  for (int x = 10; x <= 31; ++x) pen.Plot(x, 9, kPorcelain[1]);  // rim of the cover
  for (int y = 5; y <= 8; ++y)
    for (int x = 10; x <= 31; ++x) pen.Plot(x, y, x < 27 ? kPorcelain[4] : kPorcelain[3]);
  // The flush button on the cover.
  pen.Ellipse(cx, 6.5, 3, 1.6, kStone[3]);
  pen.Ellipse(cx - 0.5, 6.3, 2, 1, kStone[6]);
}

void PaintBowl(Pen& pen, double cx) {
  // Body under the seat, narrowing to the foot.
  for (int y = 27; y <= 44; ++y) {
    const double half = y < 36 ? 12.5 - (y - 27) * 0.45 : 8.5 - (y - 36) * 0.15;
    for (int x = static_cast<int>(cx - half - 1); x <= static_cast<int>(cx + half); ++x) {
      const bool edge = x + 0.5 < cx - half + 1 || x + 0.5 > cx + half - 1 || y == 44;
      pen.Plot(x, y, edge ? kPorcelain[0] : PorcelainAt(x, cx, half));
    }
  }
  for (int x = 13; x <= 28; ++x) pen.Plot(x, 36, kPorcelain[1]);  // where the foot begins
  // The seat ring and the opening with water in it.
  pen.Ellipse(cx, 25.5, 14, 7, kPorcelain[0]);
  pen.Ellipse(cx, 25.5, 13, 6, kPorcelain[4]);
  pen.Ellipse(cx + 0.5, 26.5, 12.5, 5, kPorcelain[3]);
  pen.Ellipse(cx, 25.5, 8.5, 3.5, kPorcelain[1]);
  pen.Ellipse(cx, 26.5, 7, 2.5, kWater[5]);
  pen.Ellipse(cx - 1.5, 26.3, 3, 1, kWater[7]);
}

void PaintToilet(Pen& pen) {
  constexpr double cx = 21.0;
  DitheredShadow(pen, cx + 1, 43.5, 14, 3.5);
  PaintTank(pen, cx);
  PaintBowl(pen, cx);
}

}  // namespace

void DrawPiles(Image& sheet) {
  for (int frame = 0; frame < kPileFrames; ++frame) {
    Pen pen(sheet, PileRect(frame));
    PaintPile(pen, frame);
  }
}

void DrawToilet(Image& sheet) {
  Pen pen(sheet, ToiletRect());
  PaintToilet(pen);
}

}  // namespace spritegen
