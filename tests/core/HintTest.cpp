// The hint (H), the lost-stage warning, the editor's check (F5) and the question before an
// unsolvable board is stored.
#include <algorithm>
#include <functional>
#include <string>

#include "TestStages.h"
#include "game/core/Hint.h"
#include "game/core/Texts.h"
#include "game/objects/Board.h"
#include "game/objects/Sprites.h"
#include "tests/common/Waiting.h"

namespace {

// A walled room: the block can go up and then left onto the pile (two pushes); pushed toward
// column + 1 first it ends on column 5, where it can only go up and down: lost.
const std::vector<std::string_view> Room = {
    "#######",  //
    "#P....#",  //
    "#.....#",  //
    "#..o..#",  //
    "#..@..#",  //
    "#######",
};

class HintTest : public GameTest {
 protected:
  // Plays a command string through the playback until it ends and nothing moves.
  void PlayCommands(const std::string& commands) {
    TSystem& system = session.System();
    system.Commands = commands + "$";
    system.ReplayOn = 1;
    system.CommandPos = 0;
    system.CommandWait = 0;
    for (int i = 0; i < 1000 && (system.ReplayOn || session.AnyMoving()); ++i) Frames(1);
  }
  // Waits for the analysis, then shows its answer in one frame; returns the texts printed.
  std::vector<std::string> AnalysedFrame() {
    EXPECT_TRUE(WaitForAnalysis(Game()));
    Host().Printed.clear();
    Host().Sprites.clear();
    Host().RecordSprites = true;
    Frames(1);
    std::vector<std::string> texts;
    for (const auto& printed : Host().Printed) texts.push_back(printed.Text);
    return texts;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& utf8) {
    std::string wanted = Wansung(utf8);
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& text) { return text.find(wanted) != std::string::npos; });
  }
  // The texts printed for the lost-stage warning: the part before the long dash.
  static bool Warns(const std::vector<std::string>& texts) { return Has(texts, "이제 이 판은 풀 수 없어요 "); }
  // The edit menu's store item.
  void ChooseStore() {
    Host().Press(vk::Escape);
    Frames(1);
    for (int i = 1; i < 4; ++i) {
      Host().Press(vk::Down);
      Frames(1);
    }
    Host().Press(vk::Return);
    Frames(1);
  }
  // Stage 1's cell (col, row) becomes a toilet on a height above the walls.
  void RaisedToilet(int col, int row) {
    Map().Stages[1].Floor[CellIndex(col, row)] = fkToilet;
    Map().Stages[1].Height[CellIndex(col, row)] = 2;
  }
  int SpritesOf(const TRect& picture) {
    return static_cast<int>(std::count_if(Host().Sprites.begin(), Host().Sprites.end(),
                                          [&](const auto& sprite) { return sprite.Source == picture; }));
  }
};

TEST(HintBoardTest, TheBoardOfAGameIsItsRestingPositionAndWalkingKeepsThePosition) {
  THeadlessSession session;
  session.Map().Stages[1] = StageFromText(Room);
  session.Game().SelectedLevel = 0;
  session.Start();
  TSolverBoard board = BoardOfGame(session.Game());
  EXPECT_EQ(board.Figure, CellIndex(3, 4));
  EXPECT_EQ(board.Blocks, std::vector<int>{CellIndex(3, 3)});
  EXPECT_EQ(board.Height[CellIndex(0, 0)], 1);

  TSolverBoard walked = board;
  walked.Figure = CellIndex(5, 1);
  EXPECT_TRUE(SamePosition(board, walked)) << "the figure can walk there and back";
  walked.Figure = CellIndex(0, 0);
  EXPECT_FALSE(SamePosition(board, walked)) << "a figure on the wall cannot come down and go back up";
  walked = board;
  walked.Blocks = {CellIndex(3, 2)};
  EXPECT_FALSE(SamePosition(board, walked));
  walked = board;
  walked.Floor[CellIndex(2, 2)] = fkFilledWater;
  EXPECT_FALSE(SamePosition(board, walked));
}

