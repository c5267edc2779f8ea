// Tests of the library's process-wide state as seen through its seven exports.
#include "PlotRecorder.h"

namespace {

using namespace jttest;

using TExports = TJamotypeTest;

// White scaled for row r of the shaded style: (24 - r) / 24 of each byte.
std::int32_t ShadedWhite(int r) { return 0x010101 * (255 * (24 - r) / 24); }

// Whether a print of white text at y = 0 looked flat or shaded.
bool LooksFlat(const std::vector<TPlot>& plots) {
  for (const TPlot& p : plots)
    if (p.Colour != 0xFFFFFF) return false;
  return !plots.empty();
}

bool LooksShaded(const std::vector<TPlot>& plots) {
  for (const TPlot& p : plots)
    if (p.Colour != ShadedWhite(p.Y)) return false;
  return !plots.empty() && plots.back().Y > 8;
}

TEST_F(TExports, NothingHappensWithoutARenderer) {
  const std::string text = Wansung("밟A");
  PrintHangul(0, 0, text.c_str(), 0xFFFFFF, 1);
  SetHangulUnit(0);
  SetHangulMode(0);
  FinalizeJt();
  EXPECT_TRUE(Plots().empty());
  InitializeJt(RecordPlot);
  FinalizeJt();
  PrintHangul(0, 0, text.c_str(), 0xFFFFFF, 1);
  SetHangulUnit(1);
  EXPECT_TRUE(Plots().empty());
}

TEST_F(TExports, StartsShadedWithWansungInput) {
  InitializeJt(RecordPlot);
  EXPECT_TRUE(LooksShaded(PrintAndRecord(0, 0, Wansung("밟"))));
  const auto wansung = PrintAndRecord(0, 0, Wansung("한글"));
  SetHangulMode(0);
  EXPECT_EQ(PrintAndRecord(0, 0, Bytes({0xD0, 0x65, 0x8B, 0x69})), wansung);  // 한글 in Johab
}

TEST_F(TExports, LaterInitialisationsAreIgnored) {
  InitializeJt(RecordPlot);
  SetHangulUnit(0);
  InitializeJt(RecordOtherPlot);
  InitializeJtEx(RecordOtherPlot, nullptr, nullptr);
  const auto plots = PrintAndRecord(0, 0, Wansung("밟"));
  EXPECT_TRUE(OtherPlots().empty());
  EXPECT_TRUE(LooksFlat(plots));  // the settings stay too
}

TEST_F(TExports, AFreshRendererHasTheDefaultsAgain) {
  InitializeJt(RecordPlot);
  SetHangulUnit(0);
  SetHangulMode(0);
  FinalizeJt();
  InitializeJt(RecordOtherPlot);
  PrintHangul(0, 0, Wansung("밟").c_str(), 0xFFFFFF, 0);
  EXPECT_TRUE(Plots().empty());
  EXPECT_TRUE(LooksShaded(OtherPlots()));
  OtherPlots().clear();
  PrintHangul(0, 0, Wansung("한").c_str(), 0xFFFFFF, 0);
  const auto wansung = OtherPlots();
  SetHangulMode(0);
  OtherPlots().clear();
  PrintHangul(0, 0, Bytes({0xD0, 0x65}).c_str(), 0xFFFFFF, 0);
  EXPECT_EQ(OtherPlots(), wansung);  // mode 1 had been restored: Wansung was converted
}

TEST_F(TExports, SettersTakeTheLowEightBits) {
  InitializeJt(RecordPlot);
  const std::string text = Wansung("밟");
  struct TCase {
    std::int32_t Unit;
    bool Flat, Shaded, Nothing;
  };
  const TCase cases[] = {
      {0, true, false, false}, {256, true, false, false}, {1, false, true, false},          {257, false, true, false},
      {2, false, false, true}, {-1, false, false, true},  {0x7FFFFF00, true, false, false},
  };
  for (const auto& c : cases) {
    SetHangulUnit(c.Unit);
    const auto plots = PrintAndRecord(0, 0, text);
    EXPECT_EQ(LooksFlat(plots), c.Flat) << c.Unit;
    EXPECT_EQ(LooksShaded(plots), c.Shaded) << c.Unit;
    EXPECT_EQ(plots.empty(), c.Nothing) << c.Unit;
  }
  SetHangulUnit(0);
  const auto wansung = PrintAndRecord(0, 0, Wansung("한"));
  SetHangulMode(257);  // low byte 1: Wansung
  EXPECT_EQ(PrintAndRecord(0, 0, Wansung("한")), wansung);
  SetHangulMode(256);  // low byte 0: Johab, so the Wansung bytes are drawn unconverted
  EXPECT_NE(PrintAndRecord(0, 0, Wansung("한")), wansung);
  EXPECT_EQ(PrintAndRecord(0, 0, Bytes({0xD0, 0x65})), wansung);
}

TEST_F(TExports, FinalizeTwiceIsHarmless) {
  InitializeJt(RecordPlot);
  FinalizeJt();
  FinalizeJt();
  PrintHangul(0, 0, "A", 1, 0);
  EXPECT_TRUE(Plots().empty());
}

TEST_F(TExports, ARendererWithoutAPlotRoutineDrawsNothing) {
  for (auto initialise : {+[] { InitializeJt(nullptr); }, +[] { InitializeJtEx(nullptr, nullptr, nullptr); }}) {
    initialise();
    PrintHangul(0, 0, Wansung("밟A").c_str(), 0xFFFFFF, 1);
    SetHangulUnit(0);
    PrintHangul(0, 0, "A", 1, 0);
    InitializeJt(RecordPlot);  // a renderer exists: ignored as ever
    PrintHangul(0, 0, "A", 1, 0);
    EXPECT_TRUE(Plots().empty());
    FinalizeJt();
  }
}

TEST_F(TExports, PrintKeepsNoStateBetweenCalls) {
  // Each print starts its pen afresh: the same call twice gives the same plots.
  InitializeJt(RecordPlot);
  const auto first = PrintAndRecord(3, 4, Wansung("와... 난 천재다..."), 0xFFFFFF, 1);
  EXPECT_EQ(PrintAndRecord(3, 4, Wansung("와... 난 천재다..."), 0xFFFFFF, 1), first);
}

}  // namespace
