// The kept stages of the levels: each drawing is in the form the reworking search works on, and
// the search still makes the kept drawings from their recipe and seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Sets.h"
#include "Shapes.h"

namespace {

using namespace stagegen;

std::vector<std::string> RowsOf(const TKeptStage& kept) { return {kept.Rows.begin(), kept.Rows.end()}; }

TEST(KeptStagesTest, EveryDrawingIsInTheFormTheSearchWorksOn) {
  for (const TKeptStage& kept : KeptStages()) {
    SCOPED_TRACE(kept.Recipe < 0 ? std::string(kept.Name)
                                 : std::to_string(kept.Recipe) + "/" + std::to_string(kept.Seed));
    TOldStage stage = StageFromRows(kept.Rows);
    EXPECT_EQ(DrawingOf(stage), RowsOf(kept)) << "a drawing with sea around it, or ragged rows";
    EXPECT_TRUE(Canonical(stage).Cells == stage.Cells);
  }
}

TEST(KeptStagesTest, TheSearchRemakesTheKeptDrawingsFromTheirSeeds) {
  // The cheapest few to remake (the search's random choices must not change, or every kept seed
  // would give another stage).
  std::vector<const TKeptStage*> shaped;
  for (const TKeptStage& kept : KeptStages())
    if (kept.Recipe >= 0) shaped.push_back(&kept);
  std::sort(shaped.begin(), shaped.end(),
            [](const TKeptStage* a, const TKeptStage* b) { return a->Pushes * a->Rounds < b->Pushes * b->Rounds; });
  ASSERT_GE(shaped.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const TKeptStage& kept = *shaped[i];
    SCOPED_TRACE(std::to_string(kept.Recipe) + "/" + std::to_string(kept.Seed));
    std::optional<TOldStage> made = Evolve(kept.Recipe, kept.Seed, kept.Pushes, kept.Rounds);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(DrawingOf(*made), RowsOf(kept));
  }
}

}  // namespace