// A wait for the analysis while a block slides ends once the analyser has answered, though no frame
// can take the answer before the block rests: it must not wait out its whole deadline.
TEST_F(HintTest, WaitingForTheAnalysisWhileABlockSlidesEndsWithTheAnswer) {
  SetStage(Room);
  Play();
  ASSERT_TRUE(WaitForAnalysis(Game()));
  Tap(vk::Left);
  Host().Press(vk::Space);
  for (int i = 0; i < 30 && !(session.Object(2) && session.Object(2)->Moving); ++i) Frames(1);
  ASSERT_TRUE(session.Object(2) && session.Object(2)->Moving) << "the block slides";
  THintState& hint = Game().Hint;
  hint.Answer.reset();  // a question asked just before the push, not answered yet
  hint.Analyser->Ask(BoardOfGame(Game()), HintLimits());
  EXPECT_TRUE(WaitForAnalysis(Game(), testwait::Deadline));
  for (int i = 0; i < 60 && session.AnyMoving(); ++i) Frames(1);
  ASSERT_FALSE(session.AnyMoving());
  ASSERT_TRUE(WaitForAnalysis(Game(), testwait::Deadline));
  ASSERT_TRUE(hint.Answer) << "the position the slide ended in is analysed";
  EXPECT_EQ(hint.Answer->Pushes, 1);
}

TEST_F(HintTest, HMarksTheBlockAndItsSlideUntilTheNextCommandAndIsCounted) {
  SetStage(Room);
  Play();
  Host().Press(vk::H);
  Frames(1);  // the key is read after the frame is drawn
  std::vector<std::string> texts = AnalysedFrame();
  const THintState& hint = Game().Hint;
  ASSERT_TRUE(hint.Shown);
  EXPECT_EQ(hint.MarkBlock, 2);
  // Up first (toward row - 1) from (3, 3) to (3, 1), against the wall.
  EXPECT_EQ(hint.MarkPath, (std::vector<int>{CellIndex(3, 2), CellIndex(3, 1)}));
  EXPECT_EQ(SpritesOf(sheet::WireBox), 1);
  EXPECT_EQ(SpritesOf(sheet::FlatBox), 2);
  EXPECT_EQ(session.System().Counters.Hints, 1);
  EXPECT_TRUE(Has(texts, "표시한 상자부터 2번 밀면 풀려요"));
  EXPECT_FALSE(Warns(texts));

  Frames(5);
  EXPECT_TRUE(hint.Shown) << "until the next command";
  Tap(vk::Left);  // the push the hint names, from where the figure stands
  Host().Press(vk::Space);
  for (int i = 0; i < 30; ++i) Frames(1);
  EXPECT_FALSE(hint.Shown);
  EXPECT_EQ(At(2), (TPoint{3, 1}));

  Host().Press(vk::H);
  Frames(1);
  AnalysedFrame();
  ASSERT_TRUE(hint.Shown);
  EXPECT_EQ(SpritesOf(sheet::FlatBox), 2);
  EXPECT_EQ(hint.MarkPath, (std::vector<int>{CellIndex(2, 1), CellIndex(1, 1)})) << "then left onto the pile";
  EXPECT_EQ(session.System().Counters.Hints, 2);
}

TEST_F(HintTest, AHintAskedDuringAWalkShowsAfterItAndTheCountBeginsAgainWithEachStage) {
  SetStage(Room);
  SetStage(Room, 2);
  Play();
  PlayCommands("2");  // one step aside: the hint is the same push from another cell
  Host().Press(vk::H);
  AnalysedFrame();
  EXPECT_TRUE(Game().Hint.Shown);
  EXPECT_EQ(session.System().Counters.Hints, 1);
  Game().Map.LoadStage();  // the next stage
  EXPECT_EQ(session.System().Counters.Hints, 0);
  AnalysedFrame();
  EXPECT_FALSE(Game().Hint.Shown) << "a new position hides the marks";
}

TEST_F(HintTest, TheWarningAppearsInTheFrameAfterALosingPushHasEndedAndGoesWithARestart) {
  SetStage(Room);
  Play();
  EXPECT_FALSE(Warns(AnalysedFrame()));
  PlayCommands("248#");  // beside the block, then it slides toward column + 1
  ASSERT_EQ(At(2), (TPoint{5, 3}));
  // Within a second: each frame waits for the analysis it started, and the first frame after
  // the slide ended already shows the answer.
  std::vector<std::string> texts = AnalysedFrame();
  EXPECT_TRUE(Warns(texts));
  EXPECT_TRUE(Has(texts, ": Backspace"));
  EXPECT_TRUE(PositionLost(Game()));
  PlayCommands("22");  // walking on changes nothing
  EXPECT_TRUE(Warns(AnalysedFrame()));
  Host().Press(vk::H);
  AnalysedFrame();
  EXPECT_FALSE(Game().Hint.Shown) << "no push to show";
  EXPECT_EQ(session.System().Counters.Hints, 0);

  Game().Map.NextStage -= 1;  // the menu's restart
  Game().Map.LoadStage();
  EXPECT_FALSE(Warns(AnalysedFrame()));
}

