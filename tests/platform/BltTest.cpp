// Blits: BltFast with and without the source colour key, its refusals, Blt with stretching, fills and clipping.
#include "tests/platform/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace platform {
namespace {

// A stored value for each layout that is neither 0 nor the fill values used below.
std::uint32_t Value(PixelLayout layout, int x, int y) {
  std::uint32_t mask = layout == PixelLayout::Palette8 ? 0xFF
                       : layout == PixelLayout::Rgb555 ? 0x7FFF
                       : BytesPerPixel(layout) == 2    ? 0xFFFF
                                                       : 0xFFFFFF;
  std::uint32_t v = (std::uint32_t(x) * 0x010305u + std::uint32_t(y) * 0x070B0Du + 0x111111u) & mask;
  return v == 0 || v == 0x42 ? 1 : v;
}

class BltFastTest : public ::testing::TestWithParam<PixelLayout> {
 protected:
  // A 12 x 8 source holding values, with a transparent (0) frame one pixel wide and a transparent
  // pixel in the middle; a 20 x 10 destination filled with 0x42.
  void SetUp() override {
    layout = GetParam();
    source = f.Offscreen(12, 8, layout);
    dest = f.Offscreen(20, 10, layout);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 12; ++x) SurfaceFixture::Poke(source, x, y, Transparent(x, y) ? 0 : Value(layout, x, y));
    SurfaceFixture::FillAll(dest, 0x42);
    DDCOLORKEY key;
    ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  }
  static bool Transparent(int x, int y) { return x == 0 || y == 0 || x == 11 || y == 7 || (x == 5 && y == 4); }

  // Every destination pixel: the source's where the copy reached and was opaque, else 0x42.
  void ExpectCopy(int atX, int atY, RECT from, bool keyed) {
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) {
        int sx = x - atX + from.left, sy = y - atY + from.top;
        bool inside = sx >= from.left && sx < from.right && sy >= from.top && sy < from.bottom;
        std::uint32_t want = 0x42;
        if (inside && !(keyed && Transparent(sx, sy))) want = Transparent(sx, sy) ? 0 : Value(layout, sx, sy);
        ASSERT_EQ(dest->PixelValue(x, y), want) << LayoutName(layout) << " at " << x << "," << y;
      }
  }

  SurfaceFixture f;
  PixelLayout layout{};
  DirectDrawSurface* source = nullptr;
  DirectDrawSurface* dest = nullptr;
};

TEST_P(BltFastTest, SkipsKeyedPixelsWithTheSourceColourKey) {
  RECT from{0, 0, 12, 8};
  ASSERT_EQ(dest->BltFast(3, 1, source, &from, DDBLTFAST_SRCCOLORKEY), DD_OK);
  ExpectCopy(3, 1, from, true);
}

TEST_P(BltFastTest, CopiesEveryPixelWithoutTheKey) {
  ASSERT_EQ(dest->BltFast(8, 2, source, nullptr, DDBLTFAST_NOCOLORKEY), DD_OK);
  ExpectCopy(8, 2, RECT{0, 0, 12, 8}, false);
}

TEST_P(BltFastTest, CopiesAPartOfTheSourceToTheFarCorner) {
  RECT from{4, 3, 9, 8};  // runs of the middle rows start and end outside this rectangle
  ASSERT_EQ(dest->BltFast(15, 5, source, &from, DDBLTFAST_SRCCOLORKEY), DD_OK);
  ExpectCopy(15, 5, from, true);
}

