// The display side of the game window.
#include "game/host/DirectDrawHost.h"

#include <algorithm>
#include <cstring>

#include "embedded/AddGameResources.h"
#include "game/core/Errors.h"
#include "game/host/DDUtils.h"
#include "game/objects/System.h"
#include "platform/PixelFormat.h"
#include "textlib/Jamotype.h"

using namespace platform;

namespace {
// The host whose back surface the plotters draw into.
TDirectDrawHost* CurrentHost = nullptr;

// "text : number" for a failed full-screen step: the number is the result's
// distance from the DirectDraw error base.
[[noreturn]] void FailWithNumber(const char* text, HRESULT result) {
  // Subtracting unsigned and then casting avoids signed overflow: 0x887601C2 gives 450, while a
  // result below the base comes out negative.
  auto number = static_cast<std::int32_t>(static_cast<std::uint32_t>(result) - 0x88760000u);
  throw TGameError(std::string(text) + std::to_string(number));
}

void Check(HRESULT result, const char* text) {
  if (result != DD_OK) throw TGameError(text);
}

DDSURFACEDESC SurfaceDesc(std::uint32_t flags, std::uint32_t caps) {
  DDSURFACEDESC desc{};
  desc.dwSize = kSurfaceDescSize;
  desc.dwFlags = flags;
  desc.ddsCaps.dwCaps = caps;
  return desc;
}
}  // namespace

void InstallGameResources() {
  // The static's initialiser runs once. If it throws, the static counts as uninitialised, so the
  // next call tries the installation again.
  static const bool installed = [] {
    if (auto fault = AddGameResources(ProgramResources())) throw TGameError(*fault);
    return true;
  }();
  (void)installed;
}

// At 2 and 3 bytes the red mask alone decides, and an unlisted mask gives pkOther, for which
// PlotPixelRgb draws nothing. At 1 and 4 bytes the mask is ignored.
TPixelKind PixelKindFor(int bytesPerPixel, std::uint32_t redMask) {
  switch (bytesPerPixel) {
    case 1: return pkPalette8;
    case 2: return redMask == 0xF800 ? pkRgb565 : redMask == 0x7C00 ? pkRgb555 : redMask == 0x001F ? pkBgr565 : pkOther;
    case 3: return redMask == 0xFF0000 ? pkRgb24 : redMask == 0x0000FF ? pkBgr24 : pkOther;
    case 4: return pkRgb32;
    default: return pkOther;
  }
}

std::string ImageName(const std::string& base, int n) { return base + std::to_string(n); }

TDirectDrawHost::TDirectDrawHost(Display& display, HWND window) : DisplayDevice(&display), Window(window) {}

TDirectDrawHost::~TDirectDrawHost() { Release(); }

void TDirectDrawHost::SetUp(bool exclusive) {
  // Must come first: the palette and the sprite surfaces below are loaded by bitmap name, and
  // names are looked up among the program's resources before the disk.
  InstallGameResources();
  Exclusive = exclusive;
  if (DirectDrawCreate(DisplayDevice, &DirectDraw, nullptr) != DD_OK) throw TGameError("DirectDraw 객체 생성 실패");
  if (exclusive)
    SetUpFullScreen();
  else
    SetUpWindowed();
  // Tested only after the mode set-up, because SetUpWindowed replaces the global BytesPerPixel. In
  // a window the display's palette is left alone.
  if (::BytesPerPixel == 1 && exclusive) {
    Palette = mirelon::DDPaletteFromBitmap(DirectDraw, ImageName("Vimb", 1));
    Check(PrimarySurface->SetPalette(Palette), "팔레트 로드 실패");
  }
  LoadImagesAndKeys();
  // Needs both the final BytesPerPixel and an existing primary surface, and must precede
  // StartText, which picks the plotter from PixelKind.
  DetectPixelKind();
  ForgetBoard();
}

