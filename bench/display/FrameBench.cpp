// Game frames at every pixel depth measured against SDL2's software blitter doing the same work,
// both sides in one run, interleaved round by round, in thread CPU time.
//
//   BM_Blits      the sprite copies of one frame of a built-in stage (the one with the most sprites,
//                 and one of median sprite count, both found when the benchmark starts): ours
//                 (TDirectDrawHost::DrawSprite) against SDL2 with one colour-keyed RLE surface per
//                 sheet picture in the display's format, and against SDL2 copying from the whole
//                 keyed sheet without RLE
//   BM_Frame      a whole frame of play (board, pointer, caption bar, two text prints, presentation)
//                 against SDL2 doing the same fills, copies, prints (through the same text library,
//                 into its surface) and presentation
//   BM_OverviewFrame  a whole frame with Tab held (the board as a map of filled diamonds, the figure,
//                 the counters) against SDL2 doing the same rectangle fills, copies and prints
//   BM_Zoom       the zoomed presentation, 400 x 300 stretched to 800 x 600, against SDL_SoftStretch
//   BM_SetUpAndFirstFrame   the game's display set-up (surfaces, sprite sheet, text library) and its
//                 first frame, on a memory display
//
// Each round times a few repetitions of each side (the order alternating between rounds); the
// counters are the medians of the rounds (us per frame), and the ratio ours / peer per round as its
// minimum and median. floor_us is the physical floor beside them: the opaque bytes of the frame's
// sprites (or the output of a zoom) copied once by memcpy.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "game/core/Driver.h"
#include "game/core/Keys.h"
#include "game/host/MemoryHost.h"
#include "game/objects/System.h"
#include "textlib/Jamotype.h"

namespace {

using platform::PixelLayout;

constexpr PixelLayout Layouts[] = {PixelLayout::Palette8, PixelLayout::Rgb565, PixelLayout::Rgb24, PixelLayout::Rgb32};

double CpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

template <typename Work>
double Timed(int repeats, Work work) {
  double start = CpuMicroseconds();
  for (int i = 0; i < repeats; ++i) work();
  return (CpuMicroseconds() - start) / repeats;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Per-round samples of our side, the peer's and the floor, turned into counters.
struct TRounds {
  std::vector<double> Ours, Peer, Floor;
  void Report(benchmark::State& state) const {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < Ours.size(); ++i) ratios.push_back(Ours[i] / Peer[i]);
    state.counters["ours_us"] = Median(Ours);
    state.counters["peer_us"] = Median(Peer);
    if (!Floor.empty()) state.counters["floor_us"] = Median(Floor);
    state.counters["ratio_min"] = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_med"] = Median(ratios);
  }
};

// One round of both sides, each going first in every other round, so that neither always meets
// the caches the other left.
template <typename Ours, typename Theirs>
void Interleaved(int round, Ours ours, Theirs theirs) {
  if (round % 2) {
    theirs();
    ours();
  } else {
    ours();
    theirs();
  }
}

// ---- Our side: a built-in stage played on a memory display.

struct TStage {
  int Level, Stage;
};

// The stage of median sprite count among the 75 built-in ones.
TStage AverageStage() {
  static const TStage chosen = [] {
    std::vector<std::tuple<int, int, int>> counts;
    for (int level = 1; level <= 5; ++level)
      for (int stage = 1; stage <= StageCount; ++stage) {
        THeadlessSession session;
        SetProgramDirectory(DATA_DIR "/");
        session.Game().Options.HighResolution = 1;
        session.Game().SelectedLevel = level;
        session.Game().SelectedStage = stage;
        session.Start();
        session.RunFrames(1);
        counts.emplace_back(session.Host().SpriteCount, level, stage);
      }
    std::sort(counts.begin(), counts.end());
    auto [count, level, stage] = counts[counts.size() / 2];
    (void)count;
    return TStage{level, stage};
  }();
  return chosen;
}

TStage StageArg(const benchmark::State& state) { return state.range(1) == 0 ? TStage{5, 5} : AverageStage(); }

struct TBenchGame {
  TBenchGame(PixelLayout layout, TStage stage)
      : session([layout] { return std::make_unique<TMemoryHost>(true, layout); }) {
    SetProgramDirectory(DATA_DIR "/");
    session.Game().Options.HighResolution = 1;
    session.Game().Options.FullScreen = 1;
    session.Game().SelectedLevel = stage.Level;
    session.Game().SelectedStage = stage.Stage;
    session.Start();
    Host().FrameCount = 0;
    Host().MovePointer({400, 300});
    session.RunFrames(2);
  }
  TMemoryHost& Host() { return static_cast<TMemoryHost&>(session.Host()); }
  TDirectDrawHost& Display() { return Host().Display(); }

