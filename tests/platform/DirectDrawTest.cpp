// The DirectDraw-like object model: set-up, surfaces, formats, locks, device contexts, palettes, loss.
#include "tests/platform/SurfaceFixture.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Drives the DirectDraw-like objects from set-up to release and checks both the result codes and
// what is left in pixels, palettes and the display's mode. The calls depend on order: a Display
// comes first, then DirectDrawCreate, then a cooperative level, and after that modes and surfaces.
// Tests that need the whole screen build these by hand with a memory window and level 0x13, while
// the others take a ready object at the normal level from SurfaceFixture. PrimaryDesc supplies the
// description of the visible surface, with or without one back buffer. Surfaces share the
// display's state, so a mode change, a loss or a palette shows up through several objects.
DDSURFACEDESC PrimaryDesc(bool withBackBuffer) {
  DDSURFACEDESC desc;
  desc.dwSize = kSurfaceDescSize;
  // The count field is paired with its flag, so a plain primary leaves DDSD_BACKBUFFERCOUNT out
  // and carries a count of 0.
  desc.dwFlags = DDSD_CAPS | (withBackBuffer ? DDSD_BACKBUFFERCOUNT : 0);
  desc.dwBackBufferCount = withBackBuffer ? 1 : 0;
  desc.ddsCaps.dwCaps =
      DDSCAPS_PRIMARYSURFACE | (withBackBuffer ? DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_SYSTEMMEMORY : 0);
  return desc;
}

struct WindowDeleter {
  void operator()(Window* w) const { DestroyWindow(w); }
};

TEST(DirectDrawSetup, NeedsADisplayAndACooperativeLevel) {
  // A non-null start value makes the null check below meaningful: a failed create must overwrite
  // the pointer, not leave it as it was.
  DirectDraw* dd = reinterpret_cast<DirectDraw*>(1);
  EXPECT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DDERR_NODIRECTDRAWHW);
  EXPECT_EQ(dd, nullptr);
  Display display(640, 480, PixelLayout::Rgb32);
  EXPECT_EQ(DirectDrawCreate(&display, nullptr, nullptr), DDERR_INVALIDPARAMS);
  ASSERT_EQ(DirectDrawCreate(&display, &dd, nullptr), DD_OK);
  DDSURFACEDESC desc = PrimaryDesc(false);
  DirectDrawSurface* surface = nullptr;
  // The description is valid, so the missing cooperative level is the sole reason for this
  // refusal. The release below then returns 0, which shows that the failed call kept no reference.
  EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DDERR_NOCOOPERATIVELEVELSET);
  EXPECT_EQ(dd->Release(), 0u);
}