TEST_F(HintTest, AStageThatCouldNeverBeWonGetsNoWarning) {
  SetStage({"@...", ".o.."});  // no goal at all
  Play();
  EXPECT_FALSE(Warns(AnalysedFrame()));
  PlayCommands("6#");
  EXPECT_FALSE(Warns(AnalysedFrame()));
  EXPECT_EQ(Game().Hint.StartState, ssNever);
}

// Standing on a toilet clears nothing: a figure up on one, which steps down from it for good,
// is on a stage that could never be won.
TEST_F(HintTest, AStageWonOnlyByStandingOnAToiletCouldNeverBeWon) {
  SetStage({"#####", "#...#", "#.@.#", "#...#", "#####"});
  RaisedToilet(2, 2);
  Play();
  EXPECT_FALSE(Warns(AnalysedFrame()));
  EXPECT_EQ(Game().Hint.StartState, ssNever);
  PlayCommands("8");  // down from the toilet
  EXPECT_FALSE(Warns(AnalysedFrame()));
}

TEST_F(HintTest, HShowsThePushFromTheToiletTheFigureStartsOn) {
  SetStage({"#######", "#P.o@.#", "#.....#", "#######"});
  RaisedToilet(4, 1);
  Play();
  Host().Press(vk::H);
  Frames(1);
  std::vector<std::string> texts = AnalysedFrame();
  const THintState& hint = Game().Hint;
  ASSERT_TRUE(hint.Shown);
  EXPECT_EQ(hint.MarkBlock, 2);
  EXPECT_EQ(hint.MarkPath, (std::vector<int>{CellIndex(2, 1), CellIndex(1, 1)}));
  EXPECT_TRUE(Has(texts, "표시한 상자부터 1번 밀면 풀려요"));
}

TEST_F(HintTest, ALosingPushMadeBeforeTheStartWasAnalysedStillWarns) {
  SetStage(Room);
  Play();
  PlayCommands("248#");  // the start's search is cancelled by the push
  EXPECT_TRUE(Warns(AnalysedFrame()));
  EXPECT_EQ(Game().Hint.StartState, ssWinnable);
}

TEST_F(HintTest, ACopyOfAGameAnalysesItsOwnBoardAndEndingAGameWhileItsSearchRunsIsSafe) {
  // Many blocks in open ground: a search that takes a while.
  SetStage({"@.o.o.o.o.o", "..........", ".o.o.o.o.o.", ".", "..o..o..o", ".", ".", ".", ".", ".", ".", ".", ".", ".",
            ".", ".", "................P"});
  Play();
  Frames(1);
  TGame copy = Game();
  EXPECT_FALSE(copy.Hint.Asked) << "a copy starts without the original's analysis";
  session.Reset();  // the original ends in the middle of its search
  copy.Hint = THintState{};
  SUCCEED();
}

TEST_F(HintTest, F5ShowsTheFewestPushesAndStepsOrThatThereIsNoSolution) {
  Game().Options.EditMode = 1;
  SetStage(Room);
  SetStage({"@.o"}, 2);
  Play();
  Host().Press(vk::F5);
  Frames(1);
  std::vector<std::string> texts = AnalysedFrame();
  EXPECT_TRUE(Has(texts, "밀기 2번, 걸음 ")) << "pushes and steps";
  ASSERT_TRUE(Game().Hint.Answer);
  EXPECT_EQ(Game().Hint.Answer->Pushes, 2);
  EXPECT_TRUE(Has(texts, "번이면 풀려요"));

  Game().Map.LoadStage();  // stage 2: no goal
  Host().Press(vk::F5);
  Frames(1);
  EXPECT_TRUE(Has(AnalysedFrame(), "풀 수 없는 판이에요"));
}

TEST_F(HintTest, F5TellsWhenTheSearchRanOutOfItsBudget) {
  Game().Options.EditMode = 1;
  SetStage(Room);
  Play();
  THintState& hint = Game().Hint;
  hint.Check = ecShown;
  hint.Checked = BoardOfGame(Game());
  hint.Answer = TAnalysis{};  // what a search beyond its budget answers
  Host().Printed.clear();
  Frames(1);
  std::vector<std::string> texts;
  for (const auto& printed : Host().Printed) texts.push_back(printed.Text);
  EXPECT_TRUE(Has(texts, "너무 복잡해서 다 풀어 보지 못했어요"));
}