  // What the next frame asks of the display.
  struct TRecord {
    std::vector<THeadlessHost::TSprite> Sprites;
    std::vector<THeadlessHost::TPrinted> Printed;
    std::vector<std::uint32_t> Fills;
    std::vector<std::optional<TRect>> Presented;
    std::vector<THeadlessHost::TFilledRect> Rects;
  };
  TRecord RecordFrame() {
    TMemoryHost& host = Host();
    host.RecordSprites = true;
    host.Sprites.clear();
    host.Printed.clear();
    host.Fills.clear();
    host.Presented.clear();
    host.Rects.clear();
    session.RunFrames(1);
    host.RecordSprites = false;
    return TRecord{host.Sprites, host.Printed, host.Fills, host.Presented, host.Rects};
  }
  // The sprites, finished: the lock a frame's first print takes makes the copies happen.
  void DrawSprites(const std::vector<THeadlessHost::TSprite>& sprites) {
    TDirectDrawHost& display = Display();
    for (const auto& s : sprites) display.DrawSprite(s.X, s.Y, s.Exact, s.Source, 1);
    display.LockBackSurface();
    display.UnlockBackSurface();
  }
  // The back surface's bytes, row by row.
  std::vector<std::uint8_t> BackBytes() {
    TDirectDrawHost& display = Display();
    display.LockBackSurface();
    std::vector<std::uint8_t> bytes;
    const auto* at = static_cast<const std::uint8_t*>(display.LockDesc.lpSurface);
    std::size_t row = std::size_t(ScreenWidth) * ::BytesPerPixel;
    for (int y = 0; y < ScreenHeight; ++y)
      bytes.insert(bytes.end(), at + y * display.LockDesc.lPitch, at + y * display.LockDesc.lPitch + row);
    display.UnlockBackSurface();
    return bytes;
  }

  THeadlessSession session;
};

// ---- The peer: SDL2 surfaces in the display's format.

Uint32 SdlFormat(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Palette8: return SDL_PIXELFORMAT_INDEX8;
    case PixelLayout::Rgb565: return SDL_PIXELFORMAT_RGB565;
    case PixelLayout::Rgb24: return SDL_PIXELFORMAT_BGR24;
    default: return SDL_PIXELFORMAT_XRGB8888;
  }
}

SDL_Rect ToSdl(const TRect& r) { return SDL_Rect{r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top}; }

// The peer's plot routine for the text library: the same packing as ours, into its back surface.
SDL_Surface* PeerTextTarget = nullptr;
void PeerPlot(std::int32_t x, std::int32_t y, std::int32_t colour) {
  SDL_Surface* s = PeerTextTarget;
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return;
  auto* at = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  std::uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  switch (s->format->BytesPerPixel) {
    case 1: at[0] = static_cast<std::uint8_t>(colour); break;
    case 2: {
      auto v = static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
      std::memcpy(at, &v, 2);
      break;
    }
    default:
      at[0] = static_cast<std::uint8_t>(b);
      at[1] = static_cast<std::uint8_t>(g);
      at[2] = static_cast<std::uint8_t>(r);
      if (s->format->BytesPerPixel == 4) at[3] = 0;
  }
}