TEST_P(BltFastTest, RefusesRectanglesOutsideEitherSurfaceAndWritesNothing) {
  const struct {
    int x, y;
    RECT from;
    const char* what;
  } cases[] = {
      {0, 0, {3, 3, 3, 6}, "empty"},
      {0, 0, {6, 3, 3, 6}, "inverted"},
      {0, 0, {0, 0, 13, 8}, "past the source's right"},
      {0, 0, {-1, 0, 4, 4}, "left of the source"},
      {0, 0, {0, 6, 4, 9}, "past the source's bottom"},
      {9, 0, {0, 0, 12, 8}, "past the destination's right by one"},
      {0, 3, {0, 0, 12, 8}, "past the destination's bottom by one"},
      {-1, 0, {0, 0, 2, 2}, "left of the destination"},
      {0, -3, {0, 0, 2, 2}, "above the destination"},
      {2147483647, 0, {0, 0, 2, 2}, "far right"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dest->BltFast(c.x, c.y, source, &c.from, DDBLTFAST_SRCCOLORKEY), DDERR_INVALIDRECT) << c.what;
    ExpectCopy(0, 0, RECT{0, 0, 0, 0}, true);
  }
  RECT exact{0, 0, 12, 8};
  EXPECT_EQ(dest->BltFast(8, 2, source, &exact, DDBLTFAST_SRCCOLORKEY), DD_OK) << "touching both far edges is fine";
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, BltFastTest, ::testing::ValuesIn(kAllLayouts),
                         [](const auto& param) { return std::string(LayoutName(param.param)); });

