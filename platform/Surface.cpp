// Surfaces: memory, loss and restore, locks, device contexts, colour keys and blits.
#include "platform/Blit.h"
#include "platform/DirectDraw.h"

#include <algorithm>
#include <cstring>

namespace platform {

// The runs of the source rectangles copied with the key, in an open-addressed table: a lookup is a
// multiply, a shift and a compare or two, a small cost beside the copy it saves.
struct PictureCache {
  // Slot wraps with a mask and keeps the top kBits of its hash, so the slot count has to stay a
  // power of two.
  static constexpr int kBits = 12;
  static constexpr std::size_t kSlots = std::size_t(1) << kBits;
  // Far more rectangles than a game uses; past it the table starts again rather than fill up.
  static constexpr std::size_t kMaxPictures = kSlots / 2;
  // No cached rectangle packs to this value: it would need left and right both 65535, and an empty
  // rectangle is refused before it gets here.
  static constexpr std::uint64_t kEmpty = ~std::uint64_t(0);

  // keys and pictures run in parallel: pictures[i] means something only while keys[i] is not
  // kEmpty.
  std::vector<std::uint64_t> keys = std::vector<std::uint64_t>(kSlots, kEmpty);
  std::vector<PictureRuns> pictures = std::vector<PictureRuns>(kSlots);
  std::size_t count = 0;

  // The pictures themselves stay in place; with their keys gone they cannot be found, and a slot
  // is rebuilt before it is used again.
  void Clear() {
    std::fill(keys.begin(), keys.end(), kEmpty);
    count = 0;
  }
  // The slot holding key, or the empty slot where it belongs.
  std::size_t Slot(std::uint64_t key) const {
    // The top 12 bits of the product give a home slot from 0 to 4095. The probe below ends because
    // at most half the slots are ever filled, so an empty one is always ahead.
    std::size_t slot = std::size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - kBits));
    while (keys[slot] != key && keys[slot] != kEmpty) slot = (slot + 1) & (kSlots - 1);
    return slot;
  }
};

namespace {

// What Restore leaves in a surface's memory: the contents are undefined after a loss, and a
// recognisable pattern shows a missing reload at once.
constexpr std::uint8_t kRestoredByte = 0xCD;

// Accepts an empty rectangle, such as left == right, so callers that need pixels test NonEmpty as
// well.
bool Inside(const RECT& r, int width, int height) {
  return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right <= width && r.bottom <= height;
}

bool NonEmpty(const RECT& r) { return r.left < r.right && r.top < r.bottom; }

RECT Whole(int width, int height) { return RECT{0, 0, width, height}; }

// Stretching is limited to rectangles of at most 65536 pixels a side: larger ones have no use, and
// the limit keeps every size computation far from overflow.
bool SaneSize(const RECT& r) {
  // Widened before subtracting: from -2000000000 to 2000000000 is a width that 32 bits cannot
  // hold.
  return std::int64_t(r.right) - r.left <= 65536 && std::int64_t(r.bottom) - r.top <= 65536;
}

// Rectangles that do not meet give an inverted result, which NonEmpty rejects: columns 0 to 10 and
// 20 to 30 give left 20, right 10.
RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

}  // namespace

/// The device-context view of a surface: colours in, stored values out.
class DirectDrawSurface::Canvas : public DrawTarget {
 public:
  explicit Canvas(DirectDrawSurface& surface) : surface_(surface) {}
  int Width() const override { return surface_.width_; }
  int Height() const override { return surface_.height_; }
  int BitsPerPixel() const override { return platform::BitsPerPixel(surface_.layout_); }

  COLORREF ReadColour(int x, int y) const override { return surface_.PixelColour(x, y); }