struct TPeer {
  explicit TPeer(PixelLayout layout) : Layout(layout) {
    SDL_Surface* loaded = SDL_LoadBMP(SHEET_FILE);
    if (!loaded) return;
    Back = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 0, SdlFormat(layout));
    Screen = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 0, SdlFormat(layout));
    if (layout == PixelLayout::Palette8) {
      SDL_SetSurfacePalette(Back, loaded->format->palette);
      SDL_SetSurfacePalette(Screen, loaded->format->palette);
    }
    Plain = SDL_ConvertSurface(loaded, Back->format, 0);
    // Today's peer: the whole sheet keyed, converted with flags 0, so never RLE.
    Sheet = SDL_ConvertSurface(loaded, Back->format, 0);
    SDL_SetColorKey(Sheet, SDL_TRUE, 0);
    SDL_FreeSurface(loaded);
  }
  ~TPeer() {
    for (auto& [key, picture] : Pictures) SDL_FreeSurface(picture);
    for (SDL_Surface* s : {Back, Screen, Plain, Sheet}) SDL_FreeSurface(s);
  }
  bool Ready() const { return Back && Screen && Plain && Sheet; }

  // One colour-keyed RLE surface per picture, as an SDL2 game keeps its sprites.
  SDL_Surface* Picture(const TRect& source) {
    auto key = std::make_tuple(source.Left, source.Top, source.Right, source.Bottom);
    auto found = Pictures.find(key);
    if (found != Pictures.end()) return found->second;
    SDL_Rect from = ToSdl(source);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, from.w, from.h, 0, SdlFormat(Layout));
    if (Layout == PixelLayout::Palette8) SDL_SetSurfacePalette(picture, Back->format->palette);
    SDL_BlitSurface(Plain, &from, picture, nullptr);
    SDL_SetColorKey(picture, SDL_TRUE, 0);
    SDL_SetSurfaceRLE(picture, 1);
    SDL_Rect nowhere{-from.w, -from.h, from.w, from.h};
    SDL_BlitSurface(picture, nullptr, Back, &nowhere);  // the RLE form is made at the first blit
    Pictures.emplace(key, picture);
    return picture;
  }
  // Prepares every picture of the list and checks that RLE is on.
  bool Prepare(const std::vector<THeadlessHost::TSprite>& sprites) {
    for (const auto& s : sprites)
      if (!SDL_HasSurfaceRLE(Picture(s.Source))) return false;
    return true;
  }

  static SDL_Rect Placed(const THeadlessHost::TSprite& s) {
    SDL_Rect from = ToSdl(s.Source);
    int x = s.X, y = s.Y;
    if (!s.Exact) {
      x -= (from.w + 1) / 2;
      y -= from.h;
    }
    return SDL_Rect{x, y, from.w, from.h};
  }
  void BlitPictures(const std::vector<THeadlessHost::TSprite>& sprites) {
    for (const auto& s : sprites) {
      SDL_Rect to = Placed(s);
      SDL_BlitSurface(Picture(s.Source), nullptr, Back, &to);
    }
  }
  void BlitFromSheet(const std::vector<THeadlessHost::TSprite>& sprites) {
    for (const auto& s : sprites) {
      SDL_Rect from = ToSdl(s.Source), to = Placed(s);
      SDL_BlitSurface(Sheet, &from, Back, &to);
    }
  }
  // The same work as one of our frames: fills, copies, prints and presentation.
  // The rectangles' colours as stored pixel values, matched once before the timing.
  void PrepareRects(const std::vector<THeadlessHost::TFilledRect>& rects) {
    for (const auto& r : rects)
      Rects.push_back(
          {ToSdl(r.Area), SDL_MapRGB(Back->format, r.Colour & 0xFF, (r.Colour >> 8) & 0xFF, (r.Colour >> 16) & 0xFF)});
  }
  void Frame(const TBenchGame::TRecord& record) {
    for (std::uint32_t colour : record.Fills) SDL_FillRect(Back, nullptr, colour);
    for (const auto& [area, value] : Rects) SDL_FillRect(Back, &area, value);
    BlitPictures(record.Sprites);
    for (const auto& p : record.Printed) {
      std::uint32_t colour = p.Colour;
      if (Layout == PixelLayout::Palette8)
        colour = SDL_MapRGB(Back->format, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
      SDL_LockSurface(Back);
      PrintHangul(p.X, p.Y, p.Text.c_str(), static_cast<std::int32_t>(colour), p.Outline ? 1 : 0);
      SDL_UnlockSurface(Back);
    }
    for (const auto& shown : record.Presented) {
      if (shown) {
        SDL_Rect from = ToSdl(*shown);
        SDL_SoftStretch(Back, &from, Screen, nullptr);
      } else {
        // A copy between surfaces of one format. SDL_BlitSurface copies 8-bit surfaces pixel by
        // pixel through a colour map even with one palette (220 us here against 130 us for 32
        // bits), so the peer is given SDL's plain same-format copy instead.
        SDL_ConvertPixels(Back->w, Back->h, Back->format->format, Back->pixels, Back->pitch, Screen->format->format,
                          Screen->pixels, Screen->pitch);
      }
    }
  }
  std::vector<std::uint8_t> BackBytes() const {
    std::vector<std::uint8_t> bytes;
    const auto* at = static_cast<const std::uint8_t*>(Back->pixels);
    std::size_t row = std::size_t(Back->w) * Back->format->BytesPerPixel;
    for (int y = 0; y < Back->h; ++y) bytes.insert(bytes.end(), at + y * Back->pitch, at + y * Back->pitch + row);
    return bytes;
  }

  PixelLayout Layout;
  SDL_Surface* Back = nullptr;
  SDL_Surface* Screen = nullptr;
  SDL_Surface* Plain = nullptr;
  SDL_Surface* Sheet = nullptr;
  std::map<std::tuple<int, int, int, int>, SDL_Surface*> Pictures;
  std::vector<std::pair<SDL_Rect, Uint32>> Rects;
};

