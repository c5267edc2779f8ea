// One whole frame at 800 x 600 for each pixel depth (board, pointer, caption
// lines, presentation), our sprite copies alone, and SDL2's software blitter
// doing the same sprite copies as the peer.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/core/Keys.h"
#include "game/host/MemoryHost.h"

#ifdef HAVE_SDL2
#include <SDL.h>
#endif

namespace {

using platform::PixelLayout;

// A busy stage: every floor kind, a raised area, blocks, piles and toilets.
TStageRecord BusyStage() {
  TStageRecord stage{};
  for (int i = 0; i < CellCount; ++i) stage.Floor[i] = static_cast<std::uint8_t>((i * 7) % 9);
  for (int row = 9; row < 13; ++row)
    for (int col = 9; col < 13; ++col) stage.Height[CellIndex(col, row)] = 1;
  stage.Object[CellIndex(8, 8)] = 1;
  for (int n = 2; n < 12; ++n) stage.Object[CellIndex(n, 3 + n % 4)] = static_cast<std::uint8_t>(n);
  return stage;
}

struct TBenchGame {
  explicit TBenchGame(PixelLayout layout)
      : session([layout] { return std::make_unique<TMemoryHost>(true, layout); }) {
    session.Game().Options.HighResolution = 1;
    session.Game().SelectedLevel = 0;
    session.Map().Stages[1] = BusyStage();
    session.Start();
    session.Host().FrameCount = 0;
    session.Host().MovePointer({400, 300});
  }
  TMemoryHost& Host() { return static_cast<TMemoryHost&>(session.Host()); }
  THeadlessSession session;
};

constexpr PixelLayout Layouts[] = {PixelLayout::Palette8, PixelLayout::Rgb565, PixelLayout::Rgb24, PixelLayout::Rgb32};

void SetLabel(benchmark::State& state, PixelLayout layout) {
  state.SetLabel(std::to_string(platform::BitsPerPixel(layout)) + " bits");
}

// A whole frame of play: RenderBoard, UpdatePointer, FinishFrame with its two
// prints and the presentation into the memory primary surface.
void BM_Frame(benchmark::State& state) {
  PixelLayout layout = Layouts[state.range(0)];
  TBenchGame game(layout);
  for (auto _ : state) game.session.RunFrames(1);
  SetLabel(state, layout);
}
BENCHMARK(BM_Frame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The sprites one frame draws.
std::vector<THeadlessHost::TSprite> FrameSprites(TBenchGame& game) {
  game.Host().RecordSprites = true;
  game.Host().Sprites.clear();
  game.session.RunFrames(1);
  game.Host().RecordSprites = false;
  return game.Host().Sprites;
}

// Our colour-keyed copies of one frame's sprites, nothing else.
void BM_BlitWork(benchmark::State& state) {
  PixelLayout layout = Layouts[state.range(0)];
  TBenchGame game(layout);
  auto sprites = FrameSprites(game);
  TDirectDrawHost& display = game.Host().Display();
  for (auto _ : state)
    for (const auto& s : sprites) display.DrawSprite(s.X, s.Y, s.Exact, s.Source, 1);
  state.counters["sprites"] = static_cast<double>(sprites.size());
  SetLabel(state, layout);
}
BENCHMARK(BM_BlitWork)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

#ifdef HAVE_SDL2
Uint32 SdlFormat(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Palette8: return SDL_PIXELFORMAT_INDEX8;
    case PixelLayout::Rgb565: return SDL_PIXELFORMAT_RGB565;
    case PixelLayout::Rgb24: return SDL_PIXELFORMAT_BGR24;
    default: return SDL_PIXELFORMAT_XRGB8888;
  }
}

// The peer: the same sprites copied by SDL_BlitSurface from the sheet, colour
// keyed and converted to the destination's format beforehand.
void BM_SdlPeer(benchmark::State& state) {
  PixelLayout layout = Layouts[state.range(0)];
  TBenchGame game(layout);
  auto sprites = FrameSprites(game);
  SDL_Surface* loaded = SDL_LoadBMP(SHEET_FILE);
  if (!loaded) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_SetColorKey(loaded, SDL_TRUE, 0);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 0, SdlFormat(layout));
  if (layout == PixelLayout::Palette8) SDL_SetSurfacePalette(target, loaded->format->palette);
  SDL_Surface* sheet = SDL_ConvertSurface(loaded, target->format, 0);
  for (auto _ : state) {
    for (const auto& s : sprites) {
      SDL_Rect from{s.Source.Left, s.Source.Top, s.Source.Right - s.Source.Left, s.Source.Bottom - s.Source.Top};
      int x = s.X, y = s.Y;
      if (!s.Exact) {
        x -= (from.w + 1) / 2;
        y -= from.h;
      }
      SDL_Rect to{x, y, from.w, from.h};
      SDL_BlitSurface(sheet, &from, target, &to);
    }
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(sheet);
  SDL_FreeSurface(target);
  SDL_FreeSurface(loaded);
  SetLabel(state, layout);
}
BENCHMARK(BM_SdlPeer)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
