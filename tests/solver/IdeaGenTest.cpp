// The idea-first search: what it grows serves its idea, holds nothing that can be taken away, and
// comes out the same for the same idea and seed.
#include <gtest/gtest.h>

#include <string>

#include "IdeaGen.h"
#include "Shapes.h"
#include "game/core/Audit.h"

namespace {

using namespace stagegen;

TEST(IdeaGenTest, AGrownStageNeedsItsIdeasRulesAndNothingMore) {
  for (const char* name : {"backstop", "bridge", "sea-gate"}) {
    SCOPED_TRACE(name);
    const TIdea& idea = IdeaNamed(name);
    std::optional<TGrownStage> grown;
    // Stops at the first seed that grows a stage, so a seed that yields nothing is passed over and
    // the test fails only when all six do.
    for (std::uint64_t seed = 1; seed <= 6 && !grown; ++seed) grown = GrowIdea(idea, seed, 300);
    ASSERT_TRUE(grown.has_value()) << "no seed of 1..6 grew a stage";
    // Masking with the idea's rules lets the stage need further rules as well; only a missing one
    // fails.
    EXPECT_EQ(grown->Needed & idea.Rules, idea.Rules) << RuleNames(grown->Needed);
    EXPECT_TRUE(ServesIdea(grown->Stage, idea));
    EXPECT_TRUE(AuditStage(SolverBoardOf(grown->Stage)).Idle.empty());
    EXPECT_TRUE(Canonical(grown->Stage).Cells == grown->Stage.Cells);
  }
}

TEST(IdeaGenTest, TheSameIdeaAndSeedGrowTheSameStage) {
  const TIdea& idea = IdeaNamed("backstop");
  // Seed 4 is the control: a search that ignored its seed would still make the first two equal.
  std::optional<TGrownStage> a = GrowIdea(idea, 2, 200), b = GrowIdea(idea, 2, 200), c = GrowIdea(idea, 4, 200);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(DrawingOf(a->Stage), DrawingOf(b->Stage));
  EXPECT_NE(DrawingOf(a->Stage), DrawingOf(c->Stage));
}

TEST(IdeaGenTest, LandTheFigureCanNeverReachBecomesSea) {
  // The water in column 4 cuts off the two land columns on the right. Once they are sea, trimming
  // leaves four cells of one row.
  TOldStage stage = StageFromRows({"@.oP~..", "~~~~~.."});
  TOldStage kept = WithoutStrayLand(stage);
  EXPECT_EQ(DrawingOf(Canonical(kept)), (std::vector<std::string>{"@.oP"}));
}

}  // namespace
