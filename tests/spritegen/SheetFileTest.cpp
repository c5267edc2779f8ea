// The checked-in sprite sheet: the tool reproduces it byte for byte, and its file layout is sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "BmpWriter.h"
#include "Palette.h"
#include "Sheet.h"
#include "tests/common/ScratchFolder.h"

namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

const std::vector<std::uint8_t>& CheckedIn() {
  static const auto bytes = ReadAll(CHECKED_IN_SHEET);
  return bytes;
}

TEST(SheetFile, ToolWritesTheCheckedInSheet) {
  testfs::TScratchFolder scratch("spritegen-test");
  const auto out = scratch.Path() / "sheet.bmp";
  const std::string command = std::string("\"") + SPRITEGEN_TOOL + "\" \"" + out.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto written = ReadAll(out);
  ASSERT_FALSE(CheckedIn().empty()) << "missing " << CHECKED_IN_SHEET;
  EXPECT_TRUE(written == CheckedIn()) << "data/VIMB1.bmp is stale: regenerate it with spritegen";
}

TEST(SheetFile, ToolRejectsBadArgumentsAndUnwritableFiles) {
  struct Case {
    const char* arguments;
    int status;
  };
  const Case cases[] = {
      {"", 2},                            // nothing to write
      {"--scale 0 --png x.png", 2},       // enlargement out of range
      {"--pose 12 --scene x.png", 2},     // no such picture of the girl
      {"--png", 2},                       // option without its value
      {"/nonexistent-dir/VIMB1.bmp", 1},  // the file cannot be created
  };
  for (const Case& c : cases) {
    const std::string command = std::string("\"") + SPRITEGEN_TOOL + "\" " + c.arguments + " 2>/dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << c.arguments;
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.arguments;
  }
}

TEST(SheetFile, InProcessBuildMatchesTheFileAndRepeats) {
  const auto first = spritegen::EncodeBmp(spritegen::BuildSheet(), spritegen::Palette());
  const auto second = spritegen::EncodeBmp(spritegen::BuildSheet(), spritegen::Palette());
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == CheckedIn());
}

TEST(SheetFile, HeadersDescribeAn8BitBottomUp640x480Picture) {
  const auto& b = CheckedIn();
  ASSERT_EQ(b.size(), 14u + 40u + 1024u + 640u * 480u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Le32(b, 2), b.size());
  EXPECT_EQ(Le32(b, 10), 1078u);  // pixels follow the colour table
  EXPECT_EQ(Le32(b, 14), 40u);    // the plain information header the game's loader expects
  EXPECT_EQ(Le32(b, 18), 640u);
  EXPECT_EQ(Le32(b, 22), 480u);  // positive: bottom-up rows
  EXPECT_EQ(Le16(b, 26), 1);
  EXPECT_EQ(Le16(b, 28), 8);
  EXPECT_EQ(Le32(b, 30), 0u);
  EXPECT_EQ(Le32(b, 34), 640u * 480u);
  EXPECT_EQ(Le32(b, 46), 256u);
}

TEST(SheetFile, ColourTableIsThePaletteInBlueGreenRedOrder) {
  const auto& b = CheckedIn();
  ASSERT_GE(b.size(), 1078u);
  const auto& palette = spritegen::Palette();
  for (int i = 0; i < 256; ++i) {
    const std::size_t at = 54 + 4 * static_cast<std::size_t>(i);
    EXPECT_EQ(b[at], palette[i].b) << i;
    EXPECT_EQ(b[at + 1], palette[i].g) << i;
    EXPECT_EQ(b[at + 2], palette[i].r) << i;
    EXPECT_EQ(b[at + 3], 0) << i;
  }
  EXPECT_EQ(b[54] + b[55] + b[56], 0) << "entry 0 is the black colour key";
}

TEST(SheetFile, FirstStoredRowIsTheBottomOfThePicture) {
  const auto sheet = spritegen::BuildSheet();
  const auto& b = CheckedIn();
  ASSERT_EQ(b.size(), 1078u + 640u * 480u);
  for (int x = 0; x < 640; ++x) {
    ASSERT_EQ(b[1078 + x], sheet.At(x, 479)) << x;
    ASSERT_EQ(b[1078 + 479 * 640 + x], sheet.At(x, 0)) << x;
  }
}

}  // namespace
