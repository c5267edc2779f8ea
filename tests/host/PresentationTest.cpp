// The game window's sizing and pacing rules: where the picture goes in a window
// or on a screen of any size, and when frames run.
#include <gtest/gtest.h>

#include <vector>

#include "game/host/Presentation.h"

namespace {

TEST(FitPictureTest, WholeScalesWhereTheyFitSmoothOnlyBelowTheSurface) {
  struct Case {
    int areaW, areaH, surfW, surfH;
    TPictureFit fit;
  };
  const Case cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480, false, 1}},       // a window of the picture's size
      {1024, 768, 640, 480, {192, 144, 640, 480, false, 1}},  // 1.6 fits: 1, centred
      {1024, 768, 800, 600, {112, 84, 800, 600, false, 1}},
      {1920, 1080, 640, 480, {320, 60, 1280, 960, false, 2}},  // 2.25 fits: 2
      {1920, 1080, 800, 600, {560, 240, 800, 600, false, 1}},
      {2560, 1440, 640, 480, {320, 0, 1920, 1440, false, 3}},  // height limits
      {1280, 2000, 640, 480, {0, 520, 1280, 960, false, 2}},   // width limits
      {640, 480, 800, 600, {0, 0, 640, 480, true, 0.8}},       // smaller screen: shrunk, smooth
      {700, 300, 800, 600, {150, 0, 400, 300, true, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.areaW << "x" << c.areaH << " showing " << c.surfW << "x" << c.surfH);
    TPictureFit fit = FitPicture(c.areaW, c.areaH, c.surfW, c.surfH);
    EXPECT_EQ(fit.Left, c.fit.Left);
    EXPECT_EQ(fit.Top, c.fit.Top);
    EXPECT_EQ(fit.Width, c.fit.Width);
    EXPECT_EQ(fit.Height, c.fit.Height);
    EXPECT_EQ(fit.Smooth, c.fit.Smooth);
    EXPECT_DOUBLE_EQ(fit.Scale, c.fit.Scale);
  }
  // A window not yet sized shows nothing rather than dividing by zero.
  TPictureFit empty = FitPicture(0, 0, 640, 480);
  EXPECT_EQ(empty.Width, 0);
  EXPECT_EQ(empty.Height, 0);
}

TEST(FrameRateTest, TheDisplaysRateWithSyncAndFifteenWithout) {
  EXPECT_DOUBLE_EQ(FrameRateFor(true, 60), 60);
  EXPECT_DOUBLE_EQ(FrameRateFor(true, 144), 144);
  EXPECT_DOUBLE_EQ(FrameRateFor(true, 59.94), 59.94);
  EXPECT_DOUBLE_EQ(FrameRateFor(true, 0), 60) << "no rate reported";
  EXPECT_DOUBLE_EQ(FrameRateFor(true, 5000), 60) << "an implausible rate";
  EXPECT_DOUBLE_EQ(FrameRateFor(false, 60), 15);
  EXPECT_DOUBLE_EQ(FrameRateFor(false, 144), 15);
}

// Runs the pacer as the window's timer does: it wakes at `wakes` (one late wake
// after another), running a frame whenever one is due. Returns the frame times.
std::vector<double> RunPacer(double rate, const std::vector<double>& wakes) {
  TFramePacer pacer;
  pacer.Start(wakes.front(), rate);
  std::vector<double> frames;
  for (double now : wakes)
    if (pacer.Due(now)) {
      pacer.FrameRun(now);
      frames.push_back(now);
    }
  return frames;
}

TEST(FramePacerTest, OneFramePerPeriodWithoutDriftOrBursts) {
  // Woken every millisecond for a second: 60 frames exactly, the first at once.
  std::vector<double> everyMs;
  for (int t = 0; t < 1000; ++t) everyMs.push_back(t);
  std::vector<double> frames = RunPacer(60, everyMs);
  EXPECT_EQ(frames.size(), 60u);
  EXPECT_EQ(frames.front(), 0);
  // The warm-up over 49 frames then measures the display's rate.
  double measured = 49 * 1000.0 / (frames[49] - frames[0]);
  EXPECT_NEAR(measured, 60, 0.5);
  EXPECT_EQ(RunPacer(15, everyMs).size(), 15u);

  // Timers that fire up to a few milliseconds late do not slow the rate down.
  std::vector<double> late{0};
  for (int k = 1; k < 60; ++k) late.push_back(k * 1000.0 / 60 + 1 + (k % 3) * 4);
  EXPECT_EQ(RunPacer(60, late).size(), 60u);

  // After a pause of half a second the schedule starts afresh: no burst of
  // frames to make up for the ones missed.
  TFramePacer pacer;
  pacer.Start(0, 60);
  pacer.FrameRun(0);
  pacer.FrameRun(500);
  EXPECT_FALSE(pacer.Due(501));
  EXPECT_NEAR(pacer.Wait(500), 1000.0 / 60, 1e-9);
}

}  // namespace
