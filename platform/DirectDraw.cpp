// The DirectDraw object: cooperative level, display mode, and the making and freeing of objects.
#include "platform/DirectDraw.h"

#include <algorithm>

namespace platform {

const char* ResultName(HRESULT result) {
  switch (result) {
    case DD_OK: return "DD_OK";
    case DDERR_SURFACELOST: return "DDERR_SURFACELOST";
    case DDERR_WASSTILLDRAWING: return "DDERR_WASSTILLDRAWING";
    case DDERR_GENERIC: return "DDERR_GENERIC";
    case DDERR_INVALIDPARAMS: return "DDERR_INVALIDPARAMS";
    case DDERR_INVALIDRECT: return "DDERR_INVALIDRECT";
    case DDERR_INVALIDPIXELFORMAT: return "DDERR_INVALIDPIXELFORMAT";
    case DDERR_SURFACEBUSY: return "DDERR_SURFACEBUSY";
    case DDERR_NOTLOCKED: return "DDERR_NOTLOCKED";
    case DDERR_DCALREADYCREATED: return "DDERR_DCALREADYCREATED";
    case DDERR_NODC: return "DDERR_NODC";
    case DDERR_WRONGMODE: return "DDERR_WRONGMODE";
    case DDERR_INVALIDMODE: return "DDERR_INVALIDMODE";
    case DDERR_NOEXCLUSIVEMODE: return "DDERR_NOEXCLUSIVEMODE";
    case DDERR_EXCLUSIVEMODEALREADYSET: return "DDERR_EXCLUSIVEMODEALREADYSET";
    case DDERR_NOCOOPERATIVELEVELSET: return "DDERR_NOCOOPERATIVELEVELSET";
    case DDERR_PRIMARYSURFACEALREADYEXISTS: return "DDERR_PRIMARYSURFACEALREADYEXISTS";
    case DDERR_NOTFOUND: return "DDERR_NOTFOUND";
    case DDERR_UNSUPPORTED: return "DDERR_UNSUPPORTED";
    case DDERR_BLTFASTCANTCLIP: return "DDERR_BLTFASTCANTCLIP";
    case DDERR_NOCOLORKEY: return "DDERR_NOCOLORKEY";
    case DDERR_NODIRECTDRAWHW: return "DDERR_NODIRECTDRAWHW";
    case DDERR_NOHWND: return "DDERR_NOHWND";
    default: return "unknown result";
  }
}

DDPIXELFORMAT PixelFormatOf(PixelLayout layout) {
  DDPIXELFORMAT format;
  format.dwSize = kPixelFormatSize;
  format.dwFlags = DDPF_RGB | (layout == PixelLayout::Palette8 ? DDPF_PALETTEINDEXED8 : 0);
  format.dwRGBBitCount = std::uint32_t(BitsPerPixel(layout));
  ChannelMasks masks = MasksOf(layout);
  format.dwRBitMask = masks.red;
  format.dwGBitMask = masks.green;
  format.dwBBitMask = masks.blue;
  return format;
}

HRESULT DirectDrawCreate(Display* display, DirectDraw** out, void* outer) {
  if (!out || outer) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (!display) return DDERR_NODIRECTDRAWHW;
  *out = new DirectDraw(*display);
  return DD_OK;
}

// ---- DirectDraw

DirectDraw::~DirectDraw() {
  tearingDown_ = true;  // children then free themselves without touching each other
  if (display_->realized_ &&
      std::any_of(palettes_.begin(), palettes_.end(), [this](const auto& p) { return p.get() == display_->realized_; }))
    display_->realized_ = nullptr;
  surfaces_.clear();
  palettes_.clear();
  clippers_.clear();
  if (display_->exclusiveOwner_ == this) display_->exclusiveOwner_ = nullptr;
  if (modeChanged_) display_->RestoreDesktopMode();
}

std::uint32_t DirectDraw::Release() {
  if (--references_ > 0) return references_;
  delete this;
  return 0;
}

template <class T>
void DirectDraw::Free(std::vector<std::unique_ptr<T>>& list, T* object) {
  if (tearingDown_) return;
  auto found = std::find_if(list.begin(), list.end(), [object](const auto& item) { return item.get() == object; });
  if (found == list.end()) return;
  // Out of the list first: the destructor may free further objects of the same list.
  std::unique_ptr<T> doomed = std::move(*found);
  list.erase(found);
}

void DirectDraw::FreeSurface(DirectDrawSurface* surface) { Free(surfaces_, surface); }
void DirectDraw::FreePalette(DirectDrawPalette* palette) { Free(palettes_, palette); }
void DirectDraw::FreeClipper(DirectDrawClipper* clipper) { Free(clippers_, clipper); }

HRESULT DirectDraw::SetCooperativeLevel(HWND window, std::uint32_t flags) {
  constexpr std::uint32_t known = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_NORMAL | DDSCL_EXCLUSIVE;
  if (flags & ~known) return DDERR_INVALIDPARAMS;
  bool exclusive = flags & DDSCL_EXCLUSIVE, fullScreen = flags & DDSCL_FULLSCREEN;
  if (flags & DDSCL_NORMAL) {
    if (exclusive || fullScreen) return DDERR_INVALIDPARAMS;
    if (display_->exclusiveOwner_ == this) display_->exclusiveOwner_ = nullptr;
    level_ = flags;
    return DD_OK;
  }
  if (!exclusive || !fullScreen) return DDERR_INVALIDPARAMS;
  if (!window) return DDERR_NOHWND;
  if (display_->exclusiveOwner_ && display_->exclusiveOwner_ != this) return DDERR_EXCLUSIVEMODEALREADYSET;
  display_->exclusiveOwner_ = this;
  level_ = flags;
  return DD_OK;
}

HRESULT DirectDraw::SetDisplayMode(int width, int height, int bits) {
  if (display_->exclusiveOwner_ != this) return DDERR_NOEXCLUSIVEMODE;
  std::optional<PixelLayout> layout = display_->ModeLayout(width, height, bits);
  if (!layout) return DDERR_INVALIDMODE;
  // The primary's pixels are the display's: they must not move under a lock or a device context.
  if (primary_ && primary_->Busy()) return DDERR_SURFACEBUSY;
  display_->SetMode(width, height, *layout);
  modeChanged_ = true;
  return DD_OK;
}

HRESULT DirectDraw::CreateSurface(DDSURFACEDESC* desc, DirectDrawSurface** out, void* outer) {
  if (!desc || desc->dwSize != kSurfaceDescSize || !out || outer) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (level_ == 0) return DDERR_NOCOOPERATIVELEVELSET;
  if (!(desc->dwFlags & DDSD_CAPS)) return DDERR_INVALIDPARAMS;
  if (desc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) return CreatePrimary(*desc, out);
  if (desc->ddsCaps.dwCaps & DDSCAPS_OFFSCREENPLAIN) return CreateOffscreen(*desc, out);
  return DDERR_INVALIDPARAMS;
}

DirectDrawSurface* DirectDraw::Adopt(std::unique_ptr<DirectDrawSurface> surface) {
  surfaces_.push_back(std::move(surface));
  return surfaces_.back().get();
}

HRESULT DirectDraw::CreatePrimary(const DDSURFACEDESC& desc, DirectDrawSurface** out) {
  if (desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT)) return DDERR_INVALIDPARAMS;
  if (primary_) return DDERR_PRIMARYSURFACEALREADYEXISTS;
  std::uint32_t caps = desc.ddsCaps.dwCaps;
  bool chain = caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX);
  bool counted = desc.dwFlags & DDSD_BACKBUFFERCOUNT;
  if (chain != counted) return DDERR_INVALIDPARAMS;
  if (chain) {
    if ((caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX)) != (DDSCAPS_FLIP | DDSCAPS_COMPLEX)) return DDERR_INVALIDPARAMS;
    if (desc.dwBackBufferCount == 0) return DDERR_INVALIDPARAMS;
    if (desc.dwBackBufferCount > 1) return DDERR_UNSUPPORTED;
    if (display_->exclusiveOwner_ != this) return DDERR_NOEXCLUSIVEMODE;
  }
  Display& d = *display_;
  DirectDrawSurface* primary = Adopt(
      std::unique_ptr<DirectDrawSurface>(new DirectDrawSurface(*this, d.Width(), d.Height(), d.Layout(), caps, true)));
  if (chain) {
    std::uint32_t backCaps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX | (caps & DDSCAPS_SYSTEMMEMORY);
    primary->backBuffer_ = Adopt(std::unique_ptr<DirectDrawSurface>(
        new DirectDrawSurface(*this, d.Width(), d.Height(), d.Layout(), backCaps, false)));
  }
  primary_ = primary;
  *out = primary;
  return DD_OK;
}

