// BltFast with the source colour key of 60 x 45 tiles from a 640 x 480 sheet onto a 640 x 480
// surface, per pixel layout, beside a plain per-pixel keyed loop and a whole-surface Blt.
#include "platform/DirectDraw.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace platform;

// The isometric block of a floor tile in a 60 x 45 cell: a diamond 60 wide and 28 high on top,
// sides below it, and a V-shaped bottom edge. Columns [first, last) of row y are opaque.
void TileRow(int y, int& first, int& last) {
  int half;
  if (y < 14)
    half = 2 + y * 28 / 13;
  else if (y < 31)
    half = 30;
  else
    half = 30 - (y - 31) * 30 / 14;
  first = 30 - half;
  last = 30 + half;
}

// A display, a sheet with 9 x 4 tiles at their sheet rectangles and busier art right of them, and
// a back surface, all in one layout.
struct Scene {
  explicit Scene(PixelLayout layout) : display(640, 480, layout) {
    DirectDrawCreate(&display, &dd, nullptr);
    dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
    sheet = Make(DDSCAPS_OFFSCREENPLAIN);
    back = Make(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
    DDSURFACEDESC desc;
    desc.dwSize = kSurfaceDescSize;
    sheet->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    auto* bits = static_cast<std::uint8_t*>(desc.lpSurface);
    int bytes = BytesPerPixel(layout);
    for (int k = 0; k < 9; ++k)
      for (int e = 0; e < 4; ++e)
        for (int y = 0; y < 45; ++y) {
          int first, last;
          TileRow(y, first, last);
          for (int x = first; x < last; ++x)
            StorePixel(layout, bits + std::ptrdiff_t(45 * k + 2 + y) * desc.lPitch + std::ptrdiff_t(60 * e + x) * bytes,
                       0x010101u * std::uint32_t(1 + (x + y + k) % 200));
        }
    // Figures and the rest: many short runs per row.
    for (int y = 0; y < 480; ++y)
      for (int x = 251; x < 640; ++x)
        if ((x * 7 + y * 3) % 11 > 3)
          StorePixel(layout, bits + std::ptrdiff_t(y) * desc.lPitch + std::ptrdiff_t(x) * bytes, 0x030303);
    sheet->Unlock(nullptr);
    DDCOLORKEY key;
    sheet->SetColorKey(DDCKEY_SRCBLT, &key);
  }
  ~Scene() { dd->Release(); }
  DirectDrawSurface* Make(std::uint32_t caps) {
    DDSURFACEDESC desc;
    desc.dwSize = kSurfaceDescSize;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = caps;
    desc.dwWidth = 640;
    desc.dwHeight = 480;
    DirectDrawSurface* surface = nullptr;
    dd->CreateSurface(&desc, &surface, nullptr);
    return surface;
  }

  Display display;
  DirectDraw* dd = nullptr;
  DirectDrawSurface* sheet = nullptr;
  DirectDrawSurface* back = nullptr;
};

// 17 x 17 tile positions spread over the back surface like a board, and the tile each one shows.
struct Placement {
  int x, y;
  RECT source;
};
std::vector<Placement> Board() {
  std::vector<Placement> board;
  for (int column = 0; column < 17; ++column)
    for (int row = 0; row < 17; ++row) {
      int k = (column * 5 + row) % 9, e = (column + row) % 4;
      int x = 60 + 30 * column + 30 * row - 240, y = 240 - 14 * column + 14 * row - 10;
      x = std::clamp(x, 0, 580);
      y = std::clamp(y, 0, 435);
      board.push_back({x, y, RECT{60 * e, 45 * k + 2, 60 * e + 60, 45 * k + 47}});
    }
  return board;
}

PixelLayout LayoutArg(const benchmark::State& state) { return kAllLayouts[std::size_t(state.range(0))]; }

void LayoutArgs(benchmark::internal::Benchmark* b) {
  for (std::size_t i = 0; i < kAllLayouts.size(); ++i) b->Arg(int(i));
}

// One keyed tile copy, per layout: the figure the goals are about.
void BM_BltFastKeyedTile(benchmark::State& state) {
  Scene scene(LayoutArg(state));
  std::vector<Placement> board = Board();
  std::size_t i = 0;
  for (auto _ : state) {
    const Placement& p = board[i++ % board.size()];
    benchmark::DoNotOptimize(scene.back->BltFast(p.x, p.y, scene.sheet, &p.source, DDBLTFAST_SRCCOLORKEY));
  }
  state.SetLabel(LayoutName(LayoutArg(state)));
  state.SetItemsProcessed(std::int64_t(state.iterations()));
}
BENCHMARK(BM_BltFastKeyedTile)->Apply(LayoutArgs);

// The same copies done by a plain loop that tests every pixel against the key (inlined, one
// instance per pixel size), for comparison.
template <int Bytes>
void PlainKeyedCopy(const std::uint8_t* s, std::ptrdiff_t sourcePitch, std::uint8_t* d, std::ptrdiff_t destPitch) {
  for (int y = 0; y < 45; ++y, s += sourcePitch, d += destPitch)
    for (int x = 0; x < 60; ++x) {
      const std::uint8_t* from = s + x * Bytes;
      std::uint32_t value = from[0];
      for (int b = 1; b < Bytes; ++b) value |= std::uint32_t(from[b]) << (8 * b);
      if (value != 0)
        for (int b = 0; b < Bytes; ++b) d[x * Bytes + b] = from[b];
    }
}

void BM_PlainKeyedLoopTile(benchmark::State& state) {
  PixelLayout layout = LayoutArg(state);
  Scene scene(layout);
  std::vector<Placement> board = Board();
  DDSURFACEDESC from, to;
  from.dwSize = to.dwSize = kSurfaceDescSize;
  scene.sheet->Lock(nullptr, &from, DDLOCK_WAIT, nullptr);
  scene.back->Lock(nullptr, &to, DDLOCK_WAIT, nullptr);
  const int bytes = BytesPerPixel(layout);
  std::size_t i = 0;
  for (auto _ : state) {
    const Placement& p = board[i++ % board.size()];
    const auto* s = static_cast<const std::uint8_t*>(from.lpSurface) + std::ptrdiff_t(p.source.top) * from.lPitch +
                    std::ptrdiff_t(p.source.left) * bytes;
    auto* d = static_cast<std::uint8_t*>(to.lpSurface) + std::ptrdiff_t(p.y) * to.lPitch + std::ptrdiff_t(p.x) * bytes;
    switch (bytes) {
      case 1: PlainKeyedCopy<1>(s, from.lPitch, d, to.lPitch); break;
      case 2: PlainKeyedCopy<2>(s, from.lPitch, d, to.lPitch); break;
      case 3: PlainKeyedCopy<3>(s, from.lPitch, d, to.lPitch); break;
      default: PlainKeyedCopy<4>(s, from.lPitch, d, to.lPitch); break;
    }
    benchmark::ClobberMemory();
  }
  scene.sheet->Unlock(nullptr);
  scene.back->Unlock(nullptr);
  state.SetLabel(LayoutName(layout));
  state.SetItemsProcessed(std::int64_t(state.iterations()));
}
BENCHMARK(BM_PlainKeyedLoopTile)->Apply(LayoutArgs);

// A whole board of 289 keyed tiles: one frame's floor.
void BM_BltFastKeyedBoard(benchmark::State& state) {
  Scene scene(LayoutArg(state));
  std::vector<Placement> board = Board();
  for (auto _ : state)
    for (const Placement& p : board)
      benchmark::DoNotOptimize(scene.back->BltFast(p.x, p.y, scene.sheet, &p.source, DDBLTFAST_SRCCOLORKEY));
  state.SetLabel(LayoutName(LayoutArg(state)));
  state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(board.size()));
}
BENCHMARK(BM_BltFastKeyedBoard)->Apply(LayoutArgs);

// Presenting a frame: the whole back surface onto a primary surface of the same size.
void BM_BltWholeSurface(benchmark::State& state) {
  Scene scene(LayoutArg(state));
  DDSURFACEDESC desc;
  desc.dwSize = kSurfaceDescSize;
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  DirectDrawSurface* primary = nullptr;
  scene.dd->CreateSurface(&desc, &primary, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(primary->Blt(nullptr, scene.back, nullptr, 1, nullptr));
  state.SetLabel(LayoutName(LayoutArg(state)));
}
BENCHMARK(BM_BltWholeSurface)->Apply(LayoutArgs);

}  // namespace
