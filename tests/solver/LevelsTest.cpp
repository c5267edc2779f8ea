// Levels 2 to 5: every stage comes out of the idea-first search as it is kept, and together with
// the first level they keep the caps, the idea counts and the order by insight.
#include <gtest/gtest.h>

#include <string>

#include "IdeaGen.h"
#include "Levels.h"
#include "Shapes.h"

namespace {

using namespace stagegen;

// One stage a test, so that ctest spreads the regrowing over every core (a stage takes seconds,
// far more under the sanitizers).
class LevelsGrowTest : public testing::TestWithParam<int> {};

TEST_P(LevelsGrowTest, TheStageIsWhatItsIdeaAndSeedGrow) {
  ASSERT_EQ(LaterStages().size(), 60u);
  const TGrownKept& kept = LaterStages()[static_cast<std::size_t>(GetParam())];
  SCOPED_TRACE(std::string(kept.Idea) + " " + std::to_string(kept.Seed) + " " + std::to_string(kept.Rounds));
  std::optional<TGrownStage> grown = GrowIdea(IdeaNamed(kept.Idea), kept.Seed, kept.Rounds);
  ASSERT_TRUE(grown.has_value());
  std::vector<std::string> rows(kept.Rows.begin(), kept.Rows.end());
  EXPECT_EQ(DrawingOf(grown->Stage), rows);
}

// Named "LEVEL_STAGE": the 60 stages of levels 2 to 5.
INSTANTIATE_TEST_SUITE_P(Level, LevelsGrowTest, testing::Range(0, 60), [](const testing::TestParamInfo<int>& stage) {
  return std::to_string(stage.param / 15 + 2) + "_" + std::to_string(stage.param % 15 + 1);
});

TEST(LevelsTest, TheFiveLevelsKeepTheirCapsIdeasOrderAndACleanAudit) {
  std::vector<TLevelStage> stages = MeasureLevels(true);
  ASSERT_EQ(stages.size(), 75u);
  for (const std::string& fault : LevelFaults(stages)) ADD_FAILURE() << fault;
  EXPECT_LE(InsightPushCorrelation(stages), MaxInsightPushCorrelation);

  // Insight that only follows the pushes is found, and so is a stage over the pushes of a long
  // one past the number the game allows.
  std::vector<TLevelStage> lengthOnly = stages;
  for (std::size_t i = 0; i < lengthOnly.size(); ++i)
    lengthOnly[i].Grade.Insight = lengthOnly[i].Grade.Pushes * 100 + static_cast<int>(i);
  std::string all;
  for (const std::string& fault : LevelFaults(lengthOnly)) all += fault + "\n";
  EXPECT_NE(all.find("insight ranks with pushes"), std::string::npos) << all;
  for (std::size_t i = 20; i < 23; ++i) lengthOnly[i].Grade.Pushes = LongStagePushes + 1;
  all.clear();
  for (const std::string& fault : LevelFaults(lengthOnly)) all += fault + "\n";
  EXPECT_NE(all.find("3 stages of more than"), std::string::npos) << all;
}

TEST(LevelsTest, FaultsAreFound) {
  std::vector<TLevelStage> stages = MeasureLevels(false);
  // Out of order, too many of one idea, and a hard stage with too many blocks.
  std::swap(stages[3], stages[50]);
  for (int i = 0; i < 5; ++i) stages[static_cast<std::size_t>(i)].Idea = stages[50].Idea;
  stages[59].Grade.Blocks = HardLevelMaxBlocks + 1;
  std::string all;
  for (const std::string& fault : LevelFaults(stages)) all += fault + "\n";
  EXPECT_NE(all.find("insight"), std::string::npos) << all;
  EXPECT_NE(all.find("is used by"), std::string::npos) << all;
  EXPECT_NE(all.find("level 5 stage 15"), std::string::npos) << all;
  EXPECT_NE(all.find("blocks"), std::string::npos) << all;
}

}  // namespace
