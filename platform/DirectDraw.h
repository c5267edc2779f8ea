// A DirectDraw-like surface layer in memory: the DirectDraw object, surfaces, palettes and clippers.
#pragma once

#include "platform/DDrawTypes.h"
#include "platform/Display.h"
#include "platform/PixelFormat.h"
#include "platform/Window.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class DirectDrawSurface;
class DirectDrawPalette;
class DirectDrawClipper;

/// Makes a DirectDraw object on display (null: DDERR_NODIRECTDRAWHW) into *out, with one reference.
/// outer must be null.
HRESULT DirectDrawCreate(Display* display, DirectDraw** out, void* outer);

/// The DirectDraw object: owns every surface, palette and clipper made through it. Releasing its
/// last reference frees them all (pointers to them must not be used afterwards), gives up the
/// exclusive mode and returns the display to the desktop's mode.
class DirectDraw {
 public:
  /// Adds a reference; returns the new count.
  std::uint32_t AddRef() { return ++references_; }
  /// Drops a reference; returns the new count. The last one frees the object as said above.
  std::uint32_t Release();

  /// DDSCL_NORMAL (window may be null), or DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE with optional
  /// DDSCL_ALLOWREBOOT for a window: the display is then this object's until it asks for the normal
  /// level again or is released. Another owner: DDERR_EXCLUSIVEMODEALREADYSET.
  HRESULT SetCooperativeLevel(HWND window, std::uint32_t flags);

  /// Switches the display to a mode it offers (DDERR_INVALIDMODE otherwise); needs the exclusive
  /// level (DDERR_NOEXCLUSIVEMODE). Surfaces made before in the display's memory are lost.
  HRESULT SetDisplayMode(int width, int height, int bits);

  /// Makes a surface. desc->dwSize must be kSurfaceDescSize and DDSD_CAPS set. Kinds:
  /// - primary (DDSCAPS_PRIMARYSURFACE, no size): the display's own pixels, one per object
  ///   (DDERR_PRIMARYSURFACEALREADYEXISTS). With DDSCAPS_FLIP | DDSCAPS_COMPLEX and
  ///   DDSD_BACKBUFFERCOUNT 1 it gets an attached back buffer (exclusive level only);
  /// - off-screen (DDSCAPS_OFFSCREENPLAIN) of dwWidth x dwHeight (DDSD_WIDTH, DDSD_HEIGHT, each
  ///   1 to 16384) in the display's layout, or in ddpfPixelFormat's with DDSD_PIXELFORMAT.
  /// DDSCAPS_SYSTEMMEMORY keeps an off-screen surface from ever being lost. New memory is black.
  /// Needs a cooperative level (DDERR_NOCOOPERATIVELEVELSET). outer must be null.
  HRESULT CreateSurface(DDSURFACEDESC* desc, DirectDrawSurface** out, void* outer);

  /// Makes a clipper; flags must be 0, outer null.
  HRESULT CreateClipper(std::uint32_t flags, DirectDrawClipper** out, void* outer);

  /// Makes a 256-entry palette from entries; flags must hold DDPCAPS_8BIT, outer be null.
  HRESULT CreatePalette(std::uint32_t flags, const PALETTEENTRY* entries, DirectDrawPalette** out, void* outer);

  /// Makes the desktop visible for a message box: nothing to do in memory but to count the call.
  HRESULT FlipToGDISurface();
  int FlipToGDICount() const { return flipsToGDI_; }

  Display& GetDisplay() const { return *display_; }

 private:
  friend HRESULT DirectDrawCreate(Display*, DirectDraw**, void*);
  friend class DirectDrawSurface;
  friend class DirectDrawPalette;
  friend class DirectDrawClipper;
  explicit DirectDraw(Display& display) : display_(&display) {}
  ~DirectDraw();
  DirectDraw(const DirectDraw&) = delete;
  DirectDraw& operator=(const DirectDraw&) = delete;

  HRESULT CreatePrimary(const DDSURFACEDESC& desc, DirectDrawSurface** out);
  HRESULT CreateOffscreen(const DDSURFACEDESC& desc, DirectDrawSurface** out);
  DirectDrawSurface* Adopt(std::unique_ptr<DirectDrawSurface> surface);
  template <class T>
  void Free(std::vector<std::unique_ptr<T>>& list, T* object);
  void FreeSurface(DirectDrawSurface* surface);
  void FreePalette(DirectDrawPalette* palette);
  void FreeClipper(DirectDrawClipper* clipper);

  Display* display_;
  std::uint32_t references_ = 1;
  std::uint32_t level_ = 0;
  bool modeChanged_ = false;
  bool tearingDown_ = false;
  int flipsToGDI_ = 0;
  DirectDrawSurface* primary_ = nullptr;
  std::vector<std::unique_ptr<DirectDrawSurface>> surfaces_;
  std::vector<std::unique_ptr<DirectDrawPalette>> palettes_;
  std::vector<std::unique_ptr<DirectDrawClipper>> clippers_;
};