void TDirectDrawHost::SetUpFullScreen() {
  HRESULT result = DirectDraw->SetCooperativeLevel(Window, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE);
  if (result != DD_OK) FailWithNumber("배타적 풀스크린 얻기 실패 : ", result);
  result = DirectDraw->SetDisplayMode(ScreenWidth, ScreenHeight, ::BytesPerPixel * 8);
  if (result != DD_OK) {
    const std::string mode = std::to_string(ScreenWidth) + " x " + std::to_string(ScreenHeight) + " x " +
                             std::to_string(::BytesPerPixel * 8) + "bit 모드 실패 : ";
    FailWithNumber(mode.c_str(), result);
  }
  // Although this makes a flipping chain, PresentFrame copies with Blt and does not flip. The back
  // surface therefore keeps its pixels between frames, which the kept board and the partial
  // presentation both rely on.
  DDSURFACEDESC desc = SurfaceDesc(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                   DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_SYSTEMMEMORY);
  desc.dwBackBufferCount = 1;
  result = DirectDraw->CreateSurface(&desc, &PrimarySurface, nullptr);
  if (result != DD_OK) FailWithNumber("복합 화상 공간 생성 실패 : ", result);
  DDSCAPS caps{DDSCAPS_BACKBUFFER};
  result = PrimarySurface->GetAttachedSurface(&caps, &BackSurface);
  if (result != DD_OK) FailWithNumber("후면 버퍼 생성 실패 : ", result);
}

