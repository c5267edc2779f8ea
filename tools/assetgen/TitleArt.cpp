// The title picture, drawn in palette indices: sky, moon and stars, hills, the board, the name.
#include "TitleArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "textlib/Jamotype.h"
#include "textlib/WS2JH.h"

namespace assetgen {

namespace {

// Palette ranges.
enum : int {
  Black = 0,
  White = 1,
  Outline = 2,
  Shadow = 3,
  Panel = 4,
  PanelEdge = 5,
  Star = 6,
  Moon = 7,
  MoonShade = 8,
  Skin = 9,
  Hair = 10,
  Dress = 11,
  DressShade = 12,
  Flag = 13,
  Sky = 16,
  SkySteps = 64,  // 16..79
  Gold = 80,
  GoldSteps = 32,  // 80..111
  Grass = 112,     // 112..127: light top, dark top, left side, right side, ...
  Stone = 128,     // 128..143
  Water = 144,     // 144..159
  Brown = 160,     // 160..175
  Hill = 176,      // 176..191
  Sub = 192,
  SubSteps = 16,  // 192..207
};

using Rgb = std::array<std::uint8_t, 3>;

Rgb Mix(Rgb a, Rgb b, double t) {
  Rgb out;
  for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>(std::lround(a[k] + (b[k] - a[k]) * t));
  return out;
}

void Ramp(IndexedImage& image, int first, int steps, Rgb from, Rgb to) {
  for (int i = 0; i < steps; ++i) image.Palette[first + i] = Mix(from, to, steps > 1 ? i / double(steps - 1) : 0);
}

void MakePalette(IndexedImage& image) {
  auto& p = image.Palette;
  p[White] = {255, 255, 255};
  p[Outline] = {28, 16, 52};
  p[Shadow] = {12, 8, 28};
  p[Panel] = {22, 18, 50};
  p[PanelEdge] = {120, 104, 190};
  p[Star] = {255, 248, 215};
  p[Moon] = {252, 244, 206};
  p[MoonShade] = {214, 200, 150};
  p[Skin] = {250, 214, 186};
  p[Hair] = {92, 48, 30};
  p[Dress] = {236, 92, 132};
  p[DressShade] = {176, 52, 96};
  p[Flag] = {238, 60, 52};
  // The sky: deep blue at the top, violet, then a warm glow toward the horizon.
  Ramp(image, Sky, 32, {10, 10, 38}, {66, 40, 112});
  Ramp(image, Sky + 32, 32, {72, 42, 114}, {236, 138, 112});
  Ramp(image, Gold, GoldSteps, {255, 252, 200}, {226, 124, 24});
  const Rgb grass[] = {{112, 196, 82}, {96, 178, 70}, {70, 130, 48}, {50, 100, 36}, {128, 212, 96}};
  const Rgb stone[] = {{188, 188, 196}, {150, 150, 160}, {118, 118, 128}, {90, 90, 100}, {210, 210, 218}, {70, 70, 80}};
  const Rgb water[] = {{64, 132, 222}, {52, 110, 196}, {150, 200, 250}, {40, 84, 160}, {100, 120, 150}};
  const Rgb brown[] = {{170, 122, 72}, {140, 96, 54}, {112, 76, 42}, {86, 58, 32}, {196, 152, 96}, {150, 120, 70}};
  for (int i = 0; i < 5; ++i) p[Grass + i] = grass[i];
  for (int i = 0; i < 6; ++i) p[Stone + i] = stone[i];
  for (int i = 0; i < 5; ++i) p[Water + i] = water[i];
  for (int i = 0; i < 6; ++i) p[Brown + i] = brown[i];
  Ramp(image, Hill, 4, {40, 26, 78}, {86, 52, 120});
  Ramp(image, Sub, SubSteps, {210, 246, 255}, {120, 190, 240});
}

// Fills a polygon given as points (even-odd rule, pixel centres).
void FillPolygon(IndexedImage& image, const std::vector<std::pair<double, double>>& points, std::uint8_t colour) {
  double top = 1e9, bottom = -1e9;
  for (const auto& [x, y] : points) top = std::min(top, y), bottom = std::max(bottom, y);
  for (int y = std::max(0, int(std::floor(top))); y <= std::min(image.Height - 1, int(std::ceil(bottom))); ++y) {
    double cy = y + 0.5;
    std::vector<double> xs;
    for (std::size_t i = 0; i < points.size(); ++i) {
      auto [x0, y0] = points[i];
      auto [x1, y1] = points[(i + 1) % points.size()];
      if ((y0 <= cy) != (y1 <= cy)) xs.push_back(x0 + (cy - y0) * (x1 - x0) / (y1 - y0));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = int(std::ceil(xs[i] - 0.5)); x <= int(std::floor(xs[i + 1] - 0.5)); ++x) image.Set(x, y, colour);
  }
}

void FillEllipse(IndexedImage& image, double cx, double cy, double rx, double ry, std::uint8_t colour) {
  for (int y = int(cy - ry); y <= int(cy + ry) + 1; ++y)
    for (int x = int(cx - rx); x <= int(cx + rx) + 1; ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1) image.Set(x, y, colour);
    }
}

void Line(IndexedImage& image, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    double t = steps ? double(i) / steps : 0;
    image.Set(int(std::lround(x0 + (x1 - x0) * t)), int(std::lround(y0 + (y1 - y0) * t)), colour);
  }
}