/// A 256-entry palette.
class DirectDrawPalette {
 public:
  /// Adds a reference (surfaces hold one each); returns the new count.
  std::uint32_t AddRef() { return ++references_; }
  /// Drops a reference; the last one frees the palette. Returns the new count.
  std::uint32_t Release();
  /// Copies count entries from start into entries; flags must be 0.
  HRESULT GetEntries(std::uint32_t flags, int start, int count, PALETTEENTRY* entries) const;
  /// Replaces count entries from start; flags must be 0.
  HRESULT SetEntries(std::uint32_t flags, int start, int count, const PALETTEENTRY* entries);
  /// The entries as colours, for nearest-colour matching.
  const NearestColour& Colours() const { return colours_; }
  ~DirectDrawPalette();

 private:
  friend class DirectDraw;
  DirectDrawPalette(DirectDraw& owner, const PALETTEENTRY* entries);
  void Refresh();

  DirectDraw* owner_;
  std::uint32_t references_ = 1;
  std::array<PALETTEENTRY, 256> entries_{};
  NearestColour colours_;
};

/// A clipper: blits onto a surface it is set on are cut to its window's client area on the display.
class DirectDrawClipper {
 public:
  /// Adds a reference (surfaces hold one each); returns the new count.
  std::uint32_t AddRef() { return ++references_; }
  /// Drops a reference; the last one frees the clipper. Returns the new count.
  std::uint32_t Release();
  /// Binds the clipper to window (null: no window, nothing is cut); flags must be 0. The window
  /// must outlive the clipper's use.
  HRESULT SetHWnd(std::uint32_t flags, HWND window);
  HWND GetHWnd() const { return window_; }
  /// The rectangle blits are cut to, in display coordinates, when a window is bound.
  bool ClipRect(RECT* rect) const;
  ~DirectDrawClipper() = default;

 private:
  friend class DirectDraw;
  explicit DirectDrawClipper(DirectDraw& owner) : owner_(&owner) {}

  DirectDraw* owner_;
  std::uint32_t references_ = 1;
  HWND window_ = nullptr;
};

/// Cached runs of pixels that a colour key leaves opaque, per row of a surface.
struct OpaqueRuns;
struct PictureRuns;
struct PictureCache;
struct PixelSpan;
struct ConstPixelSpan;

/// A surface: width x height pixels in one layout, in its own memory or the display's.
class DirectDrawSurface {
 public:
  /// Adds a reference; returns the new count.
  std::uint32_t AddRef() { return ++references_; }
  /// Drops a reference; the last one frees the surface (and detaches its palette, clipper and
  /// back buffer).
  std::uint32_t Release();