TEST(DirectDrawSetup, FullScreenTakesTheDisplayAndGivesItBackOnRelease) {
  std::unique_ptr<Window, WindowDeleter> window(CreateMemoryWindow(640, 480));
  Display display(1024, 768, PixelLayout::Rgb32);
  // Two objects on one display show that exclusive use belongs to the display, not to the object
  // that asks for it.
  DirectDraw *first = nullptr, *second = nullptr;
  ASSERT_EQ(DirectDrawCreate(&display, &first, nullptr), DD_OK);
  ASSERT_EQ(DirectDrawCreate(&display, &second, nullptr), DD_OK);

  // A mode change needs the exclusive level first. The three refused levels after it cover a
  // missing window, full screen without exclusive, and normal combined with exclusive.
  EXPECT_EQ(first->SetDisplayMode(640, 480, 16), DDERR_NOEXCLUSIVEMODE);
  EXPECT_EQ(first->SetCooperativeLevel(nullptr, 0x13), DDERR_NOHWND);
  EXPECT_EQ(first->SetCooperativeLevel(window.get(), DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
  EXPECT_EQ(first->SetCooperativeLevel(window.get(), DDSCL_NORMAL | DDSCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
  ASSERT_EQ(first->SetCooperativeLevel(window.get(), 0x13), DD_OK);
  EXPECT_EQ(second->SetCooperativeLevel(window.get(), 0x13), DDERR_EXCLUSIVEMODEALREADYSET);
  // The normal level needs no window and can be had while another object owns the display.
  EXPECT_EQ(second->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);

  // Depth and size are checked separately: 12 bits fails at a size that works with 16, and 320 x
  // 200 fails at a depth that works with 800 x 600.
  EXPECT_EQ(first->SetDisplayMode(640, 480, 12), DDERR_INVALIDMODE);
  EXPECT_EQ(first->SetDisplayMode(320, 200, 16), DDERR_INVALIDMODE);
  ASSERT_EQ(first->SetDisplayMode(800, 600, 16), DD_OK);
  EXPECT_EQ(display.Width(), 800);
  EXPECT_EQ(display.Layout(), PixelLayout::Rgb565);

  DDSURFACEDESC desc = PrimaryDesc(true);
  DirectDrawSurface* primary = nullptr;
  EXPECT_EQ(second->CreateSurface(&desc, &primary, nullptr), DDERR_NOEXCLUSIVEMODE)
      << "a flipping chain needs the display";
  ASSERT_EQ(first->CreateSurface(&desc, &primary, nullptr), DD_OK);
  // Nothing reads primary after this refused call, so the test does not depend on what a failure
  // leaves in the pointer.
  EXPECT_EQ(first->CreateSurface(&desc, &primary, nullptr), DDERR_PRIMARYSURFACEALREADYEXISTS);

  // The count reaches 0 although the primary was not released, so a surface does not keep its
  // DirectDraw object alive. This release also has to undo the change to 800 x 600 at 16 bits.
  EXPECT_EQ(first->Release(), 0u);
  EXPECT_EQ(display.Width(), 1024) << "the desktop's mode is back";
  EXPECT_EQ(display.Layout(), PixelLayout::Rgb32);
  EXPECT_EQ(second->SetCooperativeLevel(window.get(), 0x13), DD_OK) << "the display is free again";
  second->Release();
}

TEST(DirectDrawSetup, AFlippingChainHasOneBackBufferOfTheScreensSize) {
  std::unique_ptr<Window, WindowDeleter> window(CreateMemoryWindow(640, 480));
  Display display(640, 480, PixelLayout::Rgb32);
  DirectDraw* dd = nullptr;
  ASSERT_EQ(DirectDrawCreate(&display, &dd, nullptr), DD_OK);
  ASSERT_EQ(dd->SetCooperativeLevel(window.get(), 0x13), DD_OK);
  ASSERT_EQ(dd->SetDisplayMode(640, 480, 8), DD_OK);
  DDSURFACEDESC desc = PrimaryDesc(true);
  // Two back buffers are refused as unsupported, not as a bad parameter. The same description
  // passes once the count is 1.
  desc.dwBackBufferCount = 2;
  DirectDrawSurface *primary = nullptr, *back = nullptr;
  EXPECT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DDERR_UNSUPPORTED);
  desc.dwBackBufferCount = 1;
  ASSERT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
  // The caps select which attached surface is returned. Asking for an off-screen plain one further
  // down finds nothing in the chain.
  DDSCAPS caps{DDSCAPS_BACKBUFFER};
  ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
  EXPECT_EQ(back->Width(), 640);
  EXPECT_EQ(back->Height(), 480);
  // The chain follows the mode set just before, 8 bits, and not the Rgb32 layout the display was
  // built with.
  EXPECT_EQ(back->Layout(), PixelLayout::Palette8);
  DDSCAPS other{DDSCAPS_OFFSCREENPLAIN};
  DirectDrawSurface* none = nullptr;
  EXPECT_EQ(primary->GetAttachedSurface(&other, &none), DDERR_NOTFOUND);
  // The back buffer outlives the primary while a reference to it is held.
  EXPECT_EQ(primary->Release(), 0u);
  EXPECT_EQ(back->Width(), 640);
  // GetAttachedSurface hands out a counted reference, so the caller must release it. It is the
  // last one here because the primary is already gone.
  EXPECT_EQ(back->Release(), 0u);
  dd->Release();
}

// Starts from a description with one fault and repairs each fault before adding the next, so a
// refusal can be traced to a single field. Keep that order when adding a case.
TEST(DirectDrawSetup, SurfaceDescriptionsAreChecked) {
  SurfaceFixture f;
  DirectDrawSurface* surface = nullptr;
  DDSURFACEDESC desc;
  desc.dwSize = 100;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  desc.dwWidth = desc.dwHeight = 8;
  EXPECT_EQ(f.dd->CreateSurface(&desc, &surface, nullptr), DDERR_INVALIDPARAMS) << "dwSize";
  desc.dwSize = kSurfaceDescSize;
  EXPECT_EQ(f.dd->CreateSurface(&desc, &surface, &desc), DDERR_INVALIDPARAMS) << "outer";
  // dwHeight still holds 8, but without DDSD_HEIGHT the field does not count as given.
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH;
  EXPECT_EQ(f.dd->CreateSurface(&desc, &surface, nullptr), DDERR_INVALIDPARAMS) << "no height";
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = 0;
  EXPECT_EQ(f.dd->CreateSurface(&desc, &surface, nullptr), DDERR_INVALIDPARAMS) << "zero width";
  desc.dwWidth = 8;
  desc.ddsCaps.dwCaps = 0;
  EXPECT_EQ(f.dd->CreateSurface(&desc, &surface, nullptr), DDERR_INVALIDPARAMS) << "no kind";
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  desc.dwFlags |= DDSD_PIXELFORMAT;
  desc.ddpfPixelFormat = PixelFormatOf(PixelLayout::Rgb565);
  // The other masks stay those of Rgb565, whose red is 0xF800. One wrong mask is enough to match
  // no layout.
  desc.ddpfPixelFormat.dwRBitMask = 0x0F00;
  EXPECT_EQ(f.dd->CreateSurface(&desc, &surface, nullptr), DDERR_INVALIDPIXELFORMAT);
  // The bad format stays in the structure. With its flag cleared it is ignored, and the surface
  // takes the desktop's layout instead.
  desc.dwFlags &= ~DDSD_PIXELFORMAT;
  ASSERT_EQ(f.dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
  EXPECT_EQ(surface->Layout(), PixelLayout::Rgb565) << "the display's layout";
  EXPECT_EQ(surface->PixelValue(7, 7), 0u) << "new memory is black";
}

TEST(SurfaceFormat, ReportsItsPixelFormatAndDescription) {
  SurfaceFixture f;
  // Matched to kAllLayouts by index, with 0 for the palette layout, which has no channel masks. A
  // layout added there needs its red mask here at the same position.
  const std::uint32_t redMasks[] = {0, 0xF800, 0x7C00, 0x001F, 0xFF0000, 0x0000FF, 0xFF0000};
  for (std::size_t i = 0; i < kAllLayouts.size(); ++i) {
    PixelLayout layout = kAllLayouts[i];
    DirectDrawSurface* s = f.Offscreen(7, 3, layout);
    DDPIXELFORMAT format;
    // The caller must fill in dwSize before the call; as constructed, the structure is refused.
    EXPECT_EQ(s->GetPixelFormat(&format), DDERR_INVALIDPARAMS) << "dwSize must be 32";
    format.dwSize = 32;
    ASSERT_EQ(s->GetPixelFormat(&format), DD_OK);
    EXPECT_EQ(format.dwRGBBitCount, std::uint32_t(BitsPerPixel(layout))) << LayoutName(layout);
    EXPECT_EQ(format.dwRBitMask, redMasks[i]) << LayoutName(layout);
    EXPECT_EQ(bool(format.dwFlags & DDPF_PALETTEINDEXED8), layout == PixelLayout::Palette8);

    DDSURFACEDESC desc;
    desc.dwSize = kSurfaceDescSize;
    desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
    ASSERT_EQ(s->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 7u);
    EXPECT_EQ(desc.dwHeight, 3u);
    // A row may be padded, so the width gives only a lower bound: 7 pixels of 3 bytes need at
    // least 21. Code that walks rows must step by lPitch.
    EXPECT_GE(desc.lPitch, 7 * BytesPerPixel(layout));
    // The caps come back exactly as requested, with no flag added to say where the memory lies.
    EXPECT_EQ(desc.ddsCaps.dwCaps, DDSCAPS_OFFSCREENPLAIN);
    desc.dwSize = 0;
    EXPECT_EQ(s->GetSurfaceDesc(&desc), DDERR_INVALIDPARAMS);
  }
}

TEST(SurfaceLock, GivesThePixelsAndKeepsTheSurfaceBusyUntilUnlocked) {
  SurfaceFixture f;
  DirectDrawSurface* s = f.Offscreen(10, 6, PixelLayout::Rgb24);
  DirectDrawSurface* other = f.Offscreen(10, 6, PixelLayout::Rgb24);
  DDSURFACEDESC whole, part;
  whole.dwSize = part.dwSize = kSurfaceDescSize;
  ASSERT_EQ(s->Lock(nullptr, &whole, 0, nullptr), DD_OK);
  EXPECT_TRUE(whole.dwFlags & DDSD_LPSURFACE);
  // The pointer is kept beyond the unlock for an address comparison further down, which expects a
  // later lock to give the same memory.
  auto* base = static_cast<std::uint8_t*>(whole.lpSurface);
  // Row 2 starts at 2 * lPitch, pixel 3 lies 9 bytes further on, and red is the third byte because
  // blue is stored first. Read back as a value, that byte becomes 0xAB0000.
  base[2 * whole.lPitch + 3 * 3 + 2] = 0xAB;  // red of pixel (3, 2)

  // A second lock is refused even with no flags, and so is a device context or a blit in either
  // direction. A caller has to unlock before using the surface in another way.
  EXPECT_EQ(s->Lock(nullptr, &part, 0, nullptr), DDERR_SURFACEBUSY);
  HDC dc = nullptr;
  EXPECT_EQ(s->GetDC(&dc), DDERR_SURFACEBUSY);
  EXPECT_EQ(s->BltFast(0, 0, other, nullptr, 0), DDERR_SURFACEBUSY);
  EXPECT_EQ(other->BltFast(0, 0, s, nullptr, 0), DDERR_SURFACEBUSY) << "busy as a source too";
  EXPECT_EQ(other->Blt(nullptr, s, nullptr, 0, nullptr), DDERR_SURFACEBUSY);
  // A pointer that did not come from the lock is refused and leaves the lock in place, which is
  // why the next Unlock still succeeds.
  EXPECT_EQ(s->Unlock(reinterpret_cast<void*>(8)), DDERR_INVALIDPARAMS);
  EXPECT_EQ(s->Unlock(whole.lpSurface), DD_OK);
  EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);
  EXPECT_EQ(s->PixelValue(3, 2), 0xAB0000u);

  // Left and top choose the first pixel: 2 rows down and 3 pixels of 3 bytes across gives base + 2
  // * lPitch + 9. The pitch remains that of the whole surface.
  RECT rect{3, 2, 5, 4};
  ASSERT_EQ(s->Lock(&rect, &part, 0, nullptr), DD_OK);
  EXPECT_EQ(static_cast<std::uint8_t*>(part.lpSurface), base + 2 * whole.lPitch + 9) << "the rectangle's first pixel";
  EXPECT_EQ(part.lPitch, whole.lPitch);
  ASSERT_EQ(s->Unlock(nullptr), DD_OK);
  RECT corner{0, 0, 0, 0};
  EXPECT_EQ(s->Lock(&corner, &part, 0, nullptr), DD_OK) << "an empty rectangle inside is allowed";
  s->Unlock(nullptr);
  // On a 10 x 6 surface these fail in turn for a right edge of 11, a left edge of -1, a left edge
  // beyond the right one, and a bottom edge of 7.
  for (RECT bad : {RECT{0, 0, 11, 6}, RECT{-1, 0, 2, 2}, RECT{4, 0, 3, 2}, RECT{0, 0, 10, 7}})
    EXPECT_EQ(s->Lock(&bad, &part, 0, nullptr), DDERR_INVALIDRECT);
  part.dwSize = 32;
  EXPECT_EQ(s->Lock(nullptr, &part, 0, nullptr), DDERR_INVALIDPARAMS);
}

TEST(SurfaceLock, StillDrawingIsReportedUnlessTheCallerWaits) {
  SurfaceFixture f;
  DirectDrawSurface* s = f.Offscreen(4, 4, PixelLayout::Rgb32);
  DirectDrawSurface* source = f.Offscreen(4, 4, PixelLayout::Rgb32);
  DDSURFACEDESC desc;
  desc.dwSize = kSurfaceDescSize;
  // The count is used up by refused calls of different kinds: the Lock takes the first, the
  // BltFast the second, and the third call goes through.
  s->SimulateStillDrawing(2);
  EXPECT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DDERR_WASSTILLDRAWING);
  EXPECT_EQ(s->BltFast(0, 0, source, nullptr, 0), DDERR_WASSTILLDRAWING);
  EXPECT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DD_OK) << "done after the given number of calls";
  s->Unlock(nullptr);
  // With the wait flag a single call outlasts all 5 refusals. The count is set again before each
  // of the three kinds of call, since the one before has used it up.
  s->SimulateStillDrawing(5);
  EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  s->Unlock(nullptr);
  s->SimulateStillDrawing(5);
  EXPECT_EQ(s->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  s->SimulateStillDrawing(5);
  EXPECT_EQ(s->BltFast(0, 0, source, nullptr, DDBLTFAST_WAIT), DD_OK);
}

TEST(SurfaceDC, SetPixelStoresEachLayoutsValueAndReturnsTheColourStored) {
  SurfaceFixture f;
  const COLORREF colour = RGB(200, 100, 50);
  for (PixelLayout layout : kAllLayouts) {
    // A palette surface stores an index that depends on its palette, so EncodeColour cannot
    // predict it. The next test covers that layout.
    if (layout == PixelLayout::Palette8) continue;
    DirectDrawSurface* s = f.Offscreen(3, 3, layout);
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), BitsPerPixel(layout));
    COLORREF stored = SetPixel(dc, 1, 2, colour);
    // The colour returned is the one the layout can hold, not the one asked for. In Rgb565, (200,
    // 100, 50) keeps 25, 25 and 6 of its channels and is stored as 0xCB26.
    EXPECT_EQ(stored, DecodeColour(layout, EncodeColour(layout, colour))) << LayoutName(layout);
    EXPECT_EQ(GetPixel(dc, 1, 2), stored);
    // Columns run from 0 to 2, so x = 3 is the first one outside.
    EXPECT_EQ(SetPixel(dc, 3, 0, colour), CLR_INVALID);
    HDC second = nullptr;
    EXPECT_EQ(s->GetDC(&second), DDERR_DCALREADYCREATED);
    DDSURFACEDESC desc;
    desc.dwSize = kSurfaceDescSize;
    EXPECT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DDERR_SURFACEBUSY);
    // A handle that is not this surface's context is refused without closing the open one, so the
    // proper release below still works.
    EXPECT_EQ(s->ReleaseDC(reinterpret_cast<HDC>(&desc)), DDERR_INVALIDPARAMS);
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
    EXPECT_EQ(s->ReleaseDC(dc), DDERR_NODC);
    EXPECT_EQ(s->PixelValue(1, 2), EncodeColour(layout, colour)) << LayoutName(layout);
  }
}