TEST(BltFast, SeesEveryChangeOfItsSourceAndKey) {
  // Keyed copies remember where a source's opaque pixels are; any change must be seen.
  SurfaceFixture f;
  DirectDrawSurface* source = f.Offscreen(4, 1, PixelLayout::Rgb32);
  DirectDrawSurface* dest = f.Offscreen(4, 1, PixelLayout::Rgb32);
  DDCOLORKEY key;
  ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  auto copy = [&] {
    SurfaceFixture::FillAll(dest, 0x42);
    EXPECT_EQ(dest->BltFast(0, 0, source, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
    return std::array<std::uint32_t, 4>{dest->PixelValue(0, 0), dest->PixelValue(1, 0), dest->PixelValue(2, 0),
                                        dest->PixelValue(3, 0)};
  };
  using Row = std::array<std::uint32_t, 4>;
  EXPECT_EQ(copy(), (Row{0x42, 0x42, 0x42, 0x42}));
  SurfaceFixture::Poke(source, 1, 0, 7);  // through a lock
  EXPECT_EQ(copy(), (Row{0x42, 7, 0x42, 0x42}));
  HDC dc = nullptr;
  ASSERT_EQ(source->GetDC(&dc), DD_OK);  // through a device context
  SetPixel(dc, 2, 0, RGB(0, 0, 9));
  source->ReleaseDC(dc);
  EXPECT_EQ(copy(), (Row{0x42, 7, 9, 0x42}));
  DDBLTFX fx;
  fx.dwFillColor = 5;
  RECT last{3, 0, 4, 1};
  ASSERT_EQ(source->Blt(&last, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);  // as a blit's destination
  EXPECT_EQ(copy(), (Row{0x42, 7, 9, 5}));
  key.dwColorSpaceLowValue = key.dwColorSpaceHighValue = 7;  // another key
  ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  EXPECT_EQ(copy(), (Row{0, 0x42, 9, 5}));
  key = DDCOLORKEY{5, 9};  // a range
  ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  EXPECT_EQ(copy(), (Row{0, 0x42, 0x42, 0x42}));
}

TEST(BltFast, RefusesWhatTheFastCopyCannotDo) {
  SurfaceFixture f;
  DirectDrawSurface* source = f.Offscreen(4, 4, PixelLayout::Rgb565);
  DirectDrawSurface* dest = f.Offscreen(8, 8, PixelLayout::Rgb565);
  DirectDrawSurface* wide = f.Offscreen(8, 8, PixelLayout::Rgb32);
  EXPECT_EQ(dest->BltFast(0, 0, source, nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_NOCOLORKEY);
  EXPECT_EQ(wide->BltFast(0, 0, source, nullptr, 0), DDERR_INVALIDPIXELFORMAT);
  EXPECT_EQ(dest->BltFast(0, 0, nullptr, nullptr, 0), DDERR_INVALIDPARAMS);
  EXPECT_EQ(dest->BltFast(0, 0, source, nullptr, DDBLTFAST_DESTCOLORKEY), DDERR_UNSUPPORTED);
  DirectDrawClipper* clipper = nullptr;
  ASSERT_EQ(f.dd->CreateClipper(0, &clipper, nullptr), DD_OK);
  ASSERT_EQ(dest->SetClipper(clipper), DD_OK);
  EXPECT_EQ(dest->BltFast(0, 0, source, nullptr, 0), DDERR_BLTFASTCANTCLIP);
}

TEST(BltFast, CopiesWithinOneSurfaceAsIfFromACopy) {
  SurfaceFixture f;
  DirectDrawSurface* s = f.Offscreen(6, 1, PixelLayout::Palette8);
  for (int x = 0; x < 6; ++x) SurfaceFixture::Poke(s, x, 0, std::uint32_t(x + 1));
  RECT from{0, 0, 4, 1};
  ASSERT_EQ(s->BltFast(2, 0, s, &from, 0), DD_OK);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(s->PixelValue(x, 0), std::uint32_t(x < 2 ? x + 1 : x - 1));
}

TEST(Blt, CopiesStretchesAndShrinksToTheNearestPixel) {
  SurfaceFixture f;
  for (PixelLayout layout : kAllLayouts) {
    DirectDrawSurface* source = f.Offscreen(4, 2, layout);
    DirectDrawSurface* dest = f.Offscreen(8, 6, layout);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) SurfaceFixture::Poke(source, x, y, Value(layout, x, y));
    ASSERT_EQ(dest->Blt(nullptr, source, nullptr, 1, nullptr), DD_OK);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(dest->PixelValue(x, y), Value(layout, x / 2, y / 3)) << LayoutName(layout) << " " << x << "," << y;
    RECT to{0, 0, 3, 2};
    ASSERT_EQ(source->Blt(&to, dest, nullptr, 0, nullptr), DD_OK) << "shrink 8 x 6 to 3 x 2";
    EXPECT_EQ(source->PixelValue(0, 0), Value(layout, 0, 0));
    EXPECT_EQ(source->PixelValue(1, 0), Value(layout, 2, 0)) << "centre of column 1 is x 4";
    EXPECT_EQ(source->PixelValue(2, 1), Value(layout, 3, 1));
  }
}

TEST(Blt, FillsWithAStoredValue) {
  SurfaceFixture f;
  DirectDrawSurface* s = f.Offscreen(5, 4, PixelLayout::Bgr24);
  DDBLTFX fx;
  fx.dwFillColor = 0x123456;
  RECT part{1, 1, 3, 4};
  ASSERT_EQ(s->Blt(&part, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
  EXPECT_EQ(s->PixelValue(1, 1), 0x123456u);
  EXPECT_EQ(s->PixelValue(2, 3), 0x123456u);
  EXPECT_EQ(s->PixelValue(0, 1), 0u);
  EXPECT_EQ(s->PixelValue(3, 1), 0u);
  EXPECT_EQ(s->Blt(&part, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
  RECT outside{4, 0, 6, 1};
  EXPECT_EQ(s->Blt(&outside, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDRECT);
}

TEST(Blt, KeepsToItsSurfacesOrItsClipper) {
  SurfaceFixture f(PixelLayout::Rgb32);
  std::unique_ptr<Window, void (*)(Window*)> window(CreateMemoryWindow(100, 50), DestroyWindow);
  window->MoveTo(600, 20);
  DDSURFACEDESC desc;
  desc.dwSize = kSurfaceDescSize;
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  DirectDrawSurface* primary = nullptr;
  ASSERT_EQ(f.dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
  DirectDrawSurface* back = f.Offscreen(100, 50, PixelLayout::Rgb32, DDSCAPS_SYSTEMMEMORY);
  SurfaceFixture::FillAll(back, 0x00FF00);
  RECT onScreen{600, 20, 700, 70};
  EXPECT_EQ(primary->Blt(&onScreen, back, nullptr, 1, nullptr), DDERR_INVALIDRECT) << "reaches past the screen";

  DirectDrawClipper* clipper = nullptr;
  ASSERT_EQ(f.dd->CreateClipper(0, &clipper, nullptr), DD_OK);
  ASSERT_EQ(clipper->SetHWnd(0, window.get()), DD_OK);
  ASSERT_EQ(primary->SetClipper(clipper), DD_OK);
  ASSERT_EQ(primary->Blt(&onScreen, back, nullptr, 1, nullptr), DD_OK);
  EXPECT_EQ(f.display.ColourAt(600, 20), RGB(0, 255, 0));
  EXPECT_EQ(f.display.ColourAt(639, 69), RGB(0, 255, 0));
  EXPECT_EQ(f.display.ColourAt(599, 20), RGB(0, 0, 0));
  EXPECT_EQ(f.display.ColourAt(600, 70), RGB(0, 0, 0));
  // Clipped stretching keeps the whole picture's scale: the source's right half lands off screen.
  SurfaceFixture::Poke(back, 99, 0, 0xFF0000);
  SurfaceFixture::Poke(back, 10, 0, 0x0000FF);
  RECT big{600, 20, 800, 120};
  ASSERT_EQ(primary->Blt(&big, back, nullptr, 1, nullptr), DD_OK);
  EXPECT_EQ(f.display.ColourAt(619, 20), RGB(0, 255, 0));
  EXPECT_EQ(f.display.ColourAt(620, 20), RGB(0, 0, 255)) << "source x 10 at 600 + 2 x 10";
  EXPECT_EQ(f.display.ColourAt(621, 20), RGB(0, 0, 255));
  EXPECT_EQ(f.display.ColourAt(622, 20), RGB(0, 255, 0));
  window->MoveTo(2000, 2000);
  EXPECT_EQ(primary->Blt(&big, back, nullptr, 1, nullptr), DD_OK) << "nothing visible: nothing drawn";

  RECT huge{-2147483647 - 1, 0, 2147483647, 10};
  EXPECT_EQ(primary->Blt(&huge, back, nullptr, 1, nullptr), DDERR_INVALIDRECT) << "too large to stretch to";
  RECT from{0, 0, 101, 50};
  EXPECT_EQ(primary->Blt(&big, back, &from, 1, nullptr), DDERR_INVALIDRECT) << "the source is never cut";
  EXPECT_EQ(back->Blt(nullptr, back, nullptr, DDBLT_KEYSRC, nullptr), DDERR_NOCOLORKEY);
}

TEST(Blt, UsesTheSourceKeyWhenAskedAndCopiesWithinOneSurface) {
  SurfaceFixture f;
  DirectDrawSurface* s = f.Offscreen(4, 1, PixelLayout::Rgb555);
  for (int x = 0; x < 4; ++x) SurfaceFixture::Poke(s, x, 0, std::uint32_t(x));  // 0 1 2 3
  DDCOLORKEY key{2, 2};
  ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  RECT from{0, 0, 3, 1}, to{1, 0, 4, 1};
  ASSERT_EQ(s->Blt(&to, s, &from, DDBLT_KEYSRC, nullptr), DD_OK);
  EXPECT_EQ(s->PixelValue(0, 0), 0u);
  EXPECT_EQ(s->PixelValue(1, 0), 0u);
  EXPECT_EQ(s->PixelValue(2, 0), 1u);
  EXPECT_EQ(s->PixelValue(3, 0), 3u) << "the keyed 2 left the 3 in place";
}

// Random pictures whose opaque runs have every length from 1 to 40 pixels, copied with and without
// the key, unscaled and stretched, from random rectangles: the fast kernels must leave exactly the
// pixels the plain one-pixel-at-a-time copies leave.
TEST(Blit, FastKernelsCopyExactlyWhatThePlainCopiesDo) {
  struct Op {
    bool fast;  // BltFast, else Blt
    bool keyed;
    RECT from, to;
  };
  std::mt19937 random(19);
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const int sw = 97, sh = 61, dw = 131, dh = 77;
  for (PixelLayout layout : kAllLayouts) {
    for (DDCOLORKEY key : {DDCOLORKEY{0, 0}, DDCOLORKEY{2, 5}}) {
      SCOPED_TRACE(testing::Message() << LayoutName(layout) << " key " << key.dwColorSpaceLowValue);
      std::uint32_t mask = BytesPerPixel(layout) == 4 ? 0xFFFFFFFF : (1u << (8 * BytesPerPixel(layout))) - 1;
      std::vector<std::uint32_t> picture, background;
      for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw;) {
          bool opaque = below(2) == 0;
          for (int n = 1 + below(40); n > 0 && x < sw; --n, ++x) {
            std::uint32_t keyed = key.dwColorSpaceLowValue +
                                  std::uint32_t(below(4)) % (key.dwColorSpaceHighValue - key.dwColorSpaceLowValue + 1);
            std::uint32_t value = (std::uint32_t(random()) & mask) | 8;
            picture.push_back(opaque ? value : keyed);
          }
        }
      for (int i = 0; i < dw * dh; ++i) background.push_back(std::uint32_t(random()) & mask);
      std::vector<Op> ops;
      for (int n = 0; n < 150; ++n) {
        Op op{below(4) != 0, below(4) != 0, {}, {}};
        int w = 1 + below(sw), h = 1 + below(sh);  // the source fits the destination
        int left = below(sw - w + 1), top = below(sh - h + 1);
        op.from = RECT{left, top, left + w, top + h};
        if (!op.fast) {  // stretched or shrunk
          w = std::min(1 + below(2 * dw), dw);
          h = std::min(1 + below(2 * dh), dh);
        }
        int x = below(dw - w + 1), y = below(dh - h + 1);
        op.to = RECT{x, y, x + w, y + h};
        ops.push_back(op);
      }
      // The same work on two displays, one with the plain copies.
      std::vector<std::uint32_t> shown[2];
      for (int plain = 0; plain < 2; ++plain) {
        SurfaceFixture f;
        f.display.SetReferenceCopies(plain == 1);
        DirectDrawSurface* source = f.Offscreen(sw, sh, layout);
        DirectDrawSurface* dest = f.Offscreen(dw, dh, layout);
        for (int y = 0; y < sh; ++y)
          for (int x = 0; x < sw; ++x) SurfaceFixture::Poke(source, x, y, picture[std::size_t(y * sw + x)]);
        for (int y = 0; y < dh; ++y)
          for (int x = 0; x < dw; ++x) SurfaceFixture::Poke(dest, x, y, background[std::size_t(y * dw + x)]);
        ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
        for (const Op& op : ops) {
          if (op.fast)
            ASSERT_EQ(dest->BltFast(op.to.left, op.to.top, source, &op.from,
                                    op.keyed ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY),
                      DD_OK);
          else
            ASSERT_EQ(dest->Blt(&op.to, source, &op.from, op.keyed ? DDBLT_KEYSRC : 0, nullptr), DD_OK);
        }
        for (int y = 0; y < dh; ++y)
          for (int x = 0; x < dw; ++x) shown[plain].push_back(dest->PixelValue(x, y));
      }
      for (std::size_t i = 0; i < shown[0].size(); ++i)
        ASSERT_EQ(shown[0][i], shown[1][i]) << "pixel " << i % dw << "," << i / dw;
    }
  }
}

}  // namespace
}  // namespace platform