void DrawSky(IndexedImage& image) {
  for (int y = 0; y < image.Height; ++y) {
    int step = std::min(SkySteps - 1, y * SkySteps / 330);
    for (int x = 0; x < image.Width; ++x) image.At(x, y) = static_cast<std::uint8_t>(Sky + step);
  }
  std::uint32_t seed = 20240611u;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(range));
  };
  for (int i = 0; i < 90; ++i) {
    int x = next(640), y = next(220);
    image.Set(x, y, Star);
    if (i % 9 == 0) {
      image.Set(x - 1, y, Star), image.Set(x + 1, y, Star), image.Set(x, y - 1, Star), image.Set(x, y + 1, Star);
    }
  }
  FillEllipse(image, 560, 70, 26, 26, Moon);
  FillEllipse(image, 572, 62, 22, 22, static_cast<std::uint8_t>(Sky + 10));
  FillEllipse(image, 551, 82, 4, 3, MoonShade);
}

// Two layers of rolling hills on the horizon.
void DrawHills(IndexedImage& image) {
  for (int layer = 0; layer < 2; ++layer)
    for (int x = 0; x < image.Width; ++x) {
      double base = layer == 0 ? 262 : 290;
      double h = base - 18 * std::sin(x / (layer == 0 ? 71.0 : 53.0) + layer * 2.1) - 9 * std::sin(x / 23.0 + layer);
      for (int y = int(h); y < image.Height; ++y) image.Set(x, y, static_cast<std::uint8_t>(Hill + layer * 2));
    }
}

// --- The board: 7 x 7 cells, a column step (+30, -14), a row step (+30, +14), 13 pixels a level.

enum Floor { G, P, C, W, F, K };  // grass, planks, cobbles, water, filled water, pile

constexpr int BoardCells = 7;
constexpr int OriginX = 110;
constexpr int OriginY = 352;
constexpr int Slab = 10;

const char* const FloorRows[BoardCells] = {
    // column 0 .. 6 for rows 0 .. 6
    "GGGPGGG", "GGGPGGG", "GWWPGGG", "GWFPGGG", "GGGPGGG", "PPPPGKG", "GGGGGGG"};
const char* const HeightRows[BoardCells] = {"0000122", "0000112", "0000001", "0000000",
                                            "0000000", "0000000", "0000000"};

struct CellBox {
  double X, Y;  // left corner of the top diamond's bounding box
};

CellBox Box(int c, int r, int height) { return {OriginX + 30.0 * (c + r), OriginY + 14.0 * (r - c) - 13.0 * height}; }

Floor FloorAt(int c, int r) {
  switch (FloorRows[r][c]) {
    case 'P': return P;
    case 'C': return C;
    case 'W': return W;
    case 'F': return F;
    case 'K': return K;
    default: return G;
  }
}

void Diamond(IndexedImage& image, double x, double y, std::uint8_t colour) {
  FillPolygon(image, {{x + 30, y}, {x + 60, y + 14}, {x + 30, y + 28}, {x, y + 14}}, colour);
}

void Sides(IndexedImage& image, double x, double y, double depth, std::uint8_t left, std::uint8_t right) {
  FillPolygon(image, {{x, y + 14}, {x + 30, y + 28}, {x + 30, y + 28 + depth}, {x, y + 14 + depth}}, left);
  FillPolygon(image, {{x + 30, y + 28}, {x + 60, y + 14}, {x + 60, y + 14 + depth}, {x + 30, y + 28 + depth}}, right);
}

