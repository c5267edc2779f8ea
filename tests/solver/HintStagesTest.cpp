// The hint on the built-in stages: from every stage's start and from positions reached by random
// play, the push it names, played by the real rules, does what the analysis said and leaves a
// stage that its plan still clears.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestStages.h"
#include "game/core/Driver.h"
#include "game/core/HeadlessSession.h"
#include "game/core/Hint.h"
#include "game/core/Keys.h"
#include "game/core/Solver.h"
#include "game/core/Texts.h"
#include "tests/common/DrawnStages.h"
#include "tests/common/Waiting.h"

namespace {

const std::string DataDir = DATA_DIR;

std::string StageFile(int level) {
  std::string name = DataDir + "/Stage";
  name += std::to_string(level);
  name += ".Map";
  return name;
}

// Plays commands through the playback from the position on the board, until the playback is
// over and nothing moves, or the stage is cleared.
bool PlayOn(THeadlessSession& session, const std::string& commands) {
  TSystem& system = session.System();
  system.Commands = commands + "$";
  system.ReplayOn = 1;
  system.CommandPos = 0;
  system.CommandWait = 0;
  for (int frame = 0; frame < 100000; ++frame) {
    TickObjects(session.Game());
    if (session.Map().Cleared) return true;
    if (!system.ReplayOn && !session.AnyMoving()) break;
  }
  return false;
}

// The walk to the cell the hint pushes from, a turn toward the block, and the push.
std::string HintCommands(THeadlessSession& session, const TAnalysis& analysis) {
  TPerson* figure = session.Figure();
  int cell = analysis.First.Figure;
  std::string commands = session.Map().FindWalkPath(figure->Col, figure->Row, cell % BoardSize, cell / BoardSize);
  commands += DirectionDigit[analysis.First.Direction];
  return commands + "#";
}

// Takes the hint from the position on the board and checks it; returns false when the
// position was lost (so there was no hint to take).
bool FollowHint(THeadlessSession& session) {
  TSolverBoard board = BoardOfGame(session.Game());
  TAnalysis analysis = AnalysePosition(board, HintLimits());
  EXPECT_NE(analysis.Status, ssLimitReached) << "analysed within the budget";
  if (analysis.Status != ssSolved) return false;
  if (!analysis.HasPush) {
    EXPECT_EQ(analysis.Pushes, 0);
    return true;  // a walk to a toilet is all that is left
  }
  int block = session.Map().GetCell(ObjectLayer, analysis.Slide.From % BoardSize, analysis.Slide.From / BoardSize);
  EXPECT_GE(block, 2) << "a block stands where the hint points";

  bool cleared = PlayOn(session, HintCommands(session, analysis));
  // The push did what the analysis said.
  TSolverBoard after = BoardOfGame(session.Game());
  std::vector<int> expected = board.Blocks;
  expected.erase(std::find(expected.begin(), expected.end(), analysis.Slide.From));
  if (analysis.Slide.End == seRests || analysis.Slide.End == seOnPile) expected.push_back(analysis.Slide.To);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(after.Blocks, expected);
  if (analysis.Pushes == 1 && analysis.Slide.End == seOnPile) {
    EXPECT_TRUE(cleared);
    return true;
  }
  EXPECT_FALSE(cleared);

  // The stage is still won: the rest of the plan clears it through the real rules.
  TSolveResult rest;
  rest.Status = ssSolved;
  rest.Pushes = analysis.Pushes - 1;
  rest.Plan.assign(analysis.Plan.begin() + 1, analysis.Plan.end());
  rest.Toilet = analysis.Toilet;
  std::string commands = PlanCommands(after, rest);
  if (commands.empty()) {  // no command string fits every pace: ask the solver instead
    TAnalysis again = AnalysePosition(after, HintLimits());
    EXPECT_EQ(again.Status, ssSolved);
    EXPECT_EQ(again.Pushes, analysis.Pushes - 1);
    return true;
  }
  // A plan's commands start from the facing a stage starts with; after the hinted push the figure
  // faces that push's way, and the rest may begin with a push from the same cell another way.
  session.Figure()->Facing = 0;
  EXPECT_TRUE(PlayOn(session, commands)) << "the rest of the plan clears the stage";
  return true;
}

TEST(HintStagesTest, TheHintFromEveryStartKeepsTheStageWon) {
  THeadlessSession session;
  for (int level = 1; level <= 5; ++level) {
    ASSERT_TRUE(session.Map().LoadStageFile(StageFile(level)));
    for (int stage = 1; stage <= StageCount; ++stage) {
      SCOPED_TRACE("level " + std::to_string(level) + " stage " + std::to_string(stage));
      TSolverBoard start = BoardOfStage(session, stage);
      TSolverBoard game = BoardOfGame(session.Game());
      EXPECT_EQ(game.Figure, start.Figure);
      EXPECT_EQ(game.Blocks, start.Blocks);
      EXPECT_TRUE(FollowHint(session)) << "every built-in stage can be won from its start";
    }
  }
}

TEST(HintStagesTest, TheHintAfterRandomPlayKeepsTheStageWonOrThePositionIsLost) {
  THeadlessSession session;
  TRandom random(15);
  int followed = 0, lost = 0;
  for (int level = 1; level <= 3; ++level) {
    ASSERT_TRUE(session.Map().LoadStageFile(StageFile(level)));
    for (int stage = 1; stage <= StageCount; ++stage) {
      SCOPED_TRACE("level " + std::to_string(level) + " stage " + std::to_string(stage));
      session.Map().NextStage = stage;
      session.Map().LoadStage();
      std::string commands;
      for (int i = 0; i < 30; ++i) commands += "8246#"[random.Below(5)];
      if (PlayOn(session, commands)) continue;  // cleared by chance
      if (FollowHint(session))
        ++followed;
      else
        ++lost;
    }
  }
  EXPECT_GT(followed, 0);
  EXPECT_GT(lost, 0) << "random play loses some stages";
}

// The warning through the game's frames: the island is lost when the block left of the figure's
// column is pushed into the sea, and the game says so within a second of frames.
TEST(HintStagesTest, ALosingPushIsToldWithinASecond) {
  THeadlessSession session;
  session.Map().Stages[1] = StageFromText(drawn::IslandOfThreeBlocks);
  session.Game().SelectedLevel = 0;  // the set in memory
  session.Game().SelectedStage = 1;
  session.Start();
  auto warned = [&session] {
    for (const auto& printed : session.Host().Printed)
      if (printed.Text.find(Wansung("이제 이 판은 풀 수 없어요")) != std::string::npos) return true;
    return false;
  };
  TSystem& system = session.System();
  const std::string losing = "24#";
  system.Commands = losing + "$";
  system.ReplayOn = 1;
  // Not before the losing push (the last "#"), and then within a second after its block stops.
  int stopped = -1, frame = 0;
  for (; frame < 2000 && !warned(); ++frame) {
    session.Host().Printed.clear();
    session.RunFrames(1);
    ASSERT_TRUE(WaitForAnalysis(session.Game()));
    if (system.ReplayOn && system.CommandPos < static_cast<int>(losing.size())) {
      EXPECT_FALSE(warned()) << "frame " << frame;
    } else if (stopped < 0 && !session.AnyMoving()) {
      stopped = frame;
    }
  }
  ASSERT_GE(stopped, 0);
  int after = frame - stopped;
  EXPECT_TRUE(warned());
  EXPECT_LE(after * static_cast<int>(session.MsPerFrame), 1000) << "shown within a second of frames";
}

// A walled field of twenty-two blocks: some 200 000 positions for the solver.
const std::vector<std::string_view> FieldOfManyBlocks = {
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~;;;;;;;;;~~~~~",
    "~~;~.@.....~;;~~~",
    "~~;o#.;oo.oo.;~~~",
    "~~;~x.~..#o~.;~~~",
    "~~;o.oo.o~o.#;~~~",
    "~~;..#.#..oo.;~~~",
    "~~;...oo~.~o;;~~~",
    "~~;...;.x~.o.;~~~",
    "~~;;..x.~ooo.;~~~",
    "~~~;.~.T..oo.;~~~",
    "~~~;;;;;;;;;;;~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~"
};

// Storing a board too large for the search made in the frame: the store waits for the analysis
// beside the frames (the game says it is solving) and then stores the board.
TEST(HintStagesTest, StoringALargeBoardWaitsForTheAnalysisThenStores) {
  THeadlessSession session;
  session.Map().Stages[1] = StageFromText(FieldOfManyBlocks);
  session.Game().Options.EditMode = 1;
  session.Game().SelectedLevel = 0;
  session.Game().SelectedStage = 1;
  session.Start();
  TLayerBytes& stored = session.Map().Stages[1].Object;
  ASSERT_NE(session.Map().Board.Object[0], 99);
  stored[0] = 99;  // told apart from the board, which storing copies
  THeadlessHost& host = session.Host();
  host.Press(vk::Escape);
  session.RunFrames(1);
  for (int i = 1; i < 4; ++i) {
    host.Press(vk::Down);
    session.RunFrames(1);
  }
  host.Press(vk::Return);  // "< 이번 판 저장 하자 >"
  session.RunFrames(1);
  EXPECT_EQ(session.Game().Hint.Check, ecStoreWaits);
  EXPECT_EQ(stored[0], 99) << "not stored yet";
  host.Printed.clear();
  session.RunFrames(1);
  bool solving = false;
  for (const auto& printed : host.Printed) solving = solving || printed.Text == Wansung("푸는 중...");
  EXPECT_TRUE(solving);
  ASSERT_TRUE(WaitForAnalysis(session.Game()));
  EXPECT_EQ(session.Game().Hint.Check, ecStored);
  EXPECT_EQ(stored, session.Map().Board.Object) << "stored";
  host.Printed.clear();
  session.RunFrames(1);
  bool said = false;
  for (const auto& printed : host.Printed) said = said || printed.Text == Wansung("이 판을 저장했어요");
  EXPECT_TRUE(said) << "the screen says it was stored";
}

// The game's own hint, beside the frames, settles the room of seven blocks before the water within
// its budget.
TEST(HintBudgetTest, TheGamesHintSettlesARoomOfSevenBlocksBeforeAChannelOfWater) {
  THeadlessSession session;
  session.Map().Stages[1] = StageFromText(WaterChannelRoom);
  session.Game().SelectedLevel = 0;
  session.Start();
  session.Host().Press(vk::H);
  session.RunFrames(1);
  ASSERT_TRUE(WaitForAnalysis(session.Game(), testwait::Deadline));
  const THintState& hint = session.Game().Hint;
  ASSERT_TRUE(hint.Answer);
  EXPECT_EQ(hint.Answer->Status, ssSolved);
  EXPECT_EQ(hint.Answer->Pushes, 7);
  session.RunFrames(1);
  EXPECT_TRUE(hint.Shown);
}

}  // namespace
