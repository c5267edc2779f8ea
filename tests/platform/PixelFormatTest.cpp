// Pixel layouts: stored values of colours, widening back to colours, masks and palette matching.
#include "platform/PixelFormat.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Checks the conversions between colours, stored pixel values and bytes in memory, then the
// lookups that find a layout from its masks and a palette entry from a colour. PackCase is a row
// of the table in the first test: a layout, a colour, and the value it must pack into. Later tests
// use the conversions in pairs, encoding after decoding and the reverse, so an error in either
// direction shows up.
struct PackCase {
  PixelLayout layout;
  COLORREF colour;
  std::uint32_t value;
};

// A COLORREF has red in its low byte, so packing reorders channels as well as narrowing them:
// RGB(1, 2, 3) is 0x030201 as a number but is stored as 0x010203 in Rgb32.
TEST(PixelFormat, ColoursPackIntoTheStoredValuesOfEachLayout) {
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
  const PackCase cases[] = {
      {PixelLayout::Rgb565, red, 0xF800},
      {PixelLayout::Rgb555, red, 0x7C00},
      {PixelLayout::Bgr565, red, 0x001F},
      {PixelLayout::Rgb24, red, 0xFF0000},
      {PixelLayout::Bgr24, red, 0x0000FF},
      {PixelLayout::Rgb32, red, 0xFF0000},
      {PixelLayout::Rgb565, white, 0xFFFF},
      {PixelLayout::Bgr565, white, 0xFFFF},
      {PixelLayout::Rgb555, white, 0x7FFF},
      {PixelLayout::Rgb565, green, 0x07E0},
      {PixelLayout::Bgr565, green, 0x07E0},
      {PixelLayout::Rgb555, green, 0x03E0},
      {PixelLayout::Rgb565, blue, 0x001F},
      {PixelLayout::Bgr565, blue, 0xF800},
      {PixelLayout::Rgb32, RGB(1, 2, 3), 0x010203},
      // Low bits are dropped, not rounded; the flag byte of a colour is ignored.
      {PixelLayout::Rgb565, RGB(7, 3, 7), 0x0000},
      {PixelLayout::Rgb32, 0xFF000000 | RGB(9, 8, 7), 0x090807},
  };
  for (const PackCase& c : cases)
    EXPECT_EQ(EncodeColour(c.layout, c.colour), c.value) << LayoutName(c.layout) << " colour " << std::hex << c.colour;
}

TEST(PixelFormat, TwentyFourBitLayoutsDifferInByteOrderOnly) {
  // The fourth byte is a marker that would change if a 24-bit store wrote a full 32-bit word.
  std::uint8_t bytes[4] = {0, 0, 0, 0x77};
  StorePixel(PixelLayout::Rgb24, bytes, EncodeColour(PixelLayout::Rgb24, RGB(0x11, 0x22, 0x33)));
  EXPECT_EQ(bytes[0], 0x33);
  EXPECT_EQ(bytes[1], 0x22);
  EXPECT_EQ(bytes[2], 0x11);
  EXPECT_EQ(bytes[3], 0x77) << "the byte after a 24-bit pixel is not touched";
  StorePixel(PixelLayout::Bgr24, bytes, EncodeColour(PixelLayout::Bgr24, RGB(0x11, 0x22, 0x33)));
  EXPECT_EQ(bytes[0], 0x11);
  EXPECT_EQ(bytes[1], 0x22);
  EXPECT_EQ(bytes[2], 0x33);
  EXPECT_EQ(LoadPixel(PixelLayout::Bgr24, bytes), 0x332211u);
}

TEST(PixelFormat, EveryStoredValueSurvivesTheTripThroughAColour) {
  for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555, PixelLayout::Bgr565}) {
    // Rgb555 uses 15 bits. A value with the top bit set would lose it on the way through a colour
    // and could not come back equal.
    std::uint32_t limit = layout == PixelLayout::Rgb555 ? 0x8000 : 0x10000;
    for (std::uint32_t value = 0; value < limit; ++value)
      ASSERT_EQ(EncodeColour(layout, DecodeColour(layout, value)), value) << LayoutName(layout);
  }
  for (PixelLayout layout : {PixelLayout::Rgb24, PixelLayout::Bgr24, PixelLayout::Rgb32})
    for (std::uint32_t value : {0x000000u, 0xFFFFFFu, 0x123456u, 0xFEDCBAu})
      EXPECT_EQ(EncodeColour(layout, DecodeColour(layout, value)), value) << LayoutName(layout);
}

