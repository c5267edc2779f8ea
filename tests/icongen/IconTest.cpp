// The icon drawn from the sprite sheet: every size filled by the girl, pixel art kept sharp when
// enlarged, and clear errors for a wrong sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "tests/common/ScratchFolder.h"
#include "tools/icongen/Icon.h"

namespace {

const platform::Bitmap& Sheet() {
  static platform::BitmapLoad sheet = platform::LoadBitmapFile(CHECKED_IN_SHEET);
  if (!sheet.bitmap) throw std::runtime_error(sheet.error);
  return *sheet.bitmap;
}

std::uint8_t Alpha(const imagefile::RgbaImage& icon, int x, int y) {
  return icon.pixels[(std::size_t(y) * icon.width + x) * 4 + 3];
}

TEST(Icon, EverySizeIsSquareWithTheGirlCentredAndClearCorners) {
  for (int size : icongen::kIconSizes) {
    SCOPED_TRACE(size);
    const auto icon = icongen::DrawIcon(Sheet(), size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    for (int corner : {0, size - 1}) {
      EXPECT_EQ(Alpha(icon, corner, 0), 0);
      EXPECT_EQ(Alpha(icon, corner, size - 1), 0);
    }
    int top = size, bottom = -1, left = size, right = -1;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (Alpha(icon, x, y) != 0) {
          top = std::min(top, y), bottom = std::max(bottom, y);
          left = std::min(left, x), right = std::max(right, x);
        }
    ASSERT_GE(bottom, 0) << "an empty icon";
    // The longer side of the picture fills most of the icon, and it is centred.
    EXPECT_GE(std::max(bottom - top, right - left) + 1, size * 3 / 4);
    EXPECT_LE(std::abs((left + right) - (size - 1)), 2);
    EXPECT_LE(std::abs((top + bottom) - (size - 1)), 2);
  }
}

TEST(Icon, EnlargedIconsUseOnlyTheSheetsColours) {
  std::set<platform::COLORREF> sheetColours(Sheet().ColourTable().begin(), Sheet().ColourTable().end());
  for (int size : {128, 256}) {
    const auto icon = icongen::DrawIcon(Sheet(), size);
    for (std::size_t i = 0; i < icon.pixels.size(); i += 4) {
      if (icon.pixels[i + 3] == 0) continue;
      ASSERT_EQ(icon.pixels[i + 3], 255) << "no half-transparent pixels in an enlargement";
      platform::COLORREF colour = platform::RGB(icon.pixels[i], icon.pixels[i + 1], icon.pixels[i + 2]);
      ASSERT_TRUE(sheetColours.count(colour)) << "a blended colour at size " << size;
    }
  }
}

TEST(Icon, WrongSheetsAreRefused) {
  auto direct = platform::Bitmap::Direct(640, 480, 24);
  EXPECT_THROW(icongen::DrawIcon(*direct, 32), std::runtime_error);
  auto small = platform::Bitmap::Indexed(64, 64, 8, {0, 0xFFFFFF});
  EXPECT_THROW(icongen::DrawIcon(*small, 32), std::runtime_error);
  auto blank = platform::Bitmap::Indexed(640, 480, 8, {0, 0xFFFFFF});
  EXPECT_THROW(icongen::DrawIcon(*blank, 32), std::runtime_error) << "no girl on the sheet";
}

TEST(Icon, ToolWritesEverySizeAndFailsOnAMissingSheet) {
  testfs::TScratchFolder scratch("icongen-test");
  const auto dir = scratch.Path() / "icons";
  const std::string tool = ICONGEN_TOOL;
  ASSERT_EQ(std::system((tool + " " CHECKED_IN_SHEET " " + dir.string()).c_str()), 0);
  for (int size : icongen::kIconSizes)
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / ("tobrelle-" + std::to_string(size) + ".png"))) << size;
  EXPECT_NE(std::system((tool + " " + (dir / "no-such.bmp").string() + " " + dir.string() + " 2>/dev/null").c_str()),
            0);
}

}  // namespace