void DrawCell(IndexedImage& image, int c, int r) {
  int height = HeightRows[r][c] - '0';
  Floor floor = FloorAt(c, r);
  CellBox b = Box(c, r, height);
  std::uint8_t top, left, right;
  bool light = (c + r) % 2 == 0;
  switch (floor) {
    case P: top = light ? Brown + 4 : Brown, left = Brown + 2, right = Brown + 3; break;
    case C: top = light ? Stone + 4 : Stone, left = Stone + 2, right = Stone + 3; break;
    case W: top = Water, left = Brown + 2, right = Brown + 3; break;
    case F: top = Stone + 1, left = Brown + 2, right = Brown + 3; break;
    default: top = light ? Grass + 4 : Grass, left = Brown + 2, right = Brown + 3; break;
  }
  Sides(image, b.X, b.Y, 13.0 * height + Slab, left, right);
  Diamond(image, b.X, b.Y, top);
  if (floor == W) {
    Line(image, int(b.X + 18), int(b.Y + 12), int(b.X + 30), int(b.Y + 12), Water + 2);
    Line(image, int(b.X + 28), int(b.Y + 17), int(b.X + 42), int(b.Y + 17), Water + 2);
  } else if (floor == P) {
    Line(image, int(b.X + 15), int(b.Y + 7), int(b.X + 45), int(b.Y + 21), Brown + 1);
  } else if (floor == F) {
    Line(image, int(b.X + 14), int(b.Y + 14), int(b.X + 30), int(b.Y + 6), Stone + 3);
    Line(image, int(b.X + 30), int(b.Y + 22), int(b.X + 46), int(b.Y + 14), Stone + 3);
  }
  // A thin darker rim along the two front edges keeps the cells apart.
  Line(image, int(b.X), int(b.Y + 14), int(b.X + 30), int(b.Y + 28), static_cast<std::uint8_t>(left));
  Line(image, int(b.X + 30), int(b.Y + 28), int(b.X + 60), int(b.Y + 14), static_cast<std::uint8_t>(right));
}

// A stone block standing on cell (c, r): a cube two levels high.
void DrawBlock(IndexedImage& image, int c, int r) {
  CellBox b = Box(c, r, HeightRows[r][c] - '0' + 2);
  Sides(image, b.X + 2, b.Y + 1, 26, Stone + 2, Stone + 3);
  Diamond(image, b.X + 2, b.Y + 1, Stone + 4);
  Line(image, int(b.X + 12), int(b.Y + 24), int(b.X + 20), int(b.Y + 36), Stone + 5);
  Line(image, int(b.X + 44), int(b.Y + 30), int(b.X + 50), int(b.Y + 22), Stone + 5);
  Line(image, int(b.X + 2), int(b.Y + 15), int(b.X + 32), int(b.Y + 29), Stone + 1);
}

// The pile the blocks are pushed onto, with a little flag.
void DrawPile(IndexedImage& image, int c, int r) {
  CellBox b = Box(c, r, 0);
  FillEllipse(image, b.X + 30, b.Y + 14, 20, 9, Brown + 3);
  FillEllipse(image, b.X + 30, b.Y + 10, 15, 9, Brown + 1);
  FillEllipse(image, b.X + 27, b.Y + 7, 8, 5, Brown + 4);
  Line(image, int(b.X + 31), int(b.Y + 6), int(b.X + 31), int(b.Y - 22), Brown + 3);
  FillPolygon(image, {{b.X + 32, b.Y - 22}, {b.X + 46, b.Y - 17}, {b.X + 32, b.Y - 12}}, Flag);
}

// The girl, standing on cell (c, r), seen from the front.
void DrawGirl(IndexedImage& image, int c, int r) {
  CellBox b = Box(c, r, 0);
  double fx = b.X + 30, fy = b.Y + 16;  // foot point
  FillEllipse(image, fx, fy, 10, 3, Grass + 2);
  Line(image, int(fx - 3), int(fy - 8), int(fx - 3), int(fy - 1), Skin);
  Line(image, int(fx + 3), int(fy - 8), int(fx + 3), int(fy - 1), Skin);
  FillPolygon(image, {{fx - 4, fy - 26}, {fx + 4, fy - 26}, {fx + 10, fy - 7}, {fx - 10, fy - 7}}, Dress);
  FillPolygon(image, {{fx + 2, fy - 26}, {fx + 4, fy - 26}, {fx + 10, fy - 7}, {fx + 4, fy - 7}}, DressShade);
  FillEllipse(image, fx, fy - 33, 8, 8, Hair);
  FillEllipse(image, fx, fy - 31, 6, 6, Skin);
  FillPolygon(image, {{fx - 8, fy - 34}, {fx + 8, fy - 34}, {fx + 6, fy - 40}, {fx - 6, fy - 40}}, Hair);
  FillEllipse(image, fx + 9, fy - 30, 3, 5, Hair);
  FillEllipse(image, fx - 9, fy - 30, 3, 5, Hair);
  image.Set(int(fx - 2), int(fy - 31), Outline);
  image.Set(int(fx + 2), int(fy - 31), Outline);
}

