// The generator's building blocks: text pictures, the bitmap writer on odd widths, the PNG writer.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "BmpWriter.h"
#include "PixelMap.h"
#include "tools/imagefile/PngWriter.h"

namespace {

using namespace spritegen;
using imagefile::EncodePng;
using imagefile::RgbaImage;

TEST(PixelMapTest, DrawsMirroredAndKeepsTransparentCharacters) {
  const PixelMap map("\nab.\n.b.\n", {{'a', 10}, {'b', 11}});
  EXPECT_EQ(map.Width(), 3);
  EXPECT_EQ(map.Height(), 2);
  Image image(4, 2);
  Pen pen(image, {0, 0, 4, 2});
  pen.Plot(3, 0, 7);
  map.Draw(pen, 1, 0, true);
  EXPECT_EQ(image.At(1, 0), kClear);
  EXPECT_EQ(image.At(2, 0), 11);
  EXPECT_EQ(image.At(3, 0), 10);
  EXPECT_EQ(image.At(2, 1), 11);
}

TEST(PixelMapTest, RejectsBrokenPictures) {
  const Legend legend{{'a', 10}};
  struct Case {
    const char* text;
    const char* why;
  };
  const Case cases[] = {{"aa\na\n", "ragged rows"}, {"ax\n", "character without ink"}, {"\n\n", "empty"}};
  for (const Case& c : cases) EXPECT_THROW(PixelMap(c.text, legend), std::invalid_argument) << c.why;
}

TEST(BmpWriterTest, PadsRowsToFourBytes) {
  Image image(3, 2);
  image.Set(0, 0, 5);  // top row
  image.Set(2, 1, 9);  // bottom row
  std::array<Rgb, 256> palette{};
  palette[5] = {1, 2, 3};
  const auto bytes = EncodeBmp(image, palette);
  ASSERT_EQ(bytes.size(), 1078u + 2 * 4);
  EXPECT_EQ(bytes[54 + 20], 3);  // entry 5: blue first
  EXPECT_EQ(bytes[54 + 22], 1);
  const std::uint8_t rows[] = {0, 0, 9, 0, 5, 0, 0, 0};  // bottom row first, one pad byte each
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[1078 + i], rows[i]) << i;
}

TEST(PngWriterTest, WritesSignatureChunksAndStoredBlocks) {
  // Large enough for two stored blocks: 200 rows of 1 + 100 * 4 bytes.
  RgbaImage image(100, 200);
  image.Set(0, 0, 1, 2, 3, 4);
  const auto png = EncodePng(image);
  const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (int i = 0; i < 8; ++i) ASSERT_EQ(png[i], signature[i]);
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(png[24], 8);  // bit depth
  EXPECT_EQ(png[25], 6);  // RGBA
  // The CRC of this header, as any PNG reader computes it.
  EXPECT_EQ((png[29] << 24) | (png[30] << 16) | (png[31] << 8) | png[32], 0x1e3c44c1);
  const std::size_t idat = 8 + 25;
  EXPECT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
  EXPECT_EQ(png[idat + 8], 0x78);
  EXPECT_EQ(png[idat + 10], 0);  // first stored block, not the last
  EXPECT_EQ(png[idat + 11] | (png[idat + 12] << 8), 65535);
  EXPECT_EQ(png[idat + 15], 0);  // filter byte of the first row
  EXPECT_EQ(png[idat + 16], 1);  // its first red value
  EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
}

}  // namespace