HRESULT DirectDraw::CreateOffscreen(const DDSURFACEDESC& desc, DirectDrawSurface** out) {
  constexpr std::uint32_t kMaxSide = 16384;
  if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
  if (desc.dwFlags & DDSD_BACKBUFFERCOUNT) return DDERR_INVALIDPARAMS;
  if (desc.dwWidth == 0 || desc.dwHeight == 0 || desc.dwWidth > kMaxSide || desc.dwHeight > kMaxSide)
    return DDERR_INVALIDPARAMS;
  PixelLayout layout = display_->Layout();
  if (desc.dwFlags & DDSD_PIXELFORMAT) {
    const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    if (format.dwSize != kPixelFormatSize) return DDERR_INVALIDPARAMS;
    std::optional<PixelLayout> wanted =
        LayoutFromMasks(int(format.dwRGBBitCount), format.dwRBitMask, format.dwGBitMask, format.dwBBitMask);
    if (!wanted) return DDERR_INVALIDPIXELFORMAT;
    layout = *wanted;
  }
  *out = Adopt(std::unique_ptr<DirectDrawSurface>(
      new DirectDrawSurface(*this, int(desc.dwWidth), int(desc.dwHeight), layout, desc.ddsCaps.dwCaps, false)));
  return DD_OK;
}