TEST(PixelFormat, ColoursComeBackWithinTheLayoutsPrecision) {
  for (PixelLayout layout : kAllLayouts) {
    if (layout == PixelLayout::Palette8) continue;
    for (COLORREF colour : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(200, 100, 50), RGB(13, 250, 129)}) {
      COLORREF back = DecodeColour(layout, EncodeColour(layout, colour));
      // A 5-bit channel drops the low three bits, an error of up to 7, hence 8 for the two-byte
      // layouts. The wider ones keep all 8 bits and must match exactly.
      int tolerance = BytesPerPixel(layout) == 2 ? 8 : 0;
      EXPECT_NEAR(GetRValue(back), GetRValue(colour), tolerance) << LayoutName(layout);
      EXPECT_NEAR(GetGValue(back), GetGValue(colour), tolerance) << LayoutName(layout);
      EXPECT_NEAR(GetBValue(back), GetBValue(colour), tolerance) << LayoutName(layout);
    }
    // Widening must fill the low bits too: a plain shift would turn 31 into 248 instead of 255.
    EXPECT_EQ(DecodeColour(layout, EncodeColour(layout, RGB(255, 255, 255))), RGB(255, 255, 255))
        << "full intensity stays full in " << LayoutName(layout);
  }
}

TEST(PixelFormat, LayoutsAreFoundFromBitCountAndMasks) {
  for (PixelLayout layout : kAllLayouts) {
    ChannelMasks masks = MasksOf(layout);
    // The bit count matters as well as the masks, since Rgb24 and Rgb32 both have red at 0xFF0000.
    EXPECT_EQ(LayoutFromMasks(BitsPerPixel(layout), masks.red, masks.green, masks.blue), layout) << LayoutName(layout);
  }
  EXPECT_FALSE(LayoutFromMasks(16, 0x0F00, 0x00F0, 0x000F));
  EXPECT_FALSE(LayoutFromMasks(12, 0, 0, 0));
  EXPECT_EQ(MasksOf(PixelLayout::Rgb24).red, 0xFF0000u);
  EXPECT_EQ(MasksOf(PixelLayout::Bgr24).red, 0x0000FFu);
}

TEST(NearestColour, PicksTheClosestEntryAndTheLowestIndexOnATie) {
  const COLORREF table[] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 250), RGB(255, 0, 0), RGB(0, 0, 255)};
  NearestColour nearest;
  nearest.SetTable(table, 5);
  EXPECT_EQ(nearest.Match(RGB(250, 10, 10)), 1) << "the first of two equal reds";
  EXPECT_EQ(nearest.Match(RGB(0, 0, 255)), 4) << "an exact match beats a near one";
  // Entry 2 is 2 away in blue and entry 4 is 3 away, so the lower index wins here on distance, not
  // on a tie.
  EXPECT_EQ(nearest.Match(RGB(0, 0, 252)), 2);
  EXPECT_EQ(nearest.Match(RGB(10, 10, 10)), 0);
  EXPECT_EQ(nearest.Match(0x01000000 | RGB(10, 10, 10)), 0) << "the flag byte is ignored";
  // The cache must not give a stale answer after the table changes.
  const COLORREF other[] = {RGB(250, 10, 10), RGB(0, 0, 0)};
  // The same colour was matched to entry 1 of the old table, so an answer kept from then would be
  // wrong now.
  nearest.SetTable(other, 2);
  EXPECT_EQ(nearest.Match(RGB(250, 10, 10)), 0);
  NearestColour empty;
  // Without a table the answer is 0, the same as a match with the first entry, so a caller cannot
  // tell the two apart.
  EXPECT_EQ(empty.Match(RGB(1, 2, 3)), 0);
}

}  // namespace
}  // namespace platform