  COLORREF WriteColour(int x, int y, COLORREF colour) override {
    // A primary that lost its memory may no longer match the display's pixels.
    if (surface_.Lost()) return CLR_INVALID;
    PixelLayout layout = surface_.layout_;
    std::uint8_t* at =
        surface_.Bits() + std::ptrdiff_t(y) * surface_.Pitch() + std::ptrdiff_t(x) * platform::BytesPerPixel(layout);
    // Palette8 has to branch off here because EncodeColour returns 0 for it. The surface's own
    // colours choose the index, and the entry found is reported as the colour stored.
    if (layout == PixelLayout::Palette8) {
      const NearestColour& colours = surface_.Colours();
      std::uint8_t index = colours.Match(colour);
      *at = index;
      return colours.Entry(index);
    }
    std::uint32_t value = EncodeColour(layout, colour);
    StorePixel(layout, at, value);
    // Decoding the stored value tells the caller what the reduction left: red 100 in 5 bits comes
    // back as 99.
    return DecodeColour(layout, value);
  }

 private:
  DirectDrawSurface& surface_;
};

// A surface can lose its memory unless it is a plain system-memory one. It records the display's
// generation at creation, so a later change of generation can be told from the state it was made
// in.
DirectDrawSurface::DirectDrawSurface(DirectDraw& owner, int width, int height, PixelLayout layout, std::uint32_t caps,
                                     bool primary)
    : owner_(&owner),
      width_(width),
      height_(height),
      layout_(layout),
      caps_(caps),
      primary_(primary),
      volatile_(primary || (caps & DDSCAPS_BACKBUFFER) || !(caps & DDSCAPS_SYSTEMMEMORY)),
      generation_(owner.display_->Generation()),
      pitch_(primary ? owner.display_->Pitch() : PitchFor(width, layout)) {
  // A primary owns no pixels, since it draws into the display's; the others start zeroed. The size
  // uses the padded pitch: 101 pixels of Rgb565 take 202 bytes but rows of 208.
  if (!primary) memory_.assign(std::size_t(pitch_) * std::size_t(height), 0);
}

DirectDrawSurface::~DirectDrawSurface() {
  Display& display = *owner_->display_;
  // The display holds a bare pointer to this palette, so it is cleared before the reference below
  // is given up; ActiveColours could otherwise follow a palette that is gone.
  if (primary_ && palette_ && display.realized_ == palette_) display.realized_ = nullptr;
  if (owner_->primary_ == this) owner_->primary_ = nullptr;
  // While the owner is tearing down, attached objects are not released from here.
  if (owner_->tearingDown_) return;
  if (palette_) palette_->Release();
  if (clipper_) clipper_->Release();
  if (backBuffer_) backBuffer_->Release();
}

// After FreeSurface nothing of this object is read, which is why the result is a literal 0.
std::uint32_t DirectDrawSurface::Release() {
  if (--references_ > 0) return references_;
  owner_->FreeSurface(this);
  return 0;
}

// Asked of the display on each call, so a primary follows the display's current buffer. Pointers
// taken from here should not be kept across a mode change.
std::uint8_t* DirectDrawSurface::Bits() { return primary_ ? owner_->display_->Pixels() : memory_.data(); }

int DirectDrawSurface::Pitch() const { return pitch_; }

// A Palette8 surface without its own palette is matched against the colours the display is
// showing, so changing the primary's palette also changes how such a surface reads and writes
// colours.
const NearestColour& DirectDrawSurface::Colours() const {
  return palette_ ? palette_->Colours() : owner_->display_->ActiveColours();
}

HRESULT DirectDrawSurface::IsLost() const { return Lost() ? DDERR_SURFACELOST : DD_OK; }

// A 0 can be a real pixel value as well as the answer for a lost surface or a point outside.
std::uint32_t DirectDrawSurface::PixelValue(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || Lost()) return 0;
  return LoadPixel(layout_, Bits() + std::ptrdiff_t(y) * Pitch() + std::ptrdiff_t(x) * BytesPerPixel(layout_));
}

// Repeats the test of PixelValue because its 0 would otherwise decode to black, or to palette
// entry 0, instead of reporting failure.
COLORREF DirectDrawSurface::PixelColour(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || Lost()) return CLR_INVALID;
  std::uint32_t value = PixelValue(x, y);
  if (layout_ == PixelLayout::Palette8) return Colours().Entry(int(value));
  return DecodeColour(layout_, value);
}

// ---- Attachments and descriptions