// A search of a few seconds shows that it still runs, with the positions it has looked at so far:
// the hint asked for in play, the editor's check.
TEST_F(HintTest, WhileTheSearchRunsTheScreenSaysHowFarItGot) {
  SetStage(Room);
  Play();
  THintState& hint = Game().Hint;
  struct TShown {
    std::size_t Searched;
    const char* Text;
  };
  const TShown cases[] = {
      {0, "푸는 중..."}, {9'999, "푸는 중..."}, {10'000, "푸는 중... 1만 국면"}, {2'345'678, "푸는 중... 234만 국면"}};
  for (bool editor : {false, true}) {
    for (const TShown& shown : cases) {
      SCOPED_TRACE(shown.Text);
      // What the last frame saw: the answer not yet there, the search so far on.
      hint.Wanted = !editor;
      hint.Check = editor ? ecRunning : ecNone;
      Game().Options.EditMode = editor;
      hint.Answer.reset();
      hint.Searched = shown.Searched;
      Host().Printed.clear();
      Frames(1);
      std::vector<std::string> texts;
      for (const auto& printed : Host().Printed) texts.push_back(printed.Text);
      EXPECT_TRUE(std::find(texts.begin(), texts.end(), Wansung(shown.Text)) != texts.end()) << "editor " << editor;
    }
  }
}

TEST_F(HintTest, StoringASolvableBoardStoresAtOnceAndAnUnsolvableOneAsksFirst) {
  Game().Options.EditMode = 1;
  SetStage(Room);
  SetStage({"@.o"}, 2);
  Play();
  PlayCommands("2");  // the figure now stands on (2, 4)
  ChooseStore();
  EXPECT_EQ(session.System().GameState, gsPlay);
  EXPECT_EQ(Map().Stages[1].Object[CellIndex(2, 4)], 1) << "stored";

  Game().Map.LoadStage();  // stage 2
  PlayCommands("6");
  ChooseStore();
  ASSERT_EQ(session.System().GameState, gsMenu) << "the question";
  Host().Printed.clear();
  Frames(1);
  std::vector<std::string> texts;
  for (const auto& printed : Host().Printed) texts.push_back(printed.Text);
  EXPECT_TRUE(Has(texts, "풀 수 없는 판이에요. 그래도 저장할까요?"));
  Host().Press(vk::Return);  // the first answer: do not store
  Frames(1);
  EXPECT_EQ(session.System().GameState, gsPlay);
  EXPECT_EQ(Map().Stages[2].Object[CellIndex(0, 1)], 0) << "not stored";
  EXPECT_EQ(Map().Stages[2].Object[CellIndex(0, 0)], 1);
}

// However the board comes to be stored (at once, after the answer to the question, when the
// search beside the frames ends), the screen says so until the board is edited.
TEST_F(HintTest, StoringSaysSoUntilTheBoardIsEdited) {
  auto chooseStore = [this] {
    Host().Press(vk::Escape);
    Frames(1);
    for (int i = 1; i < 4; ++i) {
      Host().Press(vk::Down);
      Frames(1);
    }
    Host().Press(vk::Return);  // "< 이번 판 저장 하자 >"
    Frames(1);
  };
  struct Case {
    const char* name;
    std::vector<std::string_view> stage;
    std::function<void()> store;
  };
  const Case cases[] = {
      {"a board with a solution", Room, chooseStore},
      {"a board without one, stored all the same",
       {"@.o"},
       [&] {
         chooseStore();
         ASSERT_EQ(session.System().GameState, gsMenu) << "the question";
         Host().Press(vk::Down);  // "그래도 저장하자"
         Frames(1);
         Host().Press(vk::Return);
         Frames(1);
       }},
      {"a board stored when the search beside the frames has ended", Room,
       [&] {
         THintState& hint = Game().Hint;  // what storing a board too large for the quick search leaves
         hint.Check = ecStoreWaits;
         hint.Checked = BoardOfGame(Game());
         hint.Answer = TAnalysis{};  // the search ran out of its budget: stored all the same
         EXPECT_EQ(Map().Stages[1].Height[CellIndex(2, 2)], 0) << "not yet";
         Frames(1);  // the frame that takes the answer and stores
       }},
  };
  const std::string stored = "이 판을 저장했어요";
  auto frameTexts = [this] {
    Host().Printed.clear();
    Frames(1);
    std::vector<std::string> texts;
    for (const auto& printed : Host().Printed) texts.push_back(printed.Text);
    return texts;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.Reset();
    Game().Options.EditMode = 1;
    SetStage(c.stage);
    Play();
    Frames(1);
    TPoint box = CellBoxOrigin(Game(), 2, 2);
    Host().MovePointer({box.X + 30, box.Y + 14});
    Host().Press(vk::Add);  // an edit to store: (2, 2) one level up
    Frames(1);
    ASSERT_EQ(Map().GetCell(HeightLayer, 2, 2), 1);
    EXPECT_FALSE(Has(frameTexts(), stored));
    Host().MovePointer({-100, -100});  // off the menu, whose items it would point at
    c.store();
    EXPECT_TRUE(Has(frameTexts(), stored));
    EXPECT_EQ(Map().Stages[1].Height[CellIndex(2, 2)], 1);
    EXPECT_TRUE(Has(frameTexts(), stored)) << "it stays while nothing changes";
    Host().MovePointer({box.X + 30, box.Y + 14});
    Host().Press(vk::Subtract);
    Frames(1);
    EXPECT_FALSE(Has(frameTexts(), stored)) << "edited since";
  }
}