TEST(SurfaceDC, OnEightBitsTheNearestPaletteColourIsStored) {
  SurfaceFixture f(PixelLayout::Palette8);
  DirectDrawSurface* s = f.Offscreen(2, 1, PixelLayout::Palette8);
  HDC dc = nullptr;
  // Without a palette of its own the surface takes the display's: the 3-3-2 cube at first.
  ASSERT_EQ(s->GetDC(&dc), DD_OK);
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(0, 250, 5)), RGB(0, 255, 0));
  s->ReleaseDC(dc);
  // 0x1C is 000 111 00 in binary: no red, full green, no blue.
  EXPECT_EQ(s->PixelValue(0, 0), 0x1Cu);

  // All entries other than 7 and 9 stay black, which leaves three distinct colours to choose from
  // and makes the expected matches easy to work out.
  std::array<PALETTEENTRY, 256> entries{};
  entries[7] = {10, 20, 30, 0};
  entries[9] = {250, 0, 0, 0};
  DirectDrawPalette* palette = nullptr;
  ASSERT_EQ(f.dd->CreatePalette(DDPCAPS_8BIT, entries.data(), &palette, nullptr), DD_OK);
  ASSERT_EQ(s->SetPalette(palette), DD_OK);
  ASSERT_EQ(s->GetDC(&dc), DD_OK);
  // Entry 9 differs by 5, 10 and 10 and is by far the closest. The next colour is 2, 0 and 2 away
  // from entry 7, nearer than black.
  EXPECT_EQ(SetPixel(dc, 1, 0, RGB(255, 10, 10)), RGB(250, 0, 0));
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(12, 20, 28)), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(250, 0, 0));
  s->ReleaseDC(dc);
  EXPECT_EQ(s->PixelValue(1, 0), 9u);
  EXPECT_EQ(s->PixelValue(0, 0), 7u);
  // Changed entries take effect at once.
  PALETTEENTRY green{0, 250, 0, 0};
  ASSERT_EQ(palette->SetEntries(0, 9, 1, &green), DD_OK);
  ASSERT_EQ(s->GetDC(&dc), DD_OK);
  // Entry 9 is now green and wins without a second SetPalette, so the matching must follow changes
  // to the palette's entries.
  EXPECT_EQ(SetPixel(dc, 1, 0, RGB(0, 255, 0)), RGB(0, 250, 0));
  s->ReleaseDC(dc);
  palette->Release();  // the surface still holds it
  EXPECT_EQ(s->PixelColour(1, 0), RGB(0, 250, 0));
}

