// Frame timing and the caption lines.
#include "TestStages.h"

#include "game/core/Notice.h"
#include "game/core/Texts.h"
#include "game/objects/Hud.h"
#include "game/objects/Sprites.h"

namespace {

// Sets a simulated host's frame counter and clock by hand, ends a frame and checks the pace, the
// counter and the pointer confinement. The timing tests go through FinishAt, which supplies a
// frame number and an elapsed time. The caption tests call StageCaption directly, or play one
// frame and read what the host recorded. Warm-up frames have negative numbers, counted from -50.
class HudTest : public GameTest {
 protected:
  // One FinishFrame at warm-up frame n, `elapsed` ms after the activation.
  void FinishAt(int n, std::uint32_t elapsed) {
    Host().FrameCount = n;
    Host().ActivationTick = 5000;
    Host().Clock = 5000 + elapsed;
    FinishFrame(Game());
  }
};

TEST_F(HudTest, TheWarmUpSetsThePaceFromTheMeasuredRate) {
  struct Case {
    int n;
    std::uint32_t elapsed;
    double rate;
    int walkFrame, faceCount;
  };
  const Case cases[] = {
      {-44, 100, 60, 12, 4},  // 6 frames in 100 ms
      {-37, 1000, 13, 3, 1},  // 13 frames in a second: 2.6 and 0.87
      {-46, 1000, 4, 1, 0},   // 0.8 rounds to 1, and nothing keeps Game().FaceCount up
      {-49, 1, 1000, 200, 67},
  };
  SetStage({"@"});
  Play();
  Game().Options.FrameSync = 1;
  // Frames count from -50, so n = -44 means 6 frames, and 6 * 1000 / 100 ms is 60. WalkFrame is
  // the rate / 5 and FaceCount the rate / 15, both rounded: 12 and 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    FinishAt(c.n, c.elapsed);
    EXPECT_DOUBLE_EQ(session.System().FrameRate, c.rate);
    EXPECT_EQ(Game().WalkFrame, c.walkFrame);
    EXPECT_EQ(Game().FaceCount, c.faceCount);
    EXPECT_EQ(Host().FrameCount, c.n + 1);
  }
}

TEST_F(HudTest, WithoutFrameSyncOrOutsideTheWarmUpThePaceStays) {
  SetStage({"@"});
  Play();
  FinishAt(-44, 100);
  EXPECT_DOUBLE_EQ(session.System().FrameRate, 60);
  // Six frames in 100 ms would give a rate of 60 too, so WalkFrame staying at 3 instead of 12 is
  // what shows that nothing was measured.
  EXPECT_EQ(Game().WalkFrame, 3);
  EXPECT_EQ(Game().FaceCount, 1);
  Game().Options.FrameSync = 1;
  // A rate of 0 marks the field, so a write by one of the next three calls would show.
  session.System().FrameRate = 0;
  FinishAt(-44, 0);  // no time has passed
  FinishAt(0, 100);
  FinishAt(7, 100);
  EXPECT_DOUBLE_EQ(session.System().FrameRate, 0);
  EXPECT_EQ(Game().WalkFrame, 3);
}

// A game after a synchronised one in the same run: the launcher's game comes back with the pace
// the warm-up measured (60 frames a second here), and the next game starts from it.
TEST_F(HudTest, AGameWithoutFrameSyncStartsAtTheFixedPaceWhateverCameBefore) {
  SetStage({"@"});
  Play();
  Game().Options.FrameSync = 1;
  FinishAt(-44, 100);
  ASSERT_EQ(Game().WalkFrame, 12);
  ASSERT_EQ(Game().FaceCount, 4);
  struct Case {
    bool frameSync;
    int walkFrame, faceCount;
  };
  const Case cases[] = {
      {false, FixedWalkFrame, FixedFaceCount},  // the fixed pace, not the last one measured
      {true, 12, 4},                            // the last one measured, until the warm-up measures again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameSync);
    TGame next = Game();
    next.Options.FrameSync = c.frameSync;
    SetStartingPace(next);
    EXPECT_EQ(next.WalkFrame, c.walkFrame);
    EXPECT_EQ(next.FaceCount, c.faceCount);
  }
}

TEST_F(HudTest, TheFirstFrameAfterAnActivationConfinesThePointerInFullScreenOnly) {
  SetStage({"@"});
  Play();
  Game().Options.FullScreen = 0;
  FinishAt(-50, 40);
  EXPECT_EQ(Host().ActivationTick, 5040u);
  EXPECT_FALSE(Host().Confinement.has_value());
  Game().Options.FullScreen = 1;
  FinishAt(-50, 40);
  ASSERT_TRUE(Host().Confinement.has_value());
  EXPECT_EQ(*Host().Confinement, (TRect{0, 0, 621, 456}));
  EXPECT_EQ(Host().Pointer, (TPoint{20, 456}));
}

