// Tests of font files given to InitializeJtEx: names, fallbacks, sizes and independent slots.
#include "PlotRecorder.h"

#include <sys/stat.h>
#include <filesystem>

namespace {

using namespace jttest;

using TFontFiles = TFontDirTest;

// An ASCII font whose every glyph is a full block: easy to tell from the built-in one.
std::vector<std::uint8_t> BlockAsciiFont() { return std::vector<std::uint8_t>(1536, 0xFF); }

// Prints a sample with both kinds of character and returns the plots.
std::vector<TPlot> Sample() { return PrintAndRecord(0, 0, Wansung("A한")); }

std::vector<TPlot> BuiltinSample() {
  FinalizeJt();
  InitializeJt(RecordPlot);
  auto plots = Sample();
  FinalizeJt();
  return plots;
}

// The glyph ids of 한 when a self-naming Hangul font is in use; -1s otherwise.
TGlyphIds HanIds() { return DecodeGlyphIds(PrintAndRecord(0, 0, Wansung("한")), 0, 0); }

const TGlyphIds HanFromIdFont{95 + 18, 215, 236 + 3, false};

TEST_F(TFontFiles, BothNamesNullMeansBothBuiltInFonts) {
  const auto builtin = BuiltinSample();
  InitializeJtEx(RecordPlot, nullptr, nullptr);
  EXPECT_EQ(Sample(), builtin);
}

TEST_F(TFontFiles, MissingFilesKeepTheBuiltInFonts) {
  const auto builtin = BuiltinSample();
  InitializeJtEx(RecordPlot, "NOASCII", "NOHAN.Fnt");
  EXPECT_EQ(Sample(), builtin);
}

TEST_F(TFontFiles, ANameWithoutAnyDotGetsFntAppended) {
  WriteFile("HAN.Fnt", SelfNamingHangulFont());
  InitializeJtEx(RecordPlot, nullptr, "HAN");
  SetHangulUnit(0);
  EXPECT_EQ(HanIds(), HanFromIdFont);
}

TEST_F(TFontFiles, ANameWithAnExtensionIsOpenedAsItIs) {
  WriteFile("HAN.DAT", SelfNamingHangulFont());
  InitializeJtEx(RecordPlot, nullptr, "HAN.DAT");
  SetHangulUnit(0);
  EXPECT_EQ(HanIds(), HanFromIdFont);
}

TEST_F(TFontFiles, ADotInTheDirectoryPartCountsToo) {
  std::filesystem::create_directory("FONTS.V2");
  WriteFile("FONTS.V2/HAN", SelfNamingHangulFont());
  WriteFile("FONTS.V2/HAN.Fnt", std::vector<std::uint8_t>(16000, 0xFF));
  InitializeJtEx(RecordPlot, nullptr, "FONTS.V2/HAN");
  SetHangulUnit(0);
  EXPECT_EQ(HanIds(), HanFromIdFont);
}

TEST_F(TFontFiles, RelativeNamesAreOpenedFromTheCurrentDirectory) {
  std::filesystem::create_directory("sub");
  WriteFile("sub/HAN.Fnt", SelfNamingHangulFont());
  InitializeJtEx(RecordPlot, nullptr, "sub/HAN");
  SetHangulUnit(0);
  EXPECT_EQ(HanIds(), HanFromIdFont);
  FinalizeJt();
  InitializeJtEx(RecordPlot, nullptr, (Dir / "sub/HAN").c_str());  // absolute works as well
  SetHangulUnit(0);
  EXPECT_EQ(HanIds(), HanFromIdFont);
}

TEST_F(TFontFiles, TheTwoSlotsAreIndependent) {
  InitializeJt(RecordPlot);
  SetHangulUnit(0);
  const auto builtinA = PrintAndRecord(0, 0, "A");
  const auto builtinHan = PrintAndRecord(0, 0, Wansung("한"));
  FinalizeJt();

  WriteFile("HAN.Fnt", SelfNamingHangulFont());
  InitializeJtEx(RecordPlot, "MISSING", "HAN");
  SetHangulUnit(0);
  EXPECT_EQ(PrintAndRecord(0, 0, "A"), builtinA);
  EXPECT_EQ(HanIds(), HanFromIdFont);
  FinalizeJt();

  WriteFile("ASC.Fnt", BlockAsciiFont());
  InitializeJtEx(RecordPlot, "ASC", "MISSING");
  SetHangulUnit(0);
  EXPECT_EQ(PrintAndRecord(0, 0, "A").size(), 8u * 16u);
  EXPECT_EQ(PrintAndRecord(0, 0, Wansung("한")), builtinHan);
}

TEST_F(TFontFiles, TheUsualFileSizesLoadWhole) {
  auto hangul = SelfNamingHangulFont();
  for (std::size_t size : {11008u, 11040u, 16000u, 20000u}) {
    hangul.resize(size, 0);
    WriteFile("HAN.Fnt", hangul);
    WriteFile("ASC.Fnt", BlockAsciiFont());
    InitializeJtEx(RecordPlot, "ASC", "HAN");
    SetHangulUnit(0);
    EXPECT_EQ(HanIds(), HanFromIdFont) << size;
    EXPECT_EQ(PrintAndRecord(0, 0, "~").size(), 128u) << size;  // the last ASCII glyph
    FinalizeJt();
  }
}

TEST_F(TFontFiles, ShortEmptyOrOddFilesAreAcceptedWithoutHarm) {
  WriteFile("SHORT.Fnt", std::vector<std::uint8_t>(100, 0xFF));
  WriteFile("EMPTY.Fnt", {});
  std::filesystem::create_directory("DIR");
  ASSERT_EQ(mkfifo("FIFO.Fnt", 0600), 0);  // no writer: opening it must not wait for one
  struct TCase {
    const char* Ascii;
    const char* Hangul;
  };
  const TCase cases[] = {{"SHORT", "SHORT"}, {"EMPTY", "EMPTY"}, {"DIR", "DIR"}, {"FIFO", "FIFO"}, {"", ""}};
  for (const auto& c : cases) {
    InitializeJtEx(RecordPlot, c.Ascii, c.Hangul);
    for (int lead = 0xB0; lead <= 0xC8; lead += 3) {
      const auto plots = PrintAndRecord(0, 0, Bytes({'A', lead, 0xC1, '~'}), 0xFFFFFF, 1);
      for (const TPlot& p : plots) ASSERT_TRUE(p.X >= 0 && p.X < 32 && p.Y >= 0 && p.Y < 16);
    }
    FinalizeJt();
  }
  // A file that stops early leaves the rest of its buffer blank.
  InitializeJtEx(RecordPlot, "SHORT", "EMPTY");
  EXPECT_TRUE(PrintAndRecord(0, 0, Wansung("한~")).empty());
  // A directory is no font: the built-in ones stay.
  FinalizeJt();
  const auto builtin = BuiltinSample();
  InitializeJtEx(RecordPlot, "DIR", "DIR");
  EXPECT_EQ(Sample(), builtin);
  FinalizeJt();
  // And so is a FIFO or a device.
  InitializeJtEx(RecordPlot, "FIFO", "/dev/zero");
  EXPECT_EQ(Sample(), builtin);
}

}  // namespace