void TDirectDrawHost::SetUpWindowed() {
  Check(DirectDraw->SetCooperativeLevel(Window, DDSCL_NORMAL), "일반 윈도우 모드 설정 실패");
  DDSURFACEDESC primary = SurfaceDesc(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE);
  Check(DirectDraw->CreateSurface(&primary, &PrimarySurface, nullptr), "단일 화상 공간 생성 실패");
  // A window has no attached back buffer, so a separate system-memory surface of the view's size
  // plays that part.
  DDSURFACEDESC back = SurfaceDesc(DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
  back.dwWidth = ScreenWidth;
  back.dwHeight = ScreenHeight;
  Check(DirectDraw->CreateSurface(&back, &BackSurface, nullptr), "가상 버퍼 생성 실패");
  Check(DirectDraw->CreateClipper(0, &Clipper, nullptr), "클리퍼 객체 생성 실패");
  // The clipper follows the window's visible region, so frames copied to the shared primary
  // surface do not paint over other windows.
  Check(Clipper->SetHWnd(0, Window), "클리퍼 객체 결합 실패");
  Check(PrimarySurface->SetClipper(Clipper), "클리퍼 표면 추가 실패");
  HDC dc = nullptr;
  if (BackSurface->GetDC(&dc) == DD_OK) {
    ::BytesPerPixel = static_cast<std::uint16_t>(GetDeviceCaps(dc, BITSPIXEL) / 8);
    BackSurface->ReleaseDC(dc);
  }
}

void TDirectDrawHost::LoadImagesAndKeys() {
  for (int n = 1; n <= ImageCount; ++n)
    Images[n] = mirelon::DDSurfaceFromBitmap(DirectDraw, ImageName("Vimb", n), 0, 0);
  // Pixels stored as 0 are the transparent ones; Blit asks for this source key with
  // DDBLTFAST_SRCCOLORKEY.
  DDCOLORKEY key{0, 0};
  for (int n = 1; n <= ImageCount; ++n) Check(Images[n]->SetColorKey(DDCKEY_SRCBLT, &key), "투명색 지정 실패");
}

void TDirectDrawHost::DetectPixelKind() {
  DDPIXELFORMAT format{};
  format.dwSize = kPixelFormatSize;
  Check(PrimarySurface->GetPixelFormat(&format), "픽셀 포맷 읽기 실패");
  PixelKind = PixelKindFor(::BytesPerPixel, format.dwRBitMask);
}

void TDirectDrawHost::StartText() {
  // The text library takes plain functions without a host argument, so the static plotters find
  // their surface through CurrentHost. The host started last receives the text.
  CurrentHost = this;
  if (PixelKind == pkPalette8) {
    InitializeJt(&PlotPixel8);
    SetHangulUnit(0);
  } else {
    InitializeJt(&PlotPixelRgb);
    SetHangulUnit(1);
  }
  TextStarted = true;
}

void TDirectDrawHost::StopText() {
  if (!TextStarted) return;
  FinalizeJt();
  TextStarted = false;
  // Another host may have started its text since; its registration is then left in place.
  if (CurrentHost == this) CurrentHost = nullptr;
}

void TDirectDrawHost::Release() {
  // Unlocking goes through BackSurface, so it has to happen before surfaces are released and the
  // pointers cleared. The cleared pointers and flags are what make a second call harmless.
  UnlockBackSurface();
  StopText();
  if (PrimarySurface) PrimarySurface->Release();
  for (int n = 1; n <= ImageCount; ++n)
    if (Images[n]) Images[n]->Release();
  if (DirectDraw) DirectDraw->Release();
  DirectDraw = nullptr;
  PrimarySurface = BackSurface = nullptr;
  Clipper = nullptr;
  Palette = nullptr;
  for (auto& image : Images) image = nullptr;
  ForgetBoard();
}

// The retry loops run until this returns true. A lost surface that was restored gives false, so
// the call is repeated; if restoring fails it gives true, and the loop ends with the error still
// in the caller's result. Errors other than these two also end the loop, so true does not mean
// success.
bool TDirectDrawHost::CheckDDResult(HRESULT result) {
  if (result == DDERR_SURFACELOST) return RestoreSurfaces() != DD_OK;
  if (result == DDERR_WASSTILLDRAWING) return false;
  return true;
}

HRESULT TDirectDrawHost::RestoreSurfaces() {
  HRESULT result = PrimarySurface->Restore();
  if (result != DD_OK) return result;
  for (int n = 1; n <= ImageCount; ++n) {
    result = Images[n]->Restore();
    if (result != DD_OK) return result;
  }
  // Restore gives the surfaces their memory back but not their pictures, so the bitmaps are copied
  // in again. The kept board is dropped as well, since its pixels can no longer be relied on.
  ReloadImages();
  ForgetBoard();
  return DD_OK;
}

void TDirectDrawHost::ReloadImages() {
  for (int n = 1; n <= ImageCount; ++n) mirelon::DDRefillSurface(Images[n], ImageName("Vimb", n));
}

void TDirectDrawHost::LockBackSurface() {
  // Locks do not nest: a second call changes nothing, and the first unlock ends the lock.
  if (Locked || !BackSurface) return;
  LockDesc = DDSURFACEDESC{};
  LockDesc.dwSize = kSurfaceDescSize;
  RECT whole{0, 0, ScreenWidth, ScreenHeight};
  HRESULT result;
  do {
    result = BackSurface->Lock(&whole, &LockDesc, DDLOCK_WAIT, nullptr);
  } while (!CheckDDResult(result));
  // The loop may also end on an error, so callers that touch pixels must test Locked. LockDesc's
  // pointer and pitch hold only while it is true.
  Locked = result == DD_OK;
}

void TDirectDrawHost::UnlockBackSurface() {
  if (!Locked) return;
  BackSurface->Unlock(LockDesc.lpSurface);
  Locked = false;
}

// In a window the frame goes to the client area, which lies 5 pixels right of
// and 24 below the window's corner. A whole frame shown in the same place as the
// last one is shown only where the back surface changed since.
void TDirectDrawHost::PresentFrame(const TRect* source) {
  if (!PrimarySurface) return;
  RECT from{};
  if (source) from = RECT{source->Left, source->Top, source->Right, source->Bottom};
  int left = 0, top = 0;
  if (!Exclusive && Window) left = Window->ScreenX(), top = Window->ScreenY();
  // Changes alone suffice only if the display still shows the previous whole frame at this
  // position. A stretched part, a moved window or ChangedAll forces a full copy.
  const bool partial = !source && LastPresentWhole && !ChangedAll && left == LastPresentLeft && top == LastPresentTop;
  auto blt = [&](const RECT* to, const RECT* part) {
    HRESULT result;
    do {
      result = PrimarySurface->Blt(to, BackSurface, part, 1, nullptr);
    } while (!CheckDDResult(result));
  };
  Presented.clear();
  if (partial) {
    for (const RECT& area : Changed) {
      // Back surface coordinates are moved to the window's place: with the client area at (5, 24),
      // the area (10, 10)-(20, 20) goes to (15, 34)-(25, 44).
      RECT to{left + area.left, top + area.top, left + area.right, top + area.bottom};
      blt(Exclusive ? &area : &to, &area);
      Presented.push_back(to);
    }
  } else {
    RECT to{left, top, left + ScreenWidth, top + ScreenHeight};
    // A null rectangle stands for the whole surface. When source is given, its part is stretched
    // over the full view.
    blt(Exclusive ? nullptr : &to, source ? &from : nullptr);
    Presented.push_back(to);
  }
  Changed.clear();
  ChangedAll = false;
  // Showing a part clears this, so the next whole frame is copied in full over the stretched
  // picture.
  LastPresentWhole = !source;
  LastPresentLeft = left;
  LastPresentTop = top;
}

// Clearing LastBoardCalls makes the next board count as new, so it is drawn in full and not yet
// kept. The next presentation is whole too.
void TDirectDrawHost::ForgetBoard() {
  Recording = false;
  BoardKept = false;
  LastBoardCalls.clear();
  Drawn.clear();
  TouchAll();
}

void TDirectDrawHost::TouchAll() {
  Changed.clear();
  ChangedAll = true;
}

void TDirectDrawHost::Touch(RECT area) {
  area = RECT{std::max(area.left, 0), std::max(area.top, 0), std::min<int>(area.right, ScreenWidth),
              std::min<int>(area.bottom, ScreenHeight)};
  if (area.left >= area.right || area.top >= area.bottom) return;
  // Many small rectangles (the overview's rows) become the one around them.
  auto add = [&area](std::vector<RECT>& list) {
    // A list holds at most 32 rectangles. The next one merges them all, itself included, into a
    // single surrounding rectangle, which may cover untouched pixels but misses no changed ones.
    if (list.size() >= 32) {
      RECT& all = list.front();
      for (const RECT& r : list)
        all = RECT{std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                   std::max(all.bottom, r.bottom)};
      list.resize(1);
      all = RECT{std::min(all.left, area.left), std::min(all.top, area.top), std::max(all.right, area.right),
                 std::max(all.bottom, area.bottom)};
      return;
    }
    list.push_back(area);
  };
  // Drawn is needed only to repair a kept board, and Changed only while the next presentation is
  // not already whole.
  if (BoardKept) add(Drawn);
  if (!ChangedAll) add(Changed);
}

void TDirectDrawHost::DropBoard() {
  // ForgetBoard ends the recording but leaves BoardCalls alone, so the gathered sprites can still
  // be drawn. Later sprites of this board are drawn at once, and EndBoard then returns
  // immediately.
  ForgetBoard();
  PlayBoard();
}

void TDirectDrawHost::BeginBoard() {
  if (!BackSurface) return;
  if (!KeepBoards) {
    // With Recording off, DrawSprite draws directly, and forgetting at each board makes every
    // frame whole.
    ForgetBoard();
    return;
  }
  Recording = true;
  // After EndBoard's swap this list holds an older board's calls.
  BoardCalls.clear();
}

void TDirectDrawHost::PlayBoard() {
  for (const TSpriteCall& call : BoardCalls) Blit(call);
}

void TDirectDrawHost::EndBoard() {
  if (!Recording) return;
  Recording = false;
  // The function for a surface's layout, not the global depth variable of the same name.
  const int bytes = platform::BytesPerPixel(BackSurface->Layout());
  // A kept board with the same calls but for a few (an animated pile) is put back and drawn
  // again only where those land, before and now.
  std::vector<RECT> redraw;
  bool few = !LastBoardCalls.empty() && BoardCalls.size() == LastBoardCalls.size();
  for (std::size_t i = 0; few && i < BoardCalls.size(); ++i) {
    if (BoardCalls[i] == LastBoardCalls[i]) continue;
    // Each differing call adds two rectangles, so eight differences are accepted; the ninth finds
    // 16 entries and makes the board count as new.
    few = redraw.size() < 16;
    redraw.push_back(Landing(LastBoardCalls[i]));
    redraw.push_back(Landing(BoardCalls[i]));
  }
  if (few && BoardKept) {
    LockBackSurface();
    if (!Locked) {
      // Without a lock nothing can be put back, so the gathered sprites are drawn in full.
      DropBoard();
      return;
    }
    auto* pixels = static_cast<std::uint8_t*>(LockDesc.lpSurface);
    const std::size_t pitch = static_cast<std::size_t>(LockDesc.lPitch);
    auto copyRows = [&](std::uint8_t* to, const std::uint8_t* from, const RECT& area) {
      // KeptBoard was saved with the surface's full pitch, padding included, so one offset fits
      // both sides.
      const std::size_t offset = static_cast<std::size_t>(area.left) * bytes;
      const std::size_t length = static_cast<std::size_t>(area.right - area.left) * bytes;
      for (int y = area.top; y < area.bottom; ++y)
        std::memcpy(to + y * pitch + offset, from + y * pitch + offset, length);
    };
    // First the damage done since the last board is undone, which brings back the previous board;
    // the differing calls are handled after that.
    for (const RECT& area : Drawn) {
      copyRows(pixels, KeptBoard.data(), area);
      if (!ChangedAll) Changed.push_back(area);
    }
    UnlockBackSurface();
    Drawn.clear();
    for (const RECT& area : redraw) {
      if (area.right <= area.left || area.bottom <= area.top) continue;
      // Every call is replayed in order, cut to the area, so that sprites overlapping there keep
      // their layering. The board flag keeps these draws out of Drawn.
      for (const TSpriteCall& call : BoardCalls) Blit(call, &area, true);
      if (!ChangedAll) Changed.push_back(area);
    }
    if (!redraw.empty()) {
      LockBackSurface();
      if (!Locked) {
        // The surface already shows the new board while KeptBoard holds the old one, so the copy
        // must not be used again.
        ForgetBoard();
        return;
      }
      pixels = static_cast<std::uint8_t*>(LockDesc.lpSurface);
      // The redrawn areas are read back, so KeptBoard matches the new calls that become
      // LastBoardCalls below. With no differences both are already right.
      for (const RECT& area : redraw)
        if (area.right > area.left && area.bottom > area.top) copyRows(KeptBoard.data(), pixels, area);
      UnlockBackSurface();
      LastBoardCalls.swap(BoardCalls);
    }
    if (Changed.size() > 32) TouchAll();
    ++BoardsPutBack;
    return;
  }
  // A board is kept only once it is drawn a second time (nearly) the same: one that changes
  // every frame (a walk) is not copied for nothing.
  BoardKept = false;
  // BoardKept is off and ChangedAll on before the sprites are played, so Touch has nothing to list
  // for them.
  TouchAll();
  PlayBoard();
  LastBoardCalls.swap(BoardCalls);
  // The first board ends here with only its calls remembered. A second like it is drawn in full
  // and copied below, and from the third on it can be put back.
  if (!few) return;
  LockBackSurface();
  if (!Locked) return;
  const std::size_t size = static_cast<std::size_t>(LockDesc.lPitch) * ScreenHeight;
  const auto* pixels = static_cast<const std::uint8_t*>(LockDesc.lpSurface);
  KeptBoard.assign(pixels, pixels + size);
  UnlockBackSurface();
  BoardKept = true;
  Drawn.clear();
}

void TDirectDrawHost::DrawSprite(int x, int y, bool exact, const TRect& source, int surface) {
  if (surface < 1 || surface > ImageCount || !Images[surface] || !BackSurface) return;
  // Nothing reaches the surface while recording; EndBoard or DropBoard draws the gathered calls
  // later.
  if (Recording) {
    BoardCalls.push_back(TSpriteCall{x, y, exact, source, surface});
    return;
  }
  Blit(TSpriteCall{x, y, exact, source, surface});
}

void TDirectDrawHost::Place(const TSpriteCall& call, int& x, int& y, RECT& rect) const {
  x = call.X, y = call.Y;
  rect = RECT{call.Source.Left, call.Source.Top, call.Source.Right, call.Source.Bottom};
  // Otherwise the position is the middle of the sprite's bottom edge: a 20 x 30 picture at (100,
  // 200) starts at (90, 170).
  if (!call.Exact) {
    x -= (rect.right - rect.left + 1) / 2;
    y -= rect.bottom - rect.top;
  }
  // What sticks out on the left or top is cut from the source: x = -5 with a source left of 10
  // becomes x = 0 and left 15.
  if (x < 0) {
    rect.left -= x;
    x = 0;
  }
  if (y < 0) {
    rect.top -= y;
    y = 0;
  }
  // The source is shortened so that the picture ends at the surface's edge: 30 pixels wide at
  // ScreenWidth - 20 leaves 20.
  if (x + (rect.right - rect.left) > ScreenWidth - 1) rect.right = ScreenWidth + rect.left - x;
  if (y + (rect.bottom - rect.top) > ScreenHeight - 1) rect.bottom = ScreenHeight + rect.top - y;
}

RECT TDirectDrawHost::Landing(const TSpriteCall& call) const {
  int x, y;
  RECT rect;
  Place(call, x, y, rect);
  return RECT{x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)};
}