TEST_F(HudTest, Captions) {
  // The IQ number is 90 + 10 * level, here 90 + 30. Level 0 has a name instead, and a one-digit
  // stage is padded to two places.
  EXPECT_EQ(StageCaption(3, 7), Wansung("IQ 120 수준 ( 7 판)"));
  EXPECT_EQ(StageCaption(5, 15), Wansung("IQ 140 수준 (15 판)"));
  EXPECT_EQ(StageCaption(0, 12), Wansung("사용자 정의 (12 판)"));
  EXPECT_EQ(StageCaption(1, 1), Wansung("IQ 100 수준 ( 1 판)"));
}

TEST_F(HudTest, CaptionBarCaptionAndMakerLineStandWhereTheyShould) {
  for (bool high : {false, true}) {
    SCOPED_TRACE(high);
    session.Reset();
    Game().Options.HighResolution = high;
    Map().Stages[12] = StageFromText({"@"}, "abc");
    Play(12);
    Host().RecordSprites = true;
    Frames(1);
    // The bar stays centred: 80 is half of the 160 pixels by which the screen widens from 640 to
    // 800.
    int x0 = high ? 244 : 164;
    EXPECT_EQ(Host().Sprites.back().Source, sheet::CaptionBar);
    EXPECT_EQ(Host().Sprites.back().X, x0);
    EXPECT_EQ(Host().Sprites.back().Y, 10);
    EXPECT_TRUE(Host().Sprites.back().Exact);
    ASSERT_EQ(Host().Printed.size(), 2u);
    EXPECT_EQ(Host().Printed[0].Text, Wansung("사용자 정의 (12 판)"));
    EXPECT_EQ(Host().Printed[0].X, x0 + 78);
    EXPECT_EQ(Host().Printed[0].Y, 17);
    EXPECT_TRUE(Host().Printed[0].Outline);
    EXPECT_EQ(Host().Printed[0].Colour, 0x00FA32DCu);
    EXPECT_EQ(Host().Printed[1].Text, Wansung("판구성 : abc"));
    EXPECT_EQ(Host().Printed[1].X, 10);
    // Both values lie 26 above the lower edge: 600 - 26 and 480 - 26.
    EXPECT_EQ(Host().Printed[1].Y, high ? 574 : 454);
    EXPECT_FALSE(Host().Printed[1].Outline);
    EXPECT_EQ(Host().Printed[1].Colour, 0x00D2E6FAu);
    ASSERT_FALSE(Host().Presented.empty());
    EXPECT_FALSE(Host().Presented.back().has_value());
  }
  session.Reset();
  SetStage({"@"});
  Play();
  Frames(1);
  EXPECT_EQ(Host().Printed[1].Text, Wansung("판구성 : "));
}

// A notice stands in lines under the hint's line, each centred; a line wider than the screen is
// broken into lines that fit, never inside a character.
TEST_F(HudTest, ANoticeIsPrintedInLinesThatFitTheScreen) {
  const std::string hangul = [] {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "한";
    return text;
  }();
  const std::vector<std::string> lines = {"짧은 줄", std::string(200, 'a'), hangul};
  for (bool high : {false, true}) {
    SCOPED_TRACE(high);
    session.Reset();
    Game().Options.HighResolution = high;
    SetStage({"@"});
    Play();
    PostNotice(Game(), lines);
    Host().Printed.clear();
    Frames(1);
    const int width = high ? 800 : 640;
    std::vector<std::string> shown;
    int y = 72;
    for (const auto& printed : Host().Printed) {
      if (printed.Y < 72) continue;   // the caption
      if (printed.Y > 400) continue;  // the maker line
      const int pixels = 8 * static_cast<int>(printed.Text.size());
      EXPECT_LE(pixels, width - 16) << printed.Text;
      EXPECT_EQ(printed.X, (width - pixels) / 2);
      EXPECT_EQ(printed.Y, y);
      EXPECT_EQ(printed.Colour, 0x005A78FFu);
      y += 20;
      shown.push_back(printed.Text);
    }
    const std::size_t perLine = static_cast<std::size_t>(width - 16) / 8;  // ASCII characters
    std::vector<std::string> expected = {Wansung(lines[0])};
    for (std::size_t at = 0; at < 200; at += perLine) expected.push_back(std::string(200, 'a').substr(at, perLine));
    const std::string wide = Wansung(hangul);
    for (std::size_t at = 0; at < wide.size(); at += perLine / 2 * 2)
      expected.push_back(wide.substr(at, perLine / 2 * 2));
    EXPECT_EQ(shown, expected);
  }
}

}  // namespace