// The opaque bytes the sprites put on the screen, counted on the sheet as our display holds it, and
// how many of them stay visible in the finished picture.
struct TOpaque {
  std::size_t Bytes = 0, VisibleBytes = 0;
};
TOpaque OpaqueBytes(TBenchGame& game, const std::vector<THeadlessHost::TSprite>& sprites) {
  platform::DirectDrawSurface* sheet = game.Display().Images[1];
  std::size_t pixels = 0;
  std::vector<bool> covered(std::size_t(ScreenWidth) * ScreenHeight);
  for (const auto& s : sprites) {
    SDL_Rect to = TPeer::Placed(s);
    for (int y = std::max(0, -to.y); y < to.h && to.y + y < ScreenHeight; ++y)
      for (int x = std::max(0, -to.x); x < to.w && to.x + x < ScreenWidth; ++x)
        if (sheet->PixelValue(s.Source.Left + x, s.Source.Top + y) != 0) {
          ++pixels;
          covered[std::size_t(to.y + y) * ScreenWidth + std::size_t(to.x + x)] = true;
        }
  }
  std::size_t visible = std::size_t(std::count(covered.begin(), covered.end(), true));
  return TOpaque{pixels * ::BytesPerPixel, visible * ::BytesPerPixel};
}

// The floor: n bytes copied once by memcpy in 4 KiB pieces, from a buffer of the sheet's size into
// one of the screen's size, each read and written round and round as sprite copies read the sheet
// and write the screen.
struct TFloor {
  TFloor(std::size_t n, std::size_t sheetBytes, std::size_t screenBytes)
      : Bytes(n), From(sheetBytes, 1), To(screenBytes, 0) {}
  void Copy() {
    constexpr std::size_t Piece = 4096;
    std::size_t from = 0, to = 0;
    for (std::size_t done = 0; done < Bytes; done += Piece) {
      std::size_t n = std::min(Piece, Bytes - done);
      if (from + n > From.size()) from = 0;
      if (to + n > To.size()) to = 0;
      std::memcpy(To.data() + to, From.data() + from, n);
      from += n;
      to += n;
    }
    benchmark::ClobberMemory();
  }
  std::size_t Bytes;
  std::vector<std::uint8_t> From, To;
};

