// The sets' stage check on small two-level drawings made to show each fault, and that every shipped
// stage of the terrace and bonus sets starts on a terrace (the audit of those stages is in
// AuditTest).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bonus.h"
#include "game/core/HeadlessSession.h"
#include "textlib/WS2JH.h"

namespace {

using namespace stagegen;

// Takes the way a shipped stage takes: the drawing becomes a stage record in slot 1 of a throwaway
// session, and the board is read back from that slot. In the cases below a row has three parts of
// equal width split by '|': the floor, a height digit per cell, then the figure and blocks.
TSolverBoard BoardOfRows(const std::vector<std::string_view>& rows) {
  THeadlessSession session;
  session.Map().Stages[1] = StageRecordOf(TerraceFromRows(rows));
  return BoardOfStage(session, 1);
}

// Counts lines, not occurrences: each comparison adds 0 or 1, so a line holding `part` twice still
// counts once.
int Count(const std::vector<std::string>& findings, const std::string& part) {
  int count = 0;
  for (const std::string& line : findings) count += line.find(part) != std::string::npos;
  return count;
}

struct TFindingCase {
  const char* Name;
  std::vector<std::string_view> Rows;
  int Idle, Unreached, OffScreen;
};

TEST(StageFindingsTest, NamesWhatDoesNothingWhatIsNeverReachedAndWhatIsOffScreen) {
  const TFindingCase cases[] = {
      {"a block sunk in the terrace's water is the bridge", {"--~T|1111|@o.."}, 0, 0, 0},
      {"a block beside the way", {",,..T|11000|@....", ",,...|11000|....o"}, 1, 0, 0},
      {"a pool beside the way", {",,..T|11000|@....", ",,.~.|11000|.....", ",,...|11000|....."}, 1, 0, 0},
      {"a marked cell beside the way", {",,..T|11000|@....", ",,.x.|11000|.....", ",,...|11000|....."}, 1, 0, 0},
      {"a marked cell the walk must go round", {",,.xT|11000|@....", ",,...|11000|....."}, 0, 0, 0},
      {"land beyond the sea", {",,.T~.|110000|@....."}, 0, 1, 0},
      {"a pile far along the shore",
       {",,..............P|11000000000000000|@o..............."}, 0, 0, 1},
  };
  for (const TFindingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSolverBoard board = BoardOfRows(c.Rows);
    // Pieces are judged only on a stage that can be won, so an unsolvable drawing would make the
    // counts below meaningless. The assert leaves the whole test, later cases included.
    ASSERT_EQ(Solve(board).Status, ssSolved);
    std::vector<std::string> findings = StageFindings(board);
    EXPECT_EQ(Count(findings, "does nothing"), c.Idle);
    EXPECT_EQ(Count(findings, "is never reached"), c.Unreached);
    EXPECT_EQ(Count(findings, "is not in the first frame"), c.OffScreen);
    // Catches a finding worded in none of the three ways: "land beyond the sea" must give 0 + 1 +
    // 0 = 1 line in total.
    EXPECT_EQ(findings.size(), static_cast<std::size_t>(c.Idle + c.Unreached + c.OffScreen));
  }
}

TEST(StageFindingsTest, AStageWithoutASolutionSaysSo) {
  // The first drawing above without its block, so nothing can fill the water before the toilet.
  TSolverBoard board = BoardOfRows({"--~T|1111|@..."});
  ASSERT_NE(Solve(board).Status, ssSolved);
  std::vector<std::string> findings = StageFindings(board);
  // Must stop here when empty, since front() on an empty vector is undefined.
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings.front(), "no solution: no piece was judged");
}

TEST(StageSetsCheckTest, EveryShippedStageStartsOnATerrace) {
  for (const char* name : {"Terraces.mdf", "Cliffs.mdf", "Shores.mdf", "Drops.mdf"}) {
    THeadlessSession session;
    ASSERT_TRUE(session.Map().LoadStageFile(std::string(DATA_DIR) + "/sets/" + name)) << name;
    for (int stage = 1; stage <= StageCount; ++stage) {
      TSolverBoard board = BoardOfStage(session, stage);
      // Figure is a cell index into Height; a start at 0 or at 2 fails alike.
      EXPECT_EQ(board.Height[static_cast<std::size_t>(board.Figure)], 1) << name << " stage " << stage;
    }
  }
}

}  // namespace