void TDirectDrawHost::Blit(const TSpriteCall& call, const RECT* clip, bool board) {
  int x, y;
  RECT rect;
  Place(call, x, y, rect);
  // Cuts destination and source together. A source 0-20 landing at x = 10, clipped to 15-25,
  // becomes source 5-15 at x = 15. Without an overlap nothing is drawn.
  if (clip) {
    const int cutLeft = std::max(0, clip->left - x), cutTop = std::max(0, clip->top - y);
    const int right = std::min<int>(x + (rect.right - rect.left), clip->right);
    const int bottom = std::min<int>(y + (rect.bottom - rect.top), clip->bottom);
    rect.left += cutLeft, rect.top += cutTop;
    x += cutLeft, y += cutTop;
    rect.right = rect.left + (right - x);
    rect.bottom = rect.top + (bottom - y);
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  }
  if (!Recording && !board) Touch(RECT{x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)});
  HRESULT result;
  do {
    result = BackSurface->BltFast(x, y, Images[call.Surface], &rect, DDBLTFAST_SRCCOLORKEY);
  } while (!CheckDDResult(result));
}

void TDirectDrawHost::PrintText(int x, int y, const std::string& text, bool outline, std::uint32_t colour) {
  // Done before LockBackSurface, because DDNativeColor writes a pixel through GDI and locks the
  // surface itself to read it.
  if (PixelKind == pkPalette8) colour = mirelon::DDNativeColor(BackSurface, colour);
  if (Recording) DropBoard();  // not a board's drawing: the board is drawn now and not kept
  // A glyph is 16 pixels high, its outline one more around; the width is left open.
  Touch(RECT{0, y - 4, ScreenWidth, y + 20});
  // The plotters write only while Locked is set, so after a failed lock the text is skipped.
  LockBackSurface();
  PrintHangul(x, y, text.c_str(), static_cast<std::int32_t>(colour), outline ? 1 : 0);
  UnlockBackSurface();
}