void SetLabel(benchmark::State& state, PixelLayout layout, TStage stage, const std::string& peer = "") {
  state.SetLabel(peer + std::to_string(platform::BitsPerPixel(layout)) + " bits level " + std::to_string(stage.Level) +
                 " stage " + std::to_string(stage.Stage));
}

constexpr int Repeats = 4;  // frames per side per round

// The timed work of each side, kept out of line under these names so that an instruction count
// (valgrind --tool=callgrind, inclusive cost per function) can tell the sides apart: scripts/bench.sh
// does that with BENCH_CALLGRIND=1.
[[gnu::noinline]] void OurSprites(TBenchGame& game, const std::vector<THeadlessHost::TSprite>& sprites) {
  game.DrawSprites(sprites);
}
[[gnu::noinline]] void PeerSprites(TPeer& peer, const std::vector<THeadlessHost::TSprite>& sprites, bool rle) {
  rle ? peer.BlitPictures(sprites) : peer.BlitFromSheet(sprites);
}
[[gnu::noinline]] void OurFrame(TBenchGame& game) { game.session.RunFrames(1); }
[[gnu::noinline]] void PeerFrame(TPeer& peer, const TBenchGame::TRecord& record) { peer.Frame(record); }
[[gnu::noinline]] void OurZoom(TBenchGame& game, const TRect& centre) { game.Display().PresentFrame(&centre); }
[[gnu::noinline]] void PeerZoom(TPeer& peer, const SDL_Rect& from) {
  SDL_SoftStretch(peer.Back, &from, peer.Screen, nullptr);
}

// Our sprite copies against the peer's; range(2) picks the peer: 0 RLE per picture, 1 whole sheet.
void BM_Blits(benchmark::State& state) {
  PixelLayout layout = Layouts[state.range(0)];
  TStage stage = StageArg(state);
  bool rle = state.range(2) == 0;
  TBenchGame game(layout, stage);
  TPeer peer(layout);
  auto sprites = game.RecordFrame().Sprites;
  if (!peer.Ready() || !peer.Prepare(sprites)) {
    state.SkipWithError("the peer could not be set up with RLE");
    return;
  }
  // Both sides must draw the same pixels from the same start.
  game.Display().FillBackSurface(0);
  SDL_FillRect(peer.Back, nullptr, 0);
  game.DrawSprites(sprites);
  rle ? peer.BlitPictures(sprites) : peer.BlitFromSheet(sprites);
  if (game.BackBytes() != peer.BackBytes()) {
    state.SkipWithError("the peer's frame differs from ours");
    return;
  }
  TOpaque opaque = OpaqueBytes(game, sprites);
  const std::size_t bytes = ::BytesPerPixel;
  TFloor floor(opaque.Bytes, 640 * 480 * bytes, std::size_t(ScreenWidth) * ScreenHeight * bytes);
  TRounds rounds;
  int round = 0;
  for (auto _ : state) {
    auto ours = [&] { rounds.Ours.push_back(Timed(Repeats, [&] { OurSprites(game, sprites); })); };
    auto theirs = [&] { rounds.Peer.push_back(Timed(Repeats, [&] { PeerSprites(peer, sprites, rle); })); };
    Interleaved(round++, ours, theirs);
    rounds.Floor.push_back(Timed(Repeats, [&] { floor.Copy(); }));
  }
  rounds.Report(state);
  state.counters["sprites"] = double(sprites.size());
  state.counters["opaque_kB"] = double(opaque.Bytes) / 1024;
  state.counters["visible_kB"] = double(opaque.VisibleBytes) / 1024;
  SetLabel(state, layout, stage, rle ? "RLE per picture; " : "whole sheet no RLE; ");
}