HRESULT DirectDrawSurface::GetAttachedSurface(DDSCAPS* caps, DirectDrawSurface** out) {
  if (!caps || !out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (!(caps->dwCaps & DDSCAPS_BACKBUFFER) || !backBuffer_) return DDERR_NOTFOUND;
  // The reference is taken for the caller, who has to release the surface when done.
  backBuffer_->AddRef();
  *out = backBuffer_;
  return DD_OK;
}

HRESULT DirectDrawSurface::SetClipper(DirectDrawClipper* clipper) {
  // The new reference is taken before the old one is dropped, so setting the same clipper again
  // cannot free it in between.
  if (clipper) clipper->AddRef();
  if (clipper_) clipper_->Release();
  clipper_ = clipper;
  return DD_OK;
}

HRESULT DirectDrawSurface::SetPalette(DirectDrawPalette* palette) {
  // A null palette is accepted on every layout and detaches the current one.
  if (palette && layout_ != PixelLayout::Palette8) return DDERR_INVALIDPIXELFORMAT;
  Display& display = *owner_->display_;
  // As with clippers, the new palette is held before the old one goes, in case they are the same.
  if (palette) palette->AddRef();
  // The display is cleared only if it still shows this surface's palette, so a palette realized
  // from elsewhere stays in force.
  if (primary_ && palette_ && display.realized_ == palette_) display.realized_ = nullptr;
  if (palette_) palette_->Release();
  palette_ = palette;
  if (primary_ && palette) display.realized_ = palette;
  return DD_OK;
}

HRESULT DirectDrawSurface::SetColorKey(std::uint32_t flags, const DDCOLORKEY* key) {
  if (flags != DDCKEY_SRCBLT) return DDERR_UNSUPPORTED;
  // A null key switches keying off. The run caches need no notice of a new key, because they
  // compare its low and high values before use.
  hasKey_ = key != nullptr;
  if (key) {
    key_ = *key;
    // A range whose top lies below its bottom holds just the bottom value.
    key_.dwColorSpaceHighValue = std::max(key_.dwColorSpaceHighValue, key_.dwColorSpaceLowValue);
  }
  return DD_OK;
}

HRESULT DirectDrawSurface::GetColorKey(std::uint32_t flags, DDCOLORKEY* key) const {
  if (flags != DDCKEY_SRCBLT || !key) return DDERR_INVALIDPARAMS;
  if (!hasKey_) return DDERR_NOCOLORKEY;
  *key = key_;
  return DD_OK;
}

HRESULT DirectDrawSurface::GetPixelFormat(DDPIXELFORMAT* format) const {
  // The caller has to fill in dwSize beforehand; a structure of another size is refused before
  // anything is written to it.
  if (!format || format->dwSize != kPixelFormatSize) return DDERR_INVALIDPARAMS;
  *format = PixelFormatOf(layout_);
  return DD_OK;
}

HRESULT DirectDrawSurface::GetSurfaceDesc(DDSURFACEDESC* desc) const {
  if (!desc || desc->dwSize != kSurfaceDescSize) return DDERR_INVALIDPARAMS;
  desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | (hasKey_ ? DDSD_CKSRCBLT : 0);
  desc->dwWidth = std::uint32_t(width_);
  desc->dwHeight = std::uint32_t(height_);
  desc->lPitch = Pitch();
  desc->dwBackBufferCount = backBuffer_ ? 1 : 0;
  // A description alone gives no access to the pixels; Lock fills this in after calling here.
  desc->lpSurface = nullptr;
  desc->ddckCKSrcBlt = hasKey_ ? key_ : DDCOLORKEY{};
  desc->ddpfPixelFormat = PixelFormatOf(layout_);
  desc->ddsCaps.dwCaps = caps_;
  return DD_OK;
}

// ---- Device contexts and locks

HRESULT DirectDrawSurface::GetDC(HDC* dc) {
  if (!dc) return DDERR_INVALIDPARAMS;
  *dc = nullptr;
  // A surface has at most one context at a time, and none while it is locked. The output is
  // already null by now, so a refused caller holds no stale handle.
  if (Lost()) return DDERR_SURFACELOST;
  if (dc_) return DDERR_DCALREADYCREATED;
  if (locked_) return DDERR_SURFACEBUSY;
  // The canvas is kept for later calls, while the context is made anew each time and dies in
  // ReleaseDC.
  if (!canvas_) canvas_ = std::make_unique<Canvas>(*this);
  dc_ = std::make_unique<DeviceContext>(static_cast<DrawTarget*>(canvas_.get()));
  // Touched here and again in ReleaseDC, because the caller may write pixels at any time in
  // between.
  Touch();
  *dc = dc_.get();
  return DD_OK;
}

HRESULT DirectDrawSurface::ReleaseDC(HDC dc) {
  if (!dc_) return DDERR_NODC;
  // Only the handle given out by GetDC ends the context; any other leaves it open.
  if (dc != dc_.get()) return DDERR_INVALIDPARAMS;
  dc_.reset();
  Touch();
  return DD_OK;
}

// Loss is reported ahead of a lock or open context, and both ahead of unfinished drawing, so a
// refusal for either does not use up a step of stillDrawing_.
HRESULT DirectDrawSurface::CheckUsable(std::uint32_t waitFlag, std::uint32_t flags) {
  if (Lost()) return DDERR_SURFACELOST;
  if (Busy()) return DDERR_SURFACEBUSY;
  if (stillDrawing_ > 0) {
    // Waiting lets the earlier work finish; otherwise the caller hears that it is not done yet.
    if (flags & waitFlag) {
      stillDrawing_ = 0;
    } else {
      // Each refused call counts as progress: with stillDrawing_ at 2, two calls without the wait
      // flag are refused and the third goes ahead.
      --stillDrawing_;
      return DDERR_WASSTILLDRAWING;
    }
  }
  return DD_OK;
}

HRESULT DirectDrawSurface::Lock(const RECT* rect, DDSURFACEDESC* desc, std::uint32_t flags, void* event) {
  if (!desc || desc->dwSize != kSurfaceDescSize || event) return DDERR_INVALIDPARAMS;
  RECT area = rect ? *rect : Whole(width_, height_);
  // Arguments are checked before CheckUsable, so a malformed call does not use up a step of
  // stillDrawing_. An empty rectangle inside the surface is accepted.
  if (!Inside(area, width_, height_)) return DDERR_INVALIDRECT;
  if (HRESULT usable = CheckUsable(DDLOCK_WAIT, flags); usable != DD_OK) return usable;
  // Runs before the pointer is stored because it resets lpSurface and dwFlags. It cannot fail
  // here, as the size was checked above.
  GetSurfaceDesc(desc);
  // The pointer is to the area's corner, not the surface's: at left 10, top 3 in Rgb565 with a
  // pitch of 208, it lies 3 x 208 + 20 = 644 bytes in. Rows still advance by the full pitch.
  lockedAt_ = Bits() + std::ptrdiff_t(area.top) * Pitch() + std::ptrdiff_t(area.left) * BytesPerPixel(layout_);
  desc->lpSurface = lockedAt_;
  desc->dwFlags |= DDSD_LPSURFACE;
  locked_ = true;
  Touch();
  return DD_OK;
}

HRESULT DirectDrawSurface::Unlock(void* address) {
  if (!locked_) return DDERR_NOTLOCKED;
  // Null ends the lock whatever area it covered; any other address has to be the exact one Lock
  // returned.
  if (address && address != lockedAt_) return DDERR_INVALIDPARAMS;
  locked_ = false;
  lockedAt_ = nullptr;
  Touch();
  return DD_OK;
}

HRESULT DirectDrawSurface::Restore() {
  // A surface that is not lost keeps its contents; the fill below is for lost ones.
  if (!Lost()) return DD_OK;
  const Display& display = *owner_->display_;
  // The layout has to match the display's current one even for a surface with its own memory.
  if (!display.RestoreAllowed() || layout_ != display.Layout()) return DDERR_WRONGMODE;
  // A primary addresses the display's buffer with its own size and pitch, so after a change of
  // mode a mismatch would put rows in the wrong place or outside the buffer.
  if (primary_ && (width_ != display.Width() || height_ != display.Height() || pitch_ != display.Pitch()))
    return DDERR_WRONGMODE;
  lostByTest_ = false;
  // Catching up with the display's generation ends the loss until LoseSurfaces raises it again.
  generation_ = display.Generation();
  // For a primary memory_ is empty, so this leaves the display's pixels as they are.
  std::fill(memory_.begin(), memory_.end(), kRestoredByte);
  Touch();
  // The back buffer comes back with its primary. If it fails, its error is returned although the
  // primary is already restored.
  if (primary_ && backBuffer_) return backBuffer_->Restore();
  return DD_OK;
}

// ---- Blits

HRESULT DirectDrawSurface::Fill(const RECT& rect, std::uint32_t value) {
  // Expects a rectangle already cut to the surface; ColourFill passes the result of Place. The
  // value is a stored pixel value, not a COLORREF.
  std::uint8_t* at = Bits() + std::ptrdiff_t(rect.top) * Pitch() + std::ptrdiff_t(rect.left) * BytesPerPixel(layout_);
  FillRect(PixelSpan{at, Pitch()}, rect.right - rect.left, rect.bottom - rect.top, layout_, value);
  Touch();
  return DD_OK;
}

const OpaqueRuns& DirectDrawSurface::RunsFor(std::uint32_t low, std::uint32_t high) {
  if (!runs_) runs_ = std::make_unique<OpaqueRuns>();
  // The runs depend on both the pixels and the key range, so a change of either calls for a
  // rebuild.
  if (!runs_->valid || runs_->version != version_ || runs_->low != low || runs_->high != high) {
    BuildRuns(*runs_, ConstPixelSpan{Bits(), Pitch()}, width_, height_, layout_, low, high);
    runs_->version = version_;
    // Pictures are cut from the runs, so they go stale together with them.
    if (pictures_) pictures_->Clear();
  }
  return *runs_;
}

// The runs of a source rectangle (whose coordinates fit 16 bits) as cut from the current runs_.
const PictureRuns& DirectDrawSurface::PictureFor(const RECT& from) {
  // Needs runs_ to be current, so RunsFor has to be called first.
  if (!pictures_) pictures_ = std::make_unique<PictureCache>();
  PictureCache& cache = *pictures_;
  // Each coordinate gets 16 bits of its own, so different rectangles have different keys. None is
  // negative, since the rectangle lies inside the surface; a negative one would spread its sign
  // into the other fields.
  std::uint64_t key = std::uint64_t(from.left) | std::uint64_t(from.top) << 16 | std::uint64_t(from.right) << 32 |
                      std::uint64_t(from.bottom) << 48;
  std::size_t slot = cache.Slot(key);
  if (cache.keys[slot] == key) return cache.pictures[slot];
  // At 2048 pictures the table is emptied. The slot is then looked up again, because the old one
  // may lie further along a probe chain that no longer exists, where a later lookup would stop
  // short of it.
  if (cache.count >= PictureCache::kMaxPictures) {
    cache.Clear();
    slot = cache.Slot(key);
  }
  cache.keys[slot] = key;
  ++cache.count;
  BuildPictureRuns(cache.pictures[slot], *runs_, from.left, from.top, from.right - from.left, from.bottom - from.top,
                   BytesPerPixel(layout_));
  return cache.pictures[slot];
}

// The keyed copy of source rectangle from (inside this surface) to target: through the rectangle's
// own runs, cut once, when it can be cached; else through the surface's runs, cut as it goes. The
// usual case, runs and rectangle both known, costs a few compares before the copy.
void DirectDrawSurface::KeyedCopy(PixelSpan target, ConstPixelSpan pixels, const RECT& from) {
  // Runs on the source surface: key, runs and pictures are its own, while target belongs to the
  // destination.
  const std::uint32_t low = key_.dwColorSpaceLowValue, high = key_.dwColorSpaceHighValue;
  // Cached pictures may be used only when this holds; after a change of pixels or key they still
  // describe the old runs.
  const bool runsCurrent =
      runs_ && runs_->valid && runs_->version == version_ && runs_->low == low && runs_->high == high;
  // Larger coordinates would not fit the 16-bit fields of a picture key.
  if (from.right <= 0xFFFF && from.bottom <= 0xFFFF) {
    if (runsCurrent && pictures_) {
      std::uint64_t key = std::uint64_t(from.left) | std::uint64_t(from.top) << 16 | std::uint64_t(from.right) << 32 |
                          std::uint64_t(from.bottom) << 48;
      std::size_t slot = pictures_->Slot(key);
      if (pictures_->keys[slot] == key) {
        CopyPicture(target, pixels, pictures_->pictures[slot]);
        return;
      }
    }
    // The order matters: this rebuilds stale runs and drops their pictures, and PictureFor then
    // cuts from the fresh runs.
    RunsFor(low, high);
    CopyPicture(target, pixels, PictureFor(from));
    return;
  }
  // The runs cover the whole surface, so the rectangle's position is passed along, while pixels
  // already points at its corner.
  const OpaqueRuns& runs = RunsFor(low, high);
  CopyRuns(target, pixels, runs, from.left, from.top, from.right - from.left, from.bottom - from.top,
           BytesPerPixel(layout_));
}

HRESULT DirectDrawSurface::Place(const RECT* dest, RECT& to, RECT& cut) const {
  to = dest ? *dest : Whole(width_, height_);
  // Checked before any clipping, so an oversized rectangle is refused even if little of it would
  // show.
  if (!NonEmpty(to) || !SaneSize(to)) return DDERR_INVALIDRECT;
  RECT visible = Whole(width_, height_);
  RECT clip;
  // A clipper that yields no rectangle leaves the whole surface visible. Intersecting with the
  // surface keeps a clip rectangle that reaches beyond it from exposing memory outside.
  if (clipper_ && clipper_->ClipRect(&clip)) visible = Intersect(visible, clip);
  // Without a clipper, a rectangle that sticks out is an error rather than being cut.
  if (!clipper_ && !Inside(to, width_, height_)) return DDERR_INVALIDRECT;
  // The cut may be empty and the result is still DD_OK, so callers test it. On a 640 x 480 surface
  // whose clipper gives no rectangle, (-20, 10)-(80, 60) is cut to (0, 10)-(80, 60).
  cut = Intersect(to, visible);
  return DD_OK;
}

HRESULT DirectDrawSurface::ColourFill(const RECT* dest, std::uint32_t flags, const DDBLTFX* fx) {
  if (!fx) return DDERR_INVALIDPARAMS;
  if (HRESULT usable = CheckUsable(DDBLT_WAIT, flags); usable != DD_OK) return usable;
  RECT to, cut;
  if (HRESULT placed = Place(dest, to, cut); placed != DD_OK) return placed;
  // A fill that is clipped away entirely succeeds without drawing.
  if (NonEmpty(cut)) Fill(cut, fx->dwFillColor);
  return DD_OK;
}

void DirectDrawSurface::StretchFrom(const DirectDrawSurface& source, const RECT& from, const RECT& to, const RECT& cut,
                                    bool keyed) {
  const int bytes = BytesPerPixel(layout_);
  const int sourceWidth = from.right - from.left, sourceHeight = from.bottom - from.top;
  ConstPixelSpan pixels{source.Bits() + std::ptrdiff_t(from.top) * source.Pitch() + std::ptrdiff_t(from.left) * bytes,
                        source.Pitch()};
  // A copy within one surface reads from a snapshot, so that no pixel is read after being written.
  std::vector<std::uint8_t> snapshot;
  if (&source == this) {
    // Rows are packed without padding, so the snapshot has its own pitch, and pixels is pointed at
    // it for the rest of the copy.
    snapshot.resize(std::size_t(sourceWidth) * std::size_t(bytes) * std::size_t(sourceHeight));
    std::ptrdiff_t snapshotPitch = std::ptrdiff_t(sourceWidth) * bytes;
    CopyRect(PixelSpan{snapshot.data(), snapshotPitch}, pixels, sourceWidth, sourceHeight, bytes);
    pixels = ConstPixelSpan{snapshot.data(), snapshotPitch};
  }
  // The job keeps the full destination size and gives the visible part relative to it, so clipping
  // does not change the scale. For a destination from column -20 to 80 cut at 0, columns 20 to 100
  // of 100 are drawn.
  StretchJob job{to.right - to.left,
                 to.bottom - to.top,
                 sourceWidth,
                 sourceHeight,
                 cut.left - to.left,
                 cut.right - to.left,
                 cut.top - to.top,
                 cut.bottom - to.top,
                 keyed,
                 source.key_.dwColorSpaceLowValue,
                 source.key_.dwColorSpaceHighValue};
  // Points at the corner of the cut, not of the full destination, which may lie outside the
  // surface.
  PixelSpan target{Bits() + std::ptrdiff_t(cut.top) * Pitch() + std::ptrdiff_t(cut.left) * bytes, Pitch()};
  if (owner_->display_->ReferenceCopies()) {
    StretchRectReference(target, pixels, job, layout_);
  } else if (!keyed && job.destWidth == sourceWidth && job.destHeight == sourceHeight) {
    // At equal sizes each destination pixel has one source pixel at the same offset, so skipping
    // the clipped rows and columns is enough: 20 clipped columns at 16 bits move the start by 40
    // bytes.
    ConstPixelSpan shifted{
        pixels.at + std::ptrdiff_t(job.firstRow) * pixels.pitch + std::ptrdiff_t(job.firstColumn) * bytes,
        pixels.pitch};
    CopyRect(target, shifted, cut.right - cut.left, cut.bottom - cut.top, bytes);
  } else {
    StretchRect(target, pixels, job, layout_);
  }
  Touch();
}

HRESULT DirectDrawSurface::Blt(const RECT* dest, DirectDrawSurface* source, const RECT* srcRect, std::uint32_t flags,
                               const DDBLTFX* fx) {
  // A fill takes its colour from fx and ignores source, which may then be null.
  if (flags & DDBLT_COLORFILL) return ColourFill(dest, flags, fx);
  if (!source) return DDERR_INVALIDPARAMS;
  if (source->Lost() || Lost()) return DDERR_SURFACELOST;
  // A copy within one surface is left to CheckUsable, which tests this surface.
  if (source != this && source->Busy()) return DDERR_SURFACEBUSY;
  if (HRESULT usable = CheckUsable(DDBLT_WAIT, flags); usable != DD_OK) return usable;
  // Pixels are copied as stored values, so both layouts have to be the same; no conversion takes
  // place.
  if (source->layout_ != layout_) return DDERR_INVALIDPIXELFORMAT;
  const bool keyed = flags & DDBLT_KEYSRC;
  if (keyed && !source->hasKey_) return DDERR_NOCOLORKEY;
  RECT to, cut;
  if (HRESULT placed = Place(dest, to, cut); placed != DD_OK) return placed;
  RECT from = srcRect ? *srcRect : Whole(source->width_, source->height_);
  if (!NonEmpty(from) || !Inside(from, source->width_, source->height_)) return DDERR_INVALIDRECT;
  // With nothing visible the call succeeds, and the contents count as unchanged.
  if (NonEmpty(cut)) StretchFrom(*source, from, to, cut, keyed);
  return DD_OK;
}

// An unscaled copy within this surface: through a snapshot and the general keyed copy, so that no
// pixel is read after being written. Kept apart from BltFast, whose usual path stays small.
void DirectDrawSurface::CopyWithin(PixelSpan target, ConstPixelSpan pixels, int width, int height, bool keyed) {
  const int bytes = BytesPerPixel(layout_);
  std::vector<std::uint8_t> snapshot(std::size_t(width) * std::size_t(bytes) * std::size_t(height));
  std::ptrdiff_t snapshotPitch = std::ptrdiff_t(width) * bytes;
  // Copying directly would go wrong on overlap: moving a picture down one row would read rows it
  // had just overwritten.
  CopyRect(PixelSpan{snapshot.data(), snapshotPitch}, pixels, width, height, bytes);
  // Equal sizes and a full range make this an unscaled, unclipped copy. The key is this surface's
  // own, since it is also the source.
  StretchJob job{
      width, height, width, height, 0, width, 0, height, keyed, key_.dwColorSpaceLowValue, key_.dwColorSpaceHighValue};
  StretchRect(target, ConstPixelSpan{snapshot.data(), snapshotPitch}, job, layout_);
}

HRESULT DirectDrawSurface::BltFast(int x, int y, DirectDrawSurface* source, const RECT* srcRect, std::uint32_t flags) {
  // The usual call, a keyed copy of a picture from another surface that both hold, in a few
  // compares; anything else, and every refusal, takes the full path below.
  if (source && source != this && srcRect && (flags & ~DDBLTFAST_WAIT) == DDBLTFAST_SRCCOLORKEY && !clipper_ &&
      source->hasKey_ && source->layout_ == layout_ && stillDrawing_ == 0 && !Busy() && !source->Busy() && !Lost() &&
      !source->Lost() && !owner_->display_->ReferenceCopies()) {
    // The outer test requires stillDrawing_ to be 0, so this shortcut cannot skip the count kept
    // by CheckUsable.
    const RECT from = *srcRect;
    const std::int64_t width = std::int64_t(from.right) - from.left, height = std::int64_t(from.bottom) - from.top;
    // A failed test is not an error yet: it falls through to the full path, which finds the reason
    // and returns it.
    if (width > 0 && height > 0 && from.left >= 0 && from.top >= 0 && from.right <= source->width_ &&
        from.bottom <= source->height_ && x >= 0 && y >= 0 && x + width <= width_ && y + height <= height_) {
      const int bytes = BytesPerPixel(layout_);
      PixelSpan target{Bits() + std::ptrdiff_t(y) * pitch_ + std::ptrdiff_t(x) * bytes, pitch_};
      ConstPixelSpan pixels{
          source->Bits() + std::ptrdiff_t(from.top) * source->pitch_ + std::ptrdiff_t(from.left) * bytes,
          source->pitch_};
      // Called on the source, because the key and the cached runs belong to it; only this surface
      // is touched afterwards.
      source->KeyedCopy(target, pixels, from);
      Touch();
      return DD_OK;
    }
  }
  if (!source) return DDERR_INVALIDPARAMS;
  if (flags & DDBLTFAST_DESTCOLORKEY) return DDERR_UNSUPPORTED;
  // BltFast does not clip, so a surface with a clipper refuses it outright, even where the copy
  // would fit.
  if (clipper_) return DDERR_BLTFASTCANTCLIP;
  if (source->Lost() || Lost()) return DDERR_SURFACELOST;
  if (source != this && source->Busy()) return DDERR_SURFACEBUSY;
  if (HRESULT usable = CheckUsable(DDBLTFAST_WAIT, flags); usable != DD_OK) return usable;
  if (source->layout_ != layout_) return DDERR_INVALIDPIXELFORMAT;
  const bool keyed = flags & DDBLTFAST_SRCCOLORKEY;
  if (keyed && !source->hasKey_) return DDERR_NOCOLORKEY;

  RECT from = srcRect ? *srcRect : Whole(source->width_, source->height_);
  if (!NonEmpty(from) || !Inside(from, source->width_, source->height_)) return DDERR_INVALIDRECT;
  const int width = from.right - from.left, height = from.bottom - from.top;
  // The sums are 64-bit, so a large x or y cannot wrap round into range.
  if (x < 0 || y < 0 || std::int64_t(x) + width > width_ || std::int64_t(y) + height > height_)
    return DDERR_INVALIDRECT;

  const int bytes = BytesPerPixel(layout_);
  PixelSpan target{Bits() + std::ptrdiff_t(y) * Pitch() + std::ptrdiff_t(x) * bytes, Pitch()};
  ConstPixelSpan pixels{source->Bits() + std::ptrdiff_t(from.top) * source->Pitch() + std::ptrdiff_t(from.left) * bytes,
                        source->Pitch()};
  if (keyed && source != this && owner_->display_->ReferenceCopies()) {
    StretchJob job{width,
                   height,
                   width,
                   height,
                   0,
                   width,
                   0,
                   height,
                   true,
                   source->key_.dwColorSpaceLowValue,
                   source->key_.dwColorSpaceHighValue};
    StretchRectReference(target, pixels, job, layout_);
  } else if (source == this) {
    // Tested before the keyed and plain copies because those read straight from the source, which
    // here is also being written.
    CopyWithin(target, pixels, width, height, keyed);
  } else if (keyed) {
    source->KeyedCopy(target, pixels, from);
  } else {
    CopyRect(target, pixels, width, height, bytes);
  }
  Touch();
  return DD_OK;
}

}  // namespace platform