  /// With DDSCAPS_BACKBUFFER: the attached back buffer, with a reference added (DDERR_NOTFOUND
  /// when there is none).
  HRESULT GetAttachedSurface(DDSCAPS* caps, DirectDrawSurface** out);
  /// Sets (null: removes) the clipper used by Blt onto this surface.
  HRESULT SetClipper(DirectDrawClipper* clipper);
  /// Sets (null: removes) the palette of an 8-bit surface (DDERR_INVALIDPIXELFORMAT otherwise).
  /// On a primary surface it becomes the display's active palette.
  HRESULT SetPalette(DirectDrawPalette* palette);
  /// Sets (key null: removes) the source colour key; only DDCKEY_SRCBLT is supported.
  HRESULT SetColorKey(std::uint32_t flags, const DDCOLORKEY* key);
  HRESULT GetColorKey(std::uint32_t flags, DDCOLORKEY* key) const;
  /// format->dwSize must be kPixelFormatSize.
  HRESULT GetPixelFormat(DDPIXELFORMAT* format) const;
  /// desc->dwSize must be kSurfaceDescSize; fills size, pitch, caps, pixel format and colour key.
  HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) const;

  /// A device context on the surface (SetPixel on 8 bits picks the nearest colour of the
  /// surface's palette, else of the display's active one). The surface is busy until ReleaseDC.
  HRESULT GetDC(HDC* dc);
  HRESULT ReleaseDC(HDC dc);

  /// Locks rect (null: the whole surface; it must lie inside, empty allowed) for direct access:
  /// desc->lpSurface is its first pixel, desc->lPitch the bytes per row. The surface is busy until
  /// Unlock. DDLOCK_WAIT waits out DDERR_WASSTILLDRAWING. event must be null.
  HRESULT Lock(const RECT* rect, DDSURFACEDESC* desc, std::uint32_t flags, void* event);
  /// Ends the lock; address must be null or the locked pointer.
  HRESULT Unlock(void* address);

  /// Copies source's srcRect (null: all of it) onto dest (null: all of this surface), stretching to
  /// the nearest pixel when the sizes differ; with DDBLT_KEYSRC source pixels within the source's
  /// colour key are skipped. With DDBLT_COLORFILL fills dest with fx->dwFillColor instead. Both
  /// rectangles must be non-empty, at most 65536 pixels a side and lie inside their surfaces
  /// (DDERR_INVALIDRECT), except that a destination with a clipper is cut to the clipper's rectangle. DDBLT_WAIT waits out
  /// DDERR_WASSTILLDRAWING. Source and destination may be the same surface.
  HRESULT Blt(const RECT* dest, DirectDrawSurface* source, const RECT* srcRect, std::uint32_t flags, const DDBLTFX* fx);

  /// Copies source's srcRect (null: all of it) unscaled with its top-left at (x, y). With
  /// DDBLTFAST_SRCCOLORKEY, source pixels within the source's colour key are skipped. Nothing is
  /// clipped: an empty or inverted rectangle, or one reaching outside either surface, fails with
  /// DDERR_INVALIDRECT and copies nothing; a surface with a clipper gives DDERR_BLTFASTCANTCLIP.
  HRESULT BltFast(int x, int y, DirectDrawSurface* source, const RECT* srcRect, std::uint32_t flags);

  /// Gives a lost surface its memory back, its contents undefined (a primary restores its back
  /// buffer with it). DDERR_WRONGMODE when the display's mode no longer fits the surface or the
  /// display allows no restore now. DD_OK for a surface that is not lost.
  HRESULT Restore();
  /// DDERR_SURFACELOST or DD_OK.
  HRESULT IsLost() const;

  // ---- For tests and tools; these bypass the lock.
  /// Makes this surface lost now, whatever its memory.
  void SimulateLoss() { lostByTest_ = true; }
  /// The next calls count of Lock, Blt and BltFast on this surface (as destination) report
  /// DDERR_WASSTILLDRAWING unless told to wait.
  void SimulateStillDrawing(int count) { stillDrawing_ = count; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  PixelLayout Layout() const { return layout_; }
  std::uint32_t Caps() const { return caps_; }
  bool IsLocked() const { return locked_; }
  bool HasDC() const { return dc_ != nullptr; }
  /// The stored value at (x, y); 0 outside or while lost.
  std::uint32_t PixelValue(int x, int y) const;
  /// The colour at (x, y) through the surface's palette on 8 bits; CLR_INVALID outside or while lost.
  COLORREF PixelColour(int x, int y) const;
  /// The colours an 8-bit surface matches against: its palette, else the display's active one.
  const NearestColour& Colours() const;

  ~DirectDrawSurface();

 private:
  friend class DirectDraw;
  class Canvas;
  DirectDrawSurface(DirectDraw& owner, int width, int height, PixelLayout layout, std::uint32_t caps, bool primary);

  bool Lost() const;
  bool Busy() const { return locked_ || dc_ != nullptr; }
  std::uint8_t* Bits();
  const std::uint8_t* Bits() const { return const_cast<DirectDrawSurface*>(this)->Bits(); }
  int Pitch() const;
  HRESULT CheckUsable(std::uint32_t waitFlag, std::uint32_t flags);
  HRESULT Fill(const RECT& rect, std::uint32_t value);
  HRESULT Place(const RECT* dest, RECT& to, RECT& cut) const;
  HRESULT ColourFill(const RECT* dest, std::uint32_t flags, const DDBLTFX* fx);
  void StretchFrom(const DirectDrawSurface& source, const RECT& from, const RECT& to, const RECT& cut, bool keyed);
  const OpaqueRuns& RunsFor(std::uint32_t low, std::uint32_t high);
  const PictureRuns& PictureFor(const RECT& from);
  void KeyedCopy(PixelSpan target, ConstPixelSpan pixels, const RECT& from);
  [[gnu::noinline]] void CopyWithin(PixelSpan target, ConstPixelSpan pixels, int width, int height, bool keyed);
  void Touch() { ++version_; }

  DirectDraw* owner_;
  std::uint32_t references_ = 1;
  int width_, height_;
  PixelLayout layout_;
  std::uint32_t caps_;
  bool primary_;
  bool volatile_;             // loses its memory when the display is taken
  std::uint64_t generation_;  // the display's generation when the memory was last valid
  bool lostByTest_ = false;
  int pitch_;
  std::vector<std::uint8_t> memory_;  // empty for a primary surface
  bool locked_ = false;
  std::uint8_t* lockedAt_ = nullptr;
  std::unique_ptr<Canvas> canvas_;
  std::unique_ptr<DeviceContext> dc_;
  int stillDrawing_ = 0;
  bool hasKey_ = false;
  DDCOLORKEY key_;
  DirectDrawPalette* palette_ = nullptr;
  DirectDrawClipper* clipper_ = nullptr;
  DirectDrawSurface* backBuffer_ = nullptr;
  std::uint64_t version_ = 0;  // changes whenever the pixels may have changed
  std::unique_ptr<OpaqueRuns> runs_;
  // The runs of each source rectangle copied with the key, cut from runs_ on first use; emptied
  // whenever runs_ is built again.
  std::unique_ptr<PictureCache> pictures_;
};

inline bool DirectDrawSurface::Lost() const {
  return lostByTest_ || (volatile_ && generation_ != owner_->display_->Generation());
}

}  // namespace platform