void BlitArgs(benchmark::internal::Benchmark* b) {
  for (int peer = 0; peer < 2; ++peer)
    for (int stage = 0; stage < 2; ++stage)
      for (int depth = 0; depth < 4; ++depth) b->Args({depth, stage, peer});
}
BENCHMARK(BM_Blits)->Apply(BlitArgs)->Iterations(40)->Unit(benchmark::kMicrosecond);

// Whole frames of the game against the peer's same work, in interleaved rounds.
// `floor`, when given, is timed once a round as the physical floor.
void TimeFrames(benchmark::State& state, PixelLayout layout, TBenchGame& game, TPeer& peer,
                const TBenchGame::TRecord& record, const std::function<void()>& floor = nullptr) {
  PeerTextTarget = peer.Back;
  TRounds rounds;
  int round = 0;
  for (auto _ : state) {
    auto ours = [&] {
      game.Display().StartText();
      rounds.Ours.push_back(Timed(Repeats, [&] { OurFrame(game); }));
      game.Display().StopText();
      TMemoryHost& host = game.Host();
      host.Printed.clear();
      host.Presented.clear();
      host.Fills.clear();
    };
    auto theirs = [&] {
      InitializeJt(&PeerPlot);
      SetHangulUnit(layout == PixelLayout::Palette8 ? 0 : 1);
      rounds.Peer.push_back(Timed(Repeats, [&] { PeerFrame(peer, record); }));
      FinalizeJt();
    };
    game.Display().StopText();
    Interleaved(round++, ours, theirs);
    if (floor) rounds.Floor.push_back(Timed(Repeats, floor));
  }
  game.Display().StartText();
  PeerTextTarget = nullptr;
  rounds.Report(state);
  state.counters["sprites"] = double(record.Sprites.size());
}

// A whole frame of play against the peer's same work.
void BM_Frame(benchmark::State& state) {
  PixelLayout layout = Layouts[state.range(0)];
  TStage stage = StageArg(state);
  TBenchGame game(layout, stage);
  TPeer peer(layout);
  TBenchGame::TRecord record = game.RecordFrame();
  if (!peer.Ready() || !peer.Prepare(record.Sprites)) {
    state.SkipWithError("the peer could not be set up with RLE");
    return;
  }
  TimeFrames(state, layout, game, peer, record);
  SetLabel(state, layout, stage);
}

void FrameArgs(benchmark::internal::Benchmark* b) {
  for (int stage = 0; stage < 2; ++stage)
    for (int depth = 0; depth < 4; ++depth) b->Args({depth, stage});
}
BENCHMARK(BM_Frame)->Apply(FrameArgs)->Iterations(40)->Unit(benchmark::kMicrosecond);

