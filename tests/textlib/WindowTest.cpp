// Tests of InitializeJtHandle: plotting into a window's device context and releasing it once.
#include "PlotRecorder.h"

#include "platform/Window.h"

namespace {

using namespace jttest;

class TWindowPlot : public TJamotypeTest {
 protected:
  void SetUp() override {
    TJamotypeTest::SetUp();
    window_ = platform::CreateMemoryWindow(64, 32);
  }
  void TearDown() override {
    TJamotypeTest::TearDown();
    platform::DestroyWindow(window_);
  }
  platform::HWND window_ = nullptr;
};

TEST_F(TWindowPlot, DrawsShadedPixelsIntoTheWindow) {
  InitializeJt(RecordPlot);
  const auto expected = PrintAndRecord(2, 3, "A", 0x000000FF);
  FinalizeJt();

  InitializeJtHandle(window_);
  EXPECT_EQ(platform::OpenDCCount(window_), 1);
  PrintHangul(2, 3, "A", 0x000000FF, 0);
  int lit = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      if (platform::WindowPixel(window_, x, y) != 0) ++lit;
  EXPECT_EQ(lit, int(expected.size()));
  for (const TPlot& p : expected) EXPECT_EQ(platform::WindowPixel(window_, p.X, p.Y), platform::COLORREF(p.Colour));
  FinalizeJt();
  EXPECT_EQ(platform::OpenDCCount(window_), 0);
}

TEST_F(TWindowPlot, TextBeyondTheClientAreaIsClippedByThePlatform) {
  InitializeJtHandle(window_);
  PrintHangul(-4, 24, Wansung("밟밟밟밟밟").c_str(), 0xFFFFFF, 1);
  PrintHangul(60, -8, Wansung("밟").c_str(), 0xFFFFFF, 1);
  FinalizeJt();
  EXPECT_EQ(platform::OpenDCCount(window_), 0);
}

TEST_F(TWindowPlot, TheDeviceContextIsReleasedOnceOnly) {
  InitializeJtHandle(window_);
  FinalizeJt();
  // A context of our own, possibly at the very address the library once held.
  platform::HDC ours = platform::GetDC(window_);
  InitializeJt(RecordPlot);
  FinalizeJt();
  FinalizeJt();
  EXPECT_EQ(platform::OpenDCCount(window_), 1);
  EXPECT_EQ(platform::ReleaseDC(window_, ours), 1);
}

TEST_F(TWindowPlot, InitialisingWithAWindowIsIgnoredWhileARendererExists) {
  InitializeJt(RecordPlot);
  InitializeJtHandle(window_);
  EXPECT_EQ(platform::OpenDCCount(window_), 0);
  EXPECT_FALSE(PrintAndRecord(0, 0, "A").empty());
  FinalizeJt();

  platform::HWND other = platform::CreateMemoryWindow(16, 16);
  InitializeJtHandle(window_);
  InitializeJtHandle(other);
  EXPECT_EQ(platform::OpenDCCount(other), 0);
  PrintHangul(0, 0, "A", 0xFFFFFF, 0);
  FinalizeJt();
  EXPECT_EQ(platform::OpenDCCount(window_), 0);
  bool drawn = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      drawn |= platform::WindowPixel(window_, x, y) != 0;
      EXPECT_EQ(platform::WindowPixel(other, x, y), 0u);
    }
  EXPECT_TRUE(drawn);
  platform::DestroyWindow(other);
}

TEST_F(TWindowPlot, ANullWindowGivesNoContextAndNoHarm) {
  InitializeJtHandle(nullptr);
  PrintHangul(0, 0, Wansung("한").c_str(), 0xFFFFFF, 1);
  FinalizeJt();
  // A renderer did exist: a plot routine given now is ignored until FinalizeJt.
  InitializeJtHandle(nullptr);
  InitializeJt(RecordPlot);
  PrintHangul(0, 0, "A", 0xFFFFFF, 0);
  EXPECT_TRUE(Plots().empty());
}

}  // namespace
