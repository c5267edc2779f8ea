// The sample board: the game's drawing order and offsets applied to a fixed little stage.
#include "Scene.h"

#include <string_view>

#include "Layout.h"

namespace spritegen {
namespace {

constexpr int kSize = 10;

// Floor kinds and heights, one string per row (row + 1 is down-right on screen), one character per
// column (column + 1 is up-right).
constexpr std::string_view kKinds[kSize] = {
    "0000111222", "0000111222", "0033333322", "3334544333", "3354444363",
    "3333443373", "0000333383", "0022222233", "0000000333", "0000000333",
};
constexpr std::string_view kHeights[kSize] = {
    "1100000111", "1100000011", "0000000000", "0000000000", "0000000000",
    "0000000000", "0000000000", "0011000000", "0011000000", "0000000000",
};

struct Figure {
  int column, row;
};
constexpr Figure kGirl{5, 6};
constexpr Figure kBlocks[] = {{2, 4}, {6, 2}, {7, 5}};

bool OnBoard(int c, int r) { return c >= 0 && r >= 0 && c < kSize && r < kSize; }
int KindAt(int c, int r) { return OnBoard(c, r) ? kKinds[r][c] - '0' : 4; }
int HeightAt(int c, int r) { return OnBoard(c, r) ? kHeights[r][c] - '0' : 0; }

/// The edge bits of a cell's tile code; cells off the board are plain water without edges.
int EdgeBits(int c, int r) {
  if (!OnBoard(c, r)) return 0;
  int bits = 0;
  if (OnBoard(c, r - 1) && HeightAt(c, r - 1) != HeightAt(c, r)) bits |= 1;
  if (OnBoard(c + 1, r) && HeightAt(c + 1, r) != HeightAt(c, r)) bits |= 2;
  return bits;
}

class Frame {
 public:
  Frame(const Image& sheet) : sheet_(sheet), screen_(640, 480) {}

  /// The game's sprite copy: colour key 0; foot point at (x, y) unless exact.
  void Draw(Rect src, int x, int y, bool exact = false) {
    if (!exact) {
      x -= (src.width + 1) / 2;
      y -= src.height;
    }
    for (int j = 0; j < src.height; ++j)
      for (int i = 0; i < src.width; ++i) {
        const Ink ink = sheet_.At(src.left + i, src.top + j);
        if (ink != kClear) screen_.Set(x + i, y + j, ink);
      }
  }
  const Image& Screen() const { return screen_; }

 private:
  const Image& sheet_;
  Image screen_;
};

constexpr int kOriginX = 20, kOriginY = 300;

void DrawCell(Frame& frame, int c, int r, int pass, int pileFrame, int figurePicture) {
  const int x = kOriginX + 30 * (c + r), y = kOriginY + 14 * (r - c);
  const int kind = KindAt(c, r), height = HeightAt(c, r);
  if (pass == 0 || pass == height) {
    if (kind == 4)
      frame.Draw(FloorTileRect(4, EdgeBits(c, r)), x, y + 13);
    else if (pass == 0)
      frame.Draw(FloorTileRect(kind, 0), x, y);
    else
      frame.Draw(FloorTileRect(kind, EdgeBits(c, r)), x, y - 13 * pass);
  }
  if (pass != height + 1) return;
  if (kind == 7) frame.Draw(PileRect(pileFrame), x, y - 18);
  if (kind == 8) frame.Draw(ToiletRect(), x, y - 22);
  for (const Figure& block : kBlocks)
    if (block.column == c && block.row == r) frame.Draw(BlockRect(), x, y - 20 + 7);
  if (kGirl.column == c && kGirl.row == r)
    frame.Draw(FigureRect(figurePicture / kWalkFrames, figurePicture % kWalkFrames), x, y - 20);
}

/// Top-left corner of a cell's hover box: its foot point moved by (-29, -41).
void DrawHover(Frame& frame, int c, int r, bool wire) {
  const int x = kOriginX + 30 * (c + r) - 29, y = kOriginY + 14 * (r - c) - 41;
  if (wire)
    frame.Draw(WireBoxRect(), x, y - 13, true);
  else
    frame.Draw(FlatBoxRect(), x, y, true);
}

}  // namespace

RgbaImage ComposeScene(const Image& sheet, int scale, int pileFrame, int figurePicture) {
  Frame frame(sheet);
  // Two passes; within each, strips of equal row - column from the top, then left to right.
  for (int pass = 0; pass <= 1; ++pass)
    for (int strip = -kSize - 8; strip <= kSize + 8; ++strip)
      for (int c = -8; c < kSize + 8; ++c) DrawCell(frame, c, c + strip, pass, pileFrame, figurePicture);
  DrawHover(frame, 3, 6, false);
  DrawHover(frame, 7, 5, true);
  frame.Draw(CaptionBarRect(), (640 - 312) / 2, 10, true);
  frame.Draw(PointerRect(0), 250, 230, true);
  RgbaImage out(640 * scale, 480 * scale);
  const auto& palette = Palette();
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const Ink ink = frame.Screen().At(x / scale, y / scale);
      // Uncovered screen shows as magenta, so gaps between tiles stand out.
      if (ink == kClear)
        out.Set(x, y, 255, 0, 255);
      else
        out.Set(x, y, palette[ink].r, palette[ink].g, palette[ink].b);
    }
  return out;
}

}  // namespace spritegen