void TDirectDrawHost::FillBackSurface(std::uint32_t colour) {
  if (!BackSurface) return;
  // The sprites gathered so far are drawn first, so the fill covers them and later ones land on
  // top, as in the order of the calls.
  if (Recording) DropBoard();
  ForgetBoard();
  DDBLTFX fx{};
  fx.dwSize = sizeof fx;
  fx.dwFillColor = colour;
  HRESULT result;
  do {
    result = BackSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
  } while (!CheckDDResult(result));
}

void TDirectDrawHost::FillRect(const TRect& area, std::uint32_t colour) {
  if (!BackSurface) return;
  RECT rect{std::max(area.Left, 0), std::max(area.Top, 0), std::min<int>(area.Right, BackSurface->Width()),
            std::min<int>(area.Bottom, BackSurface->Height())};
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  if (Recording) DropBoard();
  Touch(rect);
  DDBLTFX fx{};
  fx.dwSize = sizeof fx;
  const PixelLayout layout = BackSurface->Layout();
  // The top byte is dropped before the colour is matched or encoded; unlike FillBackSurface, this
  // takes a colour and not a stored pixel value.
  colour &= 0x00FFFFFF;
  fx.dwFillColor =
      layout == PixelLayout::Palette8 ? BackSurface->Colours().Match(colour) : EncodeColour(layout, colour);
  HRESULT result;
  do {
    result = BackSurface->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL, &fx);
  } while (!CheckDDResult(result));
}