// A whole frame with Tab held: the overview's fills instead of the board's sprites.
void BM_OverviewFrame(benchmark::State& state) {
  PixelLayout layout = Layouts[state.range(0)];
  TStage stage = StageArg(state);
  TBenchGame game(layout, stage);
  TPeer peer(layout);
  game.Host().Hold(vk::Tab);
  TBenchGame::TRecord record = game.RecordFrame();
  if (!peer.Ready() || !peer.Prepare(record.Sprites)) {
    state.SkipWithError("the peer could not be set up with RLE");
    return;
  }
  peer.PrepareRects(record.Rects);
  // The floor: every filled pixel written once by memset, in one buffer of the screen's size.
  std::size_t filled = 0;
  for (const auto& r : record.Rects) {
    int w = std::min<int>(r.Area.Right, ScreenWidth) - std::max(r.Area.Left, 0);
    int h = std::min<int>(r.Area.Bottom, ScreenHeight) - std::max(r.Area.Top, 0);
    if (w > 0 && h > 0) filled += std::size_t(w) * std::size_t(h) * ::BytesPerPixel;
  }
  std::vector<std::uint8_t> screen(std::size_t(ScreenWidth) * ScreenHeight * ::BytesPerPixel);
  auto floor = [&] {
    for (std::size_t done = 0; done < filled; done += screen.size())
      std::memset(screen.data(), int(done & 0xFF), std::min(screen.size(), filled - done));
    benchmark::DoNotOptimize(screen.data());
  };
  TimeFrames(state, layout, game, peer, record, floor);
  state.counters["filled_kB"] = double(filled) / 1024;
  state.counters["rects"] = double(record.Rects.size());
  SetLabel(state, layout, stage);
}
BENCHMARK(BM_OverviewFrame)->Apply(FrameArgs)->Iterations(40)->Unit(benchmark::kMicrosecond);

// The zoomed presentation: the centre 400 x 300 of the back surface over the whole 800 x 600 view.
void BM_Zoom(benchmark::State& state) {
  PixelLayout layout = Layouts[state.range(0)];
  TBenchGame game(layout, TStage{5, 5});
  TPeer peer(layout);
  if (!peer.Ready()) {
    state.SkipWithError("the peer could not be set up");
    return;
  }
  TRect centre{200, 150, 600, 450};
  SDL_Rect from = ToSdl(centre);
  // The peer stretches the same picture.
  std::vector<std::uint8_t> back = game.BackBytes();
  std::size_t row = std::size_t(ScreenWidth) * ::BytesPerPixel;
  for (int y = 0; y < ScreenHeight; ++y)
    std::memcpy(static_cast<std::uint8_t*>(peer.Back->pixels) + y * peer.Back->pitch, back.data() + y * row, row);
  TFloor floor(row * ScreenHeight, row * ScreenHeight, row * ScreenHeight);
  TRounds rounds;
  int round = 0;
  for (auto _ : state) {
    auto ours = [&] { rounds.Ours.push_back(Timed(Repeats, [&] { OurZoom(game, centre); })); };
    auto theirs = [&] { rounds.Peer.push_back(Timed(Repeats, [&] { PeerZoom(peer, from); })); };
    Interleaved(round++, ours, theirs);
    rounds.Floor.push_back(Timed(Repeats, [&] { floor.Copy(); }));
  }
  rounds.Report(state);
  state.SetLabel(std::to_string(platform::BitsPerPixel(layout)) + " bits 400 x 300 to 800 x 600");
}
BENCHMARK(BM_Zoom)->DenseRange(0, 3)->Iterations(40)->Unit(benchmark::kMicrosecond);

// The display's set-up and first frame, in CPU time (the Qt window around it is not included).
void BM_SetUpAndFirstFrame(benchmark::State& state) {
  PixelLayout layout = Layouts[state.range(0)];
  for (auto _ : state) {
    THeadlessSession session([layout] { return std::make_unique<TMemoryHost>(true, layout); });
    SetProgramDirectory(DATA_DIR "/");
    session.Game().Options.HighResolution = 1;
    session.Game().Options.FullScreen = 1;
    session.Game().SelectedLevel = 5;
    session.Game().SelectedStage = 5;
    double start = CpuMicroseconds();
    session.Start();
    session.RunFrames(1);
    state.SetIterationTime((CpuMicroseconds() - start) / 1e6);
  }
  state.SetLabel(std::to_string(platform::BitsPerPixel(layout)) + " bits 800 x 600 CPU time");
}
BENCHMARK(BM_SetUpAndFirstFrame)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