// A stage never made (no figure, nothing that clears it: the rest of a set of fewer than 15)
// says that it is empty; a stage made without a figure gets one and plays as ever.
TEST_F(HintTest, AnEmptyStageSaysItIsEmpty) {
  struct Case {
    const char* name;
    std::vector<std::string_view> stage;
    bool empty;
  };
  const Case cases[] = {
      {"nothing at all", {}, true},
      {"blocks but no goal and no figure", {"..o"}, true},
      {"a toilet but no figure", {"..T"}, false},
      {"a figure but no goal", {"@.o"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.Reset();
    if (c.stage.empty())
      Map().Stages[1] = TStageRecord{};
    else
      SetStage(c.stage);
    Play();
    ASSERT_NE(session.Figure(), nullptr);
    EXPECT_EQ(Has(AnalysedFrame(), "이 판은 비어 있어요"), c.empty);
    Host().Press(vk::H);
    EXPECT_EQ(Has(AnalysedFrame(), "이 판은 비어 있어요"), c.empty) << "H too";
  }
  Map().NextStage = 1;
  Map().FillRandomBoard(7);  // a level's missing stage file
  EXPECT_FALSE(Has(AnalysedFrame(), "이 판은 비어 있어요"));
}

TEST_F(HintTest, StoringABoardWonOnlyByStandingOnAToiletAsksFirst) {
  Game().Options.EditMode = 1;
  SetStage({"#####", "#.@.#", "#####"});
  RaisedToilet(2, 1);
  Play();
  ChooseStore();
  EXPECT_EQ(session.System().GameState, gsMenu) << "the question";
}

TEST(HintAnalysisTest, AnalysisNamesTheFirstPushAndItsSlideOrTheEndOfTheBudget) {
  THeadlessSession session;
  session.Map().Stages[1] = StageFromText(Room);
  session.Game().SelectedLevel = 0;
  session.Start();
  TSolverBoard board = BoardOfGame(session.Game());
  TAnalysis analysis = AnalysePosition(board, HintLimits());
  ASSERT_EQ(analysis.Status, ssSolved);
  EXPECT_TRUE(analysis.HasPush);
  EXPECT_EQ(analysis.Pushes, 2);
  EXPECT_EQ(DirectionDigit[analysis.First.Direction], '4');
  EXPECT_EQ(analysis.Slide.From, CellIndex(3, 3));
  EXPECT_EQ(analysis.Slide.To, CellIndex(3, 1));

  TSolverLimits tiny;
  tiny.MaxPositions = 1;
  EXPECT_EQ(AnalysePosition(board, tiny).Status, ssLimitReached);

  TAnalyser analyser;
  analyser.Ask(board, tiny);
  analyser.Ask(board, HintLimits());  // the newer question wins
  ASSERT_TRUE(analyser.Wait(std::chrono::seconds(60)));
  std::optional<TAnalysis> answer = analyser.Take();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->Status, ssSolved);
  EXPECT_FALSE(analyser.Take()) << "taken once";
  analyser.Forget();
  EXPECT_TRUE(analyser.Wait(std::chrono::milliseconds(0)));
}

}  // namespace
