// The soak's board check: it holds on a sound game and names each kind of disagreement.
#include <gtest/gtest.h>

#include <functional>

#include "game/core/HeadlessSession.h"
#include "tests/soak/BoardCheck.h"

namespace {

class BoardCheckTest : public ::testing::Test {
 public:
  void SetUp() override {
    session.Game().SelectedLevel = 0;
    TStageRecord& stage = session.Map().Stages[1];
    stage.Object[CellIndex(8, 8)] = 1;
    stage.Object[CellIndex(3, 3)] = 2;
    stage.Object[CellIndex(5, 3)] = 3;
    session.Start();
  }
  std::string Check() { return CheckBoard(session.System(), session.Map()); }
  std::uint8_t& Cell(int col, int row) { return session.Map().Board.Object[CellIndex(col, row)]; }
  THeadlessSession session;
};

TEST_F(BoardCheckTest, ASoundGameAndAMoveInProgressPass) {
  EXPECT_EQ(Check(), "");
  session.Object(2)->TryMove(1, 0);
  EXPECT_EQ(Check(), "");
  session.RunFrames(40);
  EXPECT_EQ(Check(), "");
}

TEST_F(BoardCheckTest, EachDisagreementIsFound) {
  struct TCase {
    const char* Name;
    std::function<void(BoardCheckTest&)> Break;
    const char* Expected;  // part of the fault's text
  };
  const TCase cases[] = {
      {"no figure", [](BoardCheckTest& t) { t.session.System().DestroyObject(1); }, "no figure"},
      {"cell names another", [](BoardCheckTest& t) { t.Cell(3, 3) = 3; }, "object 2"},
      {"object off its cell", [](BoardCheckTest& t) { t.session.Object(2)->Col = 4; }, "object 2"},
      {"number above 50", [](BoardCheckTest& t) { t.Cell(0, 0) = 77; }, "holds 77"},
      {"stray reservation", [](BoardCheckTest& t) { t.Cell(0, 0) = 102; }, "reserved for object 2"},
      {"move without reservation",
       [](BoardCheckTest& t) {
         t.session.Object(3)->Moving = 1;
         t.session.Object(3)->MoveCol = 1;
       },
       "moves to"},
      {"live above ObjectCount", [](BoardCheckTest& t) { t.session.Game().ObjectCount = 2; }, "above ObjectCount"},
      {"picture index", [](BoardCheckTest& t) { t.session.Figure()->AnimFrame = 3; }, "picture index"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    session.Map().NextStage = 1;
    session.Map().LoadStage();
    ASSERT_EQ(Check(), "");
    c.Break(*this);
    EXPECT_NE(Check().find(c.Expected), std::string::npos) << Check();
  }
}

}  // namespace