TEST(Palette, IsMadeCheckedAndBecomesTheDisplaysOnAPrimary) {
  SurfaceFixture f(PixelLayout::Palette8);
  std::array<PALETTEENTRY, 256> entries = ColourCubePalette();
  // Entry 1 of the cube is RGB(0, 0, 85). A different colour here lets one pixel of value 1 tell
  // which palette the display is using.
  entries[1] = {1, 2, 3, 4};
  DirectDrawPalette* palette = nullptr;
  EXPECT_EQ(f.dd->CreatePalette(0, entries.data(), &palette, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(f.dd->CreatePalette(DDPCAPS_8BIT, nullptr, &palette, nullptr), DDERR_INVALIDPARAMS);
  ASSERT_EQ(f.dd->CreatePalette(DDPCAPS_8BIT, entries.data(), &palette, nullptr), DD_OK);
  PALETTEENTRY got[2];
  ASSERT_EQ(palette->GetEntries(0, 0, 2, got), DD_OK);
  EXPECT_EQ(got[1].peBlue, 3);
  EXPECT_EQ(got[1].peFlags, 4);
  // The range is checked as a whole: index 255 exists, but two entries from there would run to
  // 256.
  EXPECT_EQ(palette->GetEntries(0, 255, 2, got), DDERR_INVALIDPARAMS);
  EXPECT_EQ(palette->SetEntries(0, -1, 1, got), DDERR_INVALIDPARAMS);

  DirectDrawSurface* wide = f.Offscreen(2, 2, PixelLayout::Rgb32);
  EXPECT_EQ(wide->SetPalette(palette), DDERR_INVALIDPIXELFORMAT);

  DDSURFACEDESC desc = PrimaryDesc(false);
  DirectDrawSurface* primary = nullptr;
  ASSERT_EQ(f.dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
  // The stored value stays 1 until the primary is released. The colours differ because the display
  // looks the value up in whichever palette applies.
  SurfaceFixture::Poke(primary, 5, 5, 1);
  EXPECT_EQ(f.display.ColourAt(5, 5), RGB(0, 0, 85)) << "the system palette";
  ASSERT_EQ(primary->SetPalette(palette), DD_OK);
  EXPECT_EQ(f.display.ColourAt(5, 5), RGB(1, 2, 3)) << "the primary's palette";
  primary->Release();
  EXPECT_EQ(f.display.ColourAt(5, 5), RGB(0, 0, 85)) << "back to the system palette";
}

TEST(SurfaceLoss, TakingTheDisplayLosesPrimaryBackBufferAndVideoMemory) {
  std::unique_ptr<Window, WindowDeleter> window(CreateMemoryWindow(640, 480));
  Display display(640, 480, PixelLayout::Rgb32);
  DirectDraw* dd = nullptr;
  ASSERT_EQ(DirectDrawCreate(&display, &dd, nullptr), DD_OK);
  ASSERT_EQ(dd->SetCooperativeLevel(window.get(), 0x13), DD_OK);
  ASSERT_EQ(dd->SetDisplayMode(640, 480, 16), DD_OK);
  DDSURFACEDESC desc = PrimaryDesc(true);
  DirectDrawSurface *primary = nullptr, *back = nullptr;
  ASSERT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
  DDSCAPS caps{DDSCAPS_BACKBUFFER};
  ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
  DDSURFACEDESC plain;
  plain.dwSize = kSurfaceDescSize;
  plain.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  plain.dwWidth = 60;
  plain.dwHeight = 45;
  plain.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  DirectDrawSurface *sprites = nullptr, *system = nullptr;
  ASSERT_EQ(dd->CreateSurface(&plain, &sprites, nullptr), DD_OK);
  // The same description with system memory added gives the control case, a surface that must
  // survive the loss.
  plain.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  ASSERT_EQ(dd->CreateSurface(&plain, &system, nullptr), DD_OK);
  DDCOLORKEY black;
  ASSERT_EQ(sprites->SetColorKey(DDCKEY_SRCBLT, &black), DD_OK);

  display.LoseSurfaces();
  // LoseSurfaces acts on the display, so surfaces are lost without any call on them. Callers learn
  // of it from IsLost or from a failing operation.
  for (DirectDrawSurface* s : {primary, back, sprites}) EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(system->IsLost(), DD_OK);
  HDC dc = nullptr;
  DDSURFACEDESC lock;
  lock.dwSize = kSurfaceDescSize;
  EXPECT_EQ(back->BltFast(0, 0, sprites, nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_SURFACELOST);
  EXPECT_EQ(system->BltFast(0, 0, sprites, nullptr, 0), DDERR_SURFACELOST) << "a lost source";
  EXPECT_EQ(primary->Blt(nullptr, back, nullptr, 1, nullptr), DDERR_SURFACELOST);
  // Waiting does not help against a loss: the flag covers a busy surface, and here the error comes
  // back even with DDLOCK_WAIT.
  EXPECT_EQ(back->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(sprites->GetDC(&dc), DDERR_SURFACELOST);

  // While the display refuses, Restore fails and the surface stays lost, so a caller has to try
  // again later.
  display.SetRestoreAllowed(false);
  EXPECT_EQ(primary->Restore(), DDERR_WRONGMODE);
  display.SetRestoreAllowed(true);
  ASSERT_EQ(primary->Restore(), DD_OK);
  EXPECT_EQ(back->IsLost(), DD_OK) << "the back buffer comes back with its primary";
  EXPECT_EQ(sprites->IsLost(), DDERR_SURFACELOST);
  // The off-screen surface needs its own Restore; that of the primary brought back just the back
  // buffer. Its picture must then be drawn again.
  ASSERT_EQ(sprites->Restore(), DD_OK);
  EXPECT_EQ(sprites->PixelValue(0, 0), 0xCDCDu) << "restored memory holds no picture";
  // The colour key was set before the loss and is not set again, yet the keyed blit is accepted.
  EXPECT_EQ(back->BltFast(0, 0, sprites, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
  EXPECT_EQ(system->Restore(), DD_OK) << "nothing to do";

  // A surface made for another mode cannot come back in this one.
  sprites->SimulateLoss();
  // The mode change alone loses the 16-bit primary, without LoseSurfaces. Restore cannot convert
  // it to 32 bits, so such surfaces have to be made anew.
  ASSERT_EQ(dd->SetDisplayMode(640, 480, 32), DD_OK);
  EXPECT_EQ(primary->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(sprites->Restore(), DDERR_WRONGMODE);
  EXPECT_EQ(primary->Restore(), DDERR_WRONGMODE);
  EXPECT_EQ(primary->PixelValue(0, 0), 0u);
  back->Release();
  dd->Release();
}

// Other tests rely on this rule when they leave surfaces and palettes to the final release of
// their DirectDraw object.
TEST(ObjectLifetime, TheDirectDrawObjectFreesEverythingItMade) {
  Display display(640, 480, PixelLayout::Palette8);
  DirectDraw* dd = nullptr;
  ASSERT_EQ(DirectDrawCreate(&display, &dd, nullptr), DD_OK);
  ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  DDSURFACEDESC desc = PrimaryDesc(false);
  DirectDrawSurface* primary = nullptr;
  ASSERT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
  std::array<PALETTEENTRY, 256> entries{};
  entries[0] = {9, 9, 9, 0};
  DirectDrawPalette* palette = nullptr;
  ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT, entries.data(), &palette, nullptr), DD_OK);
  ASSERT_EQ(primary->SetPalette(palette), DD_OK);
  DirectDrawClipper* clipper = nullptr;
  ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
  ASSERT_EQ(primary->SetClipper(clipper), DD_OK);
  // The three references are the one from CreatePalette, the one the primary took in SetPalette,
  // and this extra one.
  EXPECT_EQ(palette->AddRef(), 3u);
  EXPECT_EQ(palette->Release(), 2u);
  // The new primary holds zeros, so the pixel shows entry 0, which was set to (9, 9, 9) to stand
  // apart from the system palette's black.
  EXPECT_EQ(display.ColourAt(0, 0), RGB(9, 9, 9));
  EXPECT_EQ(dd->FlipToGDISurface(), DD_OK);
  EXPECT_EQ(dd->FlipToGDICount(), 1);
  EXPECT_EQ(dd->Release(), 0u);  // with the primary, palette and clipper still referenced
  EXPECT_EQ(display.ColourAt(0, 0), RGB(0, 0, 0)) << "the system palette again";
}

TEST(ResultNames, NameEveryCode) {
  EXPECT_STREQ(ResultName(DD_OK), "DD_OK");
  EXPECT_STREQ(ResultName(DDERR_SURFACELOST), "DDERR_SURFACELOST");
  EXPECT_STREQ(ResultName(DDERR_WASSTILLDRAWING), "DDERR_WASSTILLDRAWING");
  // The codes are signed and these have the top bit set, so they are cast to compare with the
  // unsigned constants.
  EXPECT_EQ(std::uint32_t(DDERR_SURFACELOST), 0x887601C2u);
  EXPECT_EQ(std::uint32_t(DDERR_WASSTILLDRAWING), 0x8876021Cu);
  // A code without a name still gives a printable string instead of null.
  EXPECT_STREQ(ResultName(12345), "unknown result");
}

}  // namespace
}  // namespace platform