HRESULT DirectDraw::CreateClipper(std::uint32_t flags, DirectDrawClipper** out, void* outer) {
  if (flags != 0 || !out || outer) return DDERR_INVALIDPARAMS;
  clippers_.push_back(std::unique_ptr<DirectDrawClipper>(new DirectDrawClipper(*this)));
  *out = clippers_.back().get();
  return DD_OK;
}

HRESULT DirectDraw::CreatePalette(std::uint32_t flags, const PALETTEENTRY* entries, DirectDrawPalette** out,
                                  void* outer) {
  if (!(flags & DDPCAPS_8BIT) || !entries || !out || outer) return DDERR_INVALIDPARAMS;
  palettes_.push_back(std::unique_ptr<DirectDrawPalette>(new DirectDrawPalette(*this, entries)));
  *out = palettes_.back().get();
  return DD_OK;
}

HRESULT DirectDraw::FlipToGDISurface() {
  ++flipsToGDI_;
  return DD_OK;
}

// ---- DirectDrawPalette

DirectDrawPalette::DirectDrawPalette(DirectDraw& owner, const PALETTEENTRY* entries) : owner_(&owner) {
  std::copy(entries, entries + 256, entries_.begin());
  Refresh();
}

DirectDrawPalette::~DirectDrawPalette() {
  if (owner_->display_->realized_ == this) owner_->display_->realized_ = nullptr;
}

std::uint32_t DirectDrawPalette::Release() {
  if (--references_ > 0) return references_;
  owner_->FreePalette(this);
  return 0;
}

void DirectDrawPalette::Refresh() {
  std::array<COLORREF, 256> table{};
  for (std::size_t i = 0; i < 256; ++i) table[i] = RGB(entries_[i].peRed, entries_[i].peGreen, entries_[i].peBlue);
  colours_.SetTable(table.data(), 256);
}

HRESULT DirectDrawPalette::GetEntries(std::uint32_t flags, int start, int count, PALETTEENTRY* entries) const {
  if (flags != 0 || !entries || start < 0 || count < 0 || start > 256 || count > 256 - start)
    return DDERR_INVALIDPARAMS;
  std::copy(entries_.begin() + start, entries_.begin() + start + count, entries);
  return DD_OK;
}

HRESULT DirectDrawPalette::SetEntries(std::uint32_t flags, int start, int count, const PALETTEENTRY* entries) {
  if (flags != 0 || !entries || start < 0 || count < 0 || start > 256 || count > 256 - start)
    return DDERR_INVALIDPARAMS;
  std::copy(entries, entries + count, entries_.begin() + start);
  Refresh();
  return DD_OK;
}

// ---- DirectDrawClipper

std::uint32_t DirectDrawClipper::Release() {
  if (--references_ > 0) return references_;
  owner_->FreeClipper(this);
  return 0;
}

HRESULT DirectDrawClipper::SetHWnd(std::uint32_t flags, HWND window) {
  if (flags != 0) return DDERR_INVALIDPARAMS;
  window_ = window;
  return DD_OK;
}

bool DirectDrawClipper::ClipRect(RECT* rect) const {
  if (!window_ || !rect) return false;
  rect->left = window_->ScreenX();
  rect->top = window_->ScreenY();
  rect->right = window_->ScreenX() + window_->Width();
  rect->bottom = window_->ScreenY() + window_->Height();
  return true;
}

}  // namespace platform