void TDirectDrawHost::PlotPixel8(std::int32_t x, std::int32_t y, std::int32_t colour) {
  TDirectDrawHost* host = CurrentHost;
  if (!host || !host->Locked || x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return;
  // Rows lie lPitch bytes apart, which may be more than the visible width.
  auto* row = static_cast<std::uint8_t*>(host->LockDesc.lpSurface) + y * host->LockDesc.lPitch;
  row[x] = static_cast<std::uint8_t>(colour);
}

void TDirectDrawHost::PlotPixelRgb(std::int32_t x, std::int32_t y, std::int32_t colour) {
  TDirectDrawHost* host = CurrentHost;
  if (!host || !host->Locked || x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return;
  auto* row = static_cast<std::uint8_t*>(host->LockDesc.lpSurface) + y * host->LockDesc.lPitch;
  // Red is the lowest byte of the colour, blue the third.
  std::uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  auto put16 = [&](std::uint32_t value) {
    row[2 * x] = static_cast<std::uint8_t>(value);
    row[2 * x + 1] = static_cast<std::uint8_t>(value >> 8);
  };
  const int size = host->PixelKind == pkRgb32 ? 4 : 3;
  auto put3 = [&](std::uint32_t first, std::uint32_t second, std::uint32_t third) {
    row[size * x] = static_cast<std::uint8_t>(first);
    row[size * x + 1] = static_cast<std::uint8_t>(second);
    row[size * x + 2] = static_cast<std::uint8_t>(third);
  };
  switch (host->PixelKind) {
    // The low bits of each channel are dropped. Pure red, 0x0000FF, gives 31 << 11 = 0xF800,
    // stored as the bytes 00 F8.
    case pkRgb565: put16((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); break;
    case pkRgb555: put16((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)); break;
    case pkBgr565: put16((b >> 3) << 11 | (g >> 2) << 5 | (r >> 3)); break;
    // The kinds are named from the high byte down, so with a red mask of 0xFF0000 blue is stored
    // first.
    case pkRgb24: put3(b, g, r); break;
    case pkBgr24: put3(r, g, b); break;
    case pkRgb32:  // r << 16 | g << 8 | b, stored little-endian
      put3(b, g, r);
      row[4 * x + 3] = 0;
      break;
    default: break;
  }
}
