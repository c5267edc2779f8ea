// One game as a value: two games side by side in one process, and a copy as a snapshot.
#include "TestStages.h"

#include "game/core/Direction.h"
#include "game/core/Driver.h"

namespace {

// Where the figure and block 2 are after each frame, and whether the stage was cleared.
struct TTrace {
  std::vector<TPoint> Figure, Block;
  bool Cleared = false;
  friend bool operator==(const TTrace&, const TTrace&) = default;
};

struct TPlay {
  std::vector<std::string_view> Rows;
  std::string Commands;
  int WalkFrame;
};

// Two stages and command strings that take different times at different paces.
const TPlay Walker{{"@....T"}, "88888$", 3};
const TPlay Pusher{{"......", "@o..~.", "......"}, "8#6688844$", 5};

void Begin(THeadlessSession& session, const TPlay& play) {
  session.Map().Stages[1] = StageFromText(play.Rows);
  session.Game().SelectedLevel = 0;
  session.Game().SelectedStage = 1;
  session.Start();
  session.Game().WalkFrame = play.WalkFrame;
  TSystem& system = session.System();
  system.Commands = play.Commands;
  system.ReplayOn = 1;
  system.CommandPos = 0;
  system.CommandWait = 0;
}

void Record(THeadlessSession& session, TTrace& trace) {
  session.RunFrames(1);
  TPerson* figure = session.Figure();
  TCharacter* block = session.Object(2);
  trace.Figure.push_back(figure ? TPoint{figure->Col, figure->Row} : TPoint{-1, -1});
  trace.Block.push_back(block ? TPoint{block->Col, block->Row} : TPoint{-1, -1});
  trace.Cleared = trace.Cleared || session.System().GameState == gsClearingZoom;
}

constexpr int Frames = 60;

TTrace PlayAlone(const TPlay& play) {
  THeadlessSession session;
  Begin(session, play);
  TTrace trace;
  for (int frame = 0; frame < Frames; ++frame) Record(session, trace);
  return trace;
}

TEST(GameValueTest, TwoGamesPlayedSideBySideGoAsEachDoesAlone) {
  const TTrace walker = PlayAlone(Walker), pusher = PlayAlone(Pusher);
  ASSERT_TRUE(walker.Cleared);
  ASSERT_EQ(pusher.Block.back(), (TPoint{-1, -1})) << "the block sank";

  THeadlessSession first, second;
  Begin(first, Walker);
  Begin(second, Pusher);
  TTrace firstTrace, secondTrace;
  for (int frame = 0; frame < Frames; ++frame) {
    Record(first, firstTrace);
    Record(second, secondTrace);
  }
  EXPECT_EQ(firstTrace, walker);
  EXPECT_EQ(secondTrace, pusher);
  EXPECT_EQ(first.Game().WalkFrame, 3);
  EXPECT_EQ(second.Game().WalkFrame, 5);
}

class SnapshotTest : public GameTest {};

TEST_F(SnapshotTest, ACopyGoesOnByItselfAndLeavesTheGameItCameFrom) {
  SetStage({"@o..#", "....."});
  Play();
  Host().Hold(vk::Right);  // "6": row + 1
  Frames(1);
  Host().Release(vk::Right);
  Frames(4);
  ASSERT_EQ(At(1), (TPoint{0, 1}));
  ASSERT_EQ(session.System().MoveLog, "6");

  TGame snapshot = Game();
  EXPECT_EQ(snapshot.Map.Game, &snapshot);
  EXPECT_EQ(snapshot.System.Game, &snapshot);
  ASSERT_NE(snapshot.System.Player(), session.Figure()) << "the objects are copied, not shared";
  EXPECT_EQ(snapshot.System.Player()->Game, &snapshot);

  // The copy walks back up and pushes the block; the original stays where it was.
  snapshot.System.RunCommand(DigitOf(dirRowDown), csKeys);
  for (int frame = 0; frame < 4; ++frame) TickObjects(snapshot);
  snapshot.System.RunCommand(DigitOf(dirColumnUp), csKeys);  // turns toward the block
  snapshot.System.RunCommand('#', csKeys);
  for (int frame = 0; frame < 20; ++frame) TickObjects(snapshot);
  EXPECT_EQ(snapshot.System.MoveLog, "648#");
  EXPECT_EQ(snapshot.System.Character(2)->Col, 3);
  EXPECT_EQ(snapshot.Map.Board.Object[CellIndex(3, 0)], 2);

  EXPECT_EQ(At(1), (TPoint{0, 1}));
  EXPECT_EQ(At(2), (TPoint{1, 0}));
  EXPECT_EQ(Map().Board.Object[CellIndex(1, 0)], 2);
  EXPECT_EQ(Map().Board.Object[CellIndex(3, 0)], 0);
  EXPECT_EQ(session.System().MoveLog, "6");

  // Assigning the snapshot back rewinds the game to it.
  Game() = snapshot;
  EXPECT_EQ(Game().Map.Game, &Game());
  EXPECT_EQ(Figure().Game, &Game());
  EXPECT_EQ(At(2), (TPoint{3, 0}));
}

class CommandPathTest : public GameTest {};

// The keys and the playback run the same commands and log them alike; they differ only in the
// push's sound and the wait after a push.
TEST_F(CommandPathTest, KeysAndPlaybackDifferOnlyInTheSoundAndTheWait) {
  struct Case {
    const char* name;
    TCommandSource source;
    const char* log;
    std::size_t sounds;
    int wait;
  };
  const Case cases[] = {
      {"keys", csKeys, "8#", 1, 0},
      {"playback", csPlayback, "8#", 0, 3 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.Reset();
    Game().Options.SoundOn = 1;
    SetStage({"@.o....#"});
    Play();
    TSystem& system = session.System();
    system.RunCommand('8', c.source);
    for (int frame = 0; frame < 3; ++frame) TickObjects(Game());
    ASSERT_EQ(At(1), (TPoint{1, 0}));
    system.RunCommand('#', c.source);
    EXPECT_TRUE(Block(2)->Moving) << "the push is the same";
    EXPECT_EQ(system.MoveLog, c.log);
    EXPECT_EQ(Host().Sounds.size(), c.sounds);
    EXPECT_EQ(system.CommandWait, c.wait);
    system.RunCommand('$', c.source);
    EXPECT_FALSE(system.ReplayOn);
  }
}

// The stage's counters count what moved: a step into a wall or a push of nothing counts nothing,
// and a new start of the stage begins them again.
TEST_F(CommandPathTest, CountersCountStepsAndPushesThatMovedAndRestartWithTheStage) {
  SetStage({"@.o.#"});
  Play();
  TSystem& system = session.System();
  system.RunCommand('2', csKeys);  // off the board: nothing
  system.RunCommand('#', csKeys);  // nothing in front
  EXPECT_EQ(system.Counters.Steps, 0);
  EXPECT_EQ(system.Counters.Pushes, 0);
  system.RunCommand('8', csPlayback);
  for (int frame = 0; frame < 3; ++frame) TickObjects(Game());
  system.RunCommand('#', csKeys);
  EXPECT_EQ(system.Counters.Steps, 1);
  EXPECT_EQ(system.Counters.Pushes, 1);
  Map().NextStage = 1;
  Map().LoadStage();
  EXPECT_EQ(system.Counters.Steps, 0);
  EXPECT_EQ(system.Counters.Pushes, 0);
  Game().WalkFrame = 1;  // the step ends inside the command
  system.RunCommand('6', csPlayback);
  EXPECT_FALSE(Figure().Moving);
  EXPECT_EQ(system.Counters.Steps, 1);
}

// A turn command turns the figure where she stands, even toward a free cell or a wall she could
// step aside from, and counts no step.
TEST_F(CommandPathTest, ATurnCommandOnlyTurns) {
  SetStage({"@1.", "..."});
  Play();
  TSystem& system = session.System();
  for (char turn : {TurnOf(dirRowUp), TurnOf(dirColumnUp), TurnOf(dirRowUp)}) {
    SCOPED_TRACE(turn);
    system.RunCommand(turn, csPlayback);
    EXPECT_FALSE(Figure().Moving);
    EXPECT_EQ(Figure().Facing, FacingOf(*DirectionOfTurn(turn)));
  }
  EXPECT_EQ(At(1), (TPoint{0, 0}));
  EXPECT_EQ(system.Counters.Steps, 0);
}

TEST(DirectionTest, EverySpellingOfADirectionLeadsBackToIt) {
  for (int n = 0; n < DirectionCount; ++n) {
    const auto d = static_cast<TDirection>(n);
    SCOPED_TRACE(DigitOf(d));
    EXPECT_EQ(DirectionOfDigit(DigitOf(d)), d);
    EXPECT_EQ(DirectionOfTurn(TurnOf(d)), d);
    EXPECT_EQ(DirectionOfDigit(TurnOf(d)), std::nullopt);
    EXPECT_EQ(DirectionOfDelta(DeltaOf(d)), d);
    EXPECT_EQ(DirectionOfFacing(FacingOf(d)), d);
    EXPECT_EQ(DirectionOfWay(WayOf(d)), d);
    const TPoint back = DeltaOf(Opposite(d));
    EXPECT_EQ(back, (TPoint{-DeltaOf(d).X, -DeltaOf(d).Y}));
    TPerson person(1);
    person.FaceToward(DeltaOf(d).X, DeltaOf(d).Y);
    EXPECT_EQ(person.Facing, FacingOf(d));
  }
  EXPECT_EQ(DirectionOfDigit('#'), std::nullopt);
  EXPECT_EQ(DirectionOfDelta(TPoint{1, 1}), std::nullopt);
}

}  // namespace