void DrawBoard(IndexedImage& image) {
  // Back to front: the cells with the smallest row - column lie farthest away.
  for (int s = -(BoardCells - 1); s <= BoardCells - 1; ++s)
    for (int c = 0; c < BoardCells; ++c) {
      int r = s + c;
      if (r < 0 || r >= BoardCells) continue;
      DrawCell(image, c, r);
      if ((c == 1 && r == 1) || (c == 4 && r == 4) || (c == 6 && r == 0)) DrawBlock(image, c, r);
      if (FloorAt(c, r) == K) DrawPile(image, c, r);
      if (c == 2 && r == 4) DrawGirl(image, c, r);
    }
}

// --- Text through the text library, enlarged.

std::vector<std::uint8_t>* TextMask = nullptr;
int TextMaskWidth = 0;

void PlotMask(std::int32_t x, std::int32_t y, std::int32_t) {
  if (TextMask && x >= 0 && y >= 0 && x < TextMaskWidth && y < 16) (*TextMask)[y * TextMaskWidth + x] = 1;
}

// The lit pixels of a line of text (UTF-8), 8 pixels a byte and 16 high.
std::vector<std::uint8_t> RenderText(const std::string& utf8, int& width) {
  std::string wansung = ws2jh::Utf8ToWansung(utf8);
  width = static_cast<int>(wansung.size()) * 8;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * 16, 0);
  TextMask = &mask;
  TextMaskWidth = width;
  InitializeJt(PlotMask);
  SetHangulUnit(0);
  PrintHangul(0, 0, wansung.c_str(), 1, 0);
  FinalizeJt();
  TextMask = nullptr;
  return mask;
}

// Draws text enlarged `scale` times with its top left at (x, y): a drop shadow, an outline of
// `border` pixels, and the face coloured row by row from a ramp.
void DrawBigText(IndexedImage& image, const std::string& utf8, int x, int y, int scale, int border, int ramp,
                 int steps) {
  int width = 0;
  std::vector<std::uint8_t> mask = RenderText(utf8, width);
  const int w = width * scale, h = 16 * scale;
  auto lit = [&](int px, int py) {
    return px >= 0 && py >= 0 && px < w && py < h && mask[(py / scale) * width + px / scale] != 0;
  };
  auto near = [&](int px, int py) {
    for (int dy = -border; dy <= border; ++dy)
      for (int dx = -border; dx <= border; ++dx)
        if (dx * dx + dy * dy <= border * border + 1 && lit(px + dx, py + dy)) return true;
    return false;
  };
  const int drop = scale;
  for (int py = -border; py < h + border + drop; ++py)
    for (int px = -border; px < w + border + drop; ++px)
      if (near(px - drop, py - drop)) image.Set(x + px, y + py, Shadow);
  for (int py = -border; py < h + border; ++py)
    for (int px = -border; px < w + border; ++px) {
      if (lit(px, py))
        image.Set(x + px, y + py, static_cast<std::uint8_t>(ramp + std::min(steps - 1, py * steps / h)));
      else if (near(px, py))
        image.Set(x + px, y + py, Outline);
    }
}

int TextWidth(const std::string& utf8) { return static_cast<int>(ws2jh::Utf8ToWansung(utf8).size()) * 8; }

// The dark panel the credit lines are printed on.
void DrawCreditsPanel(IndexedImage& image) {
  const int left = CreditsLeft - 14, right = CreditsLeft + 30 * 8 + 14;
  const int top = CreditsTop - 9, bottom = CreditsBottom + 9;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      bool corner = (y - top < 3 || bottom - 1 - y < 3) && (x - left < 3 || right - 1 - x < 3);
      if (corner) continue;
      bool edge = y == top || y == bottom - 1 || x == left || x == right - 1;
      image.Set(x, y, edge ? PanelEdge : Panel);
    }
}

}  // namespace

IndexedImage TitlePicture() {
  IndexedImage image(640, 480);
  MakePalette(image);
  DrawSky(image);
  DrawHills(image);
  DrawBoard(image);
  const std::string name = "Tobrelle";
  const int scale = 5;
  DrawBigText(image, name, (640 - TextWidth(name) * scale) / 2, 22, scale, 3, Gold, GoldSteps);
  const std::string motto = "밀고 메우고 건너가자";
  DrawBigText(image, motto, (640 - TextWidth(motto) * 2) / 2, 118, 2, 2, Sub, SubSteps);
  DrawCreditsPanel(image);
  return image;
}

}  // namespace assetgen
