// Undo and redo in play and in the editor, and arrows tapped while the figure moves.
#include "TestStages.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unordered_set>

#include "game/core/Driver.h"
#include "game/core/Replay.h"
#include "game/core/Undo.h"
#include "game/objects/Board.h"

namespace {

std::string Describe(const TUndoState& state) {
  std::ostringstream text;
  for (const TObjectState& object : state.Objects)
    text << object.Number << "@(" << object.Col << "," << object.Row << ")" << (object.Moving ? "~" : "") << " ";
  text << "log \"" << MoveLogOf(state) << "\" steps " << state.Steps << " pushes " << state.Pushes;
  return text.str();
}

// The state of a game with every running move played to its end frame by frame (no key down), on a copy.
TUndoState Settled(const TGame& game) {
  TGame copy = game;
  auto moving = [&] {
    for (int n = 1; n <= copy.ObjectCount; ++n)
      if (const TCharacter* object = copy.System.Character(n); object && object->Moving) return true;
    return false;
  };
  for (int i = 0; i < 1000 && moving(); ++i) TickObjects(copy);
  return CaptureUndoState(copy);
}

class UndoTest : public GameTest {
 protected:
  // One key per character: the arrows by their digit, "#" the space bar; each is given on one
  // frame, and the frames run on until the figure rests. "." runs frames until nothing moves.
  void Keys(const std::string& keys) {
    for (char key : keys) {
      if (key == '.') {
        Settle();
        continue;
      }
      if (key == '#') {
        Host().Press(vk::Space);
        Frames(1);
      } else {
        Tap(ArrowOf(key));
      }
      while (Figure().Moving) Frames(1);
    }
  }
  static int ArrowOf(char digit) {
    switch (digit) {
      case '8': return vk::Up;
      case '2': return vk::Down;
      case '4': return vk::Left;
      default: return vk::Right;
    }
  }
  void Settle() {
    for (int i = 0; i < 200 && session.AnyMoving(); ++i) Frames(1);
  }
  void Undo() {
    Host().Press(vk::Back);
    Frames(1);
  }
  void Redo() {
    Host().Hold(vk::Shift);
    Host().Press(vk::Back);
    Frames(1);
    Host().Release(vk::Shift);
  }
  TUndoState Now() { return CaptureUndoState(Game()); }
  void ExpectState(const TUndoState& expected) {
    TUndoState now = Now();
    EXPECT_TRUE(now == expected) << "now:      " << Describe(now) << "\nexpected: " << Describe(expected);
  }
  const TStageCounters& Counters() { return session.System().Counters; }
  // The pointer in the middle of a cell's top face (for the view of the last frame drawn).
  void PointAt(int col, int row) {
    TPoint box = CellBoxOrigin(Game(), col, row);
    Host().MovePointer({box.X + 30, box.Y + 14});
  }
};

// Each kind of command is taken back whole (with the slide and sinking it led to) and put back.
TEST_F(UndoTest, EveryKindOfMoveIsTakenBackAndPutBack) {
  struct Case {
    const char* name;
    std::vector<std::string_view> stage;
    std::string before;  // keys played first
    char last;           // the command taken back
    bool raiseStart = false;
  };
  const Case cases[] = {
      {"step", {"@..."}, "", '8'},
      {"step aside round a pile", {"@P..", "...."}, "", '8'},
      {"step down", {"@..."}, "", '8', true},
      {"push with a slide", {"@o...#"}, "8", '#'},
      {"push into water: the block sinks", {"@o.~"}, "8", '#'},
      {"push into a toilet: the block is taken", {"@o..T"}, "8", '#'},
      {"push while another block still slides", {"@o.....#", "o"}, "8#6", '#'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.Reset();
    SetStage(c.stage);
    Play();
    if (c.raiseStart) Map().SetCell(HeightLayer, 0, 0, 1);
    Keys(c.before);
    TUndoState before = Settled(Game());  // a block still sliding comes back at rest
    Keys(std::string(1, c.last) + ".");
    TUndoState after = Now();
    ASSERT_TRUE(BoardChanged(before, after));
    Undo();
    ExpectState(before);
    EXPECT_EQ(Counters().Undos, 1);
    Settle();
    Redo();
    ExpectState(after);
    EXPECT_EQ(Counters().Undos, 1);
  }
}

TEST_F(UndoTest, TheKeysOfUndoAndRedo) {
  struct Case {
    const char* name;
    std::vector<int> held;
    int pressed;
    TPoint figure;  // after "88" and the key
  };
  const Case cases[] = {
      {"Backspace undoes", {}, vk::Back, {1, 0}},
      {"Ctrl+Z undoes", {vk::Control}, vk::Z, {1, 0}},
      {"Z alone does nothing", {}, vk::Z, {2, 0}},
      {"Y alone does nothing", {}, vk::Y, {2, 0}},
      {"Shift+Backspace has nothing to redo", {vk::Shift}, vk::Back, {2, 0}},
      {"Ctrl+Y has nothing to redo", {vk::Control}, vk::Y, {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.Reset();
    SetStage({"@...."});
    Play();
    Keys("88");
    for (int key : c.held) Host().Hold(key);
    Host().Press(c.pressed);
    Frames(1);
    for (int key : c.held) Host().Release(key);
    EXPECT_EQ(At(1), c.figure);
  }
  // Ctrl pressed and let go together with Z between two frames still counts; a Ctrl let go
  // frames before does not.
  for (bool sameFrame : {true, false}) {
    session.Reset();
    SetStage({"@...."});
    Play();
    Keys("88");
    Host().Press(vk::Control);
    if (!sameFrame) Frames(1);
    Host().Press(vk::Z);
    Frames(1);
    EXPECT_EQ(At(1), (TPoint{sameFrame ? 1 : 2, 0})) << sameFrame;
  }
  // Both redo keys put back what was taken back.
  for (int redoKey : {vk::Back, vk::Y}) {
    session.Reset();
    SetStage({"@...."});
    Play();
    Keys("88");
    Undo();
    Host().Hold(redoKey == vk::Back ? vk::Shift : vk::Control);
    Host().Press(redoKey);
    Frames(1);
    Host().Release(vk::Shift);
    Host().Release(vk::Control);
    EXPECT_EQ(At(1), (TPoint{2, 0})) << redoKey;
  }
}

TEST_F(UndoTest, UndoGoesBackToTheStartAndNoFurther) {
  SetStage({"@.....", ".o....", "......"});
  Play();
  TUndoState start = Now();
  Keys("86#.266");
  std::string log = session.System().MoveLog;
  int undos = 0;
  while (!(Now() == start) && undos < 10) {
    Undo();
    ++undos;
  }
  EXPECT_EQ(undos, 5) << "4 steps and a push";
  EXPECT_EQ(log, "86#266");
  ExpectState(start);
  Undo();  // nothing left
  ExpectState(start);
  EXPECT_EQ(Counters().Undos, 5);
  for (int i = 0; i < 5; ++i) Redo();
  EXPECT_EQ(session.System().MoveLog, log);
  EXPECT_EQ(Counters().Steps, 4);
  EXPECT_EQ(Counters().Pushes, 1);
}

// The move log holds what the board went through: an undo drops the keys logged since the state
// it returns to, a redo puts them back, and a new command after an undo drops what was undone.
TEST_F(UndoTest, TheMoveLogIsNetOfUndosAndANewCommandDropsTheRedos) {
  SetStage({"@....."});
  Play();
  Keys("888");
  Undo();
  Undo();
  EXPECT_EQ(session.System().MoveLog, "8");
  Redo();
  EXPECT_EQ(session.System().MoveLog, "88");
  EXPECT_EQ(At(1), (TPoint{2, 0}));
  Keys("2");
  EXPECT_EQ(session.System().MoveLog, "882");
  Redo();  // the third step was dropped by the new one
  EXPECT_EQ(At(1), (TPoint{1, 0}));
  EXPECT_EQ(session.System().MoveLog, "882");
  Undo();
  EXPECT_EQ(At(1), (TPoint{2, 0}));
  EXPECT_EQ(session.System().MoveLog, "88");
}

// Every state keeps the move log it had, but the states along a stage share what their logs have
// in common: a long stage keeps its log about once, not once a state (which grew as the square of
// the stage's length).
TEST_F(UndoTest, TheStatesShareTheirMoveLog) {
  auto keptText = [](const TUndoHistory& history) {
    std::unordered_set<const TLogPiece*> seen;
    std::size_t bytes = 0;
    for (const auto* states : {&history.Done, &history.Undone})
      for (const TUndoState& state : *states)
        for (const TLogPiece* piece = state.Log.get(); piece && seen.insert(piece).second; piece = piece->Before.get())
          bytes += piece->Text.size();
    return bytes;
  };
  SetStage({"@....."});
  Play();
  std::string walk;
  for (int i = 0; i < 300; ++i) walk += "82";
  Keys(walk);
  const TUndoHistory& history = Game().Undo;
  ASSERT_EQ(history.Done.size(), walk.size());
  ASSERT_EQ(session.System().MoveLog, walk);
  EXPECT_EQ(keptText(history), walk.size() - 1) << "the last state's log lacks the last step";
  for (int i = 0; i < 100; ++i) Undo();
  EXPECT_EQ(session.System().MoveLog, walk.substr(0, walk.size() - 100));
  Keys("8");
  EXPECT_EQ(session.System().MoveLog, walk.substr(0, walk.size() - 100) + "8");
  EXPECT_TRUE(history.Undone.empty());
  EXPECT_LE(keptText(history), walk.size()) << "what was taken back is let go";
  for (int i = 0; i < 3; ++i) Undo();
  EXPECT_EQ(session.System().MoveLog, walk.substr(0, walk.size() - 102));
  for (int i = 0; i < 3; ++i) Redo();
  EXPECT_EQ(session.System().MoveLog, walk.substr(0, walk.size() - 100) + "8");
}

TEST_F(UndoTest, TurningOnlyIsNoCommandToTakeBack) {
  SetStage({"@.", ".x"});
  Play();
  Keys("6");  // a step toward row + 1
  Keys("8");  // toward marked floor: only a turn
  ASSERT_EQ(session.System().MoveLog, "68");
  Undo();  // takes back the step, and the turn after it
  EXPECT_EQ(At(1), (TPoint{0, 0}));
  EXPECT_EQ(session.System().MoveLog, "");
  Undo();
  EXPECT_EQ(Counters().Undos, 1);
}

// A press while a step or slide runs finishes it at once, then takes it back.
TEST_F(UndoTest, APressDuringAMoveFinishesItThenTakesItBack) {
  SetStage({"@.o....#"});
  Play();
  Tap(vk::Up);
  ASSERT_TRUE(Figure().Moving);
  Undo();
  EXPECT_FALSE(Figure().Moving);
  EXPECT_EQ(At(1), (TPoint{0, 0}));
  Redo();
  EXPECT_EQ(At(1), (TPoint{1, 0}));
  TUndoState beforePush = Now();
  Keys("#");  // the block starts to slide
  ASSERT_TRUE(Block(2)->Moving);
  Undo();
  ExpectState(beforePush);
  EXPECT_FALSE(session.AnyMoving());
  Redo();
  EXPECT_EQ(At(2), (TPoint{6, 0})) << "put back where the slide ends";
  EXPECT_FALSE(Block(2)->Moving);
}

// A step taken while a pushed block slides, taken back during the slide or after it: the block
// ends up at rest where its slide ends, and stays there; it does not slide a second time.
TEST_F(UndoTest, UndoingAStepTakenWhileABlockSlidesLeavesTheBlockAtRest) {
  for (bool duringTheSlide : {true, false}) {
    SCOPED_TRACE(duringTheSlide ? "undone during the slide" : "undone after it");
    session.Reset();
    SetStage({"@o......#", "........."});
    Play();
    Keys("8#");  // turn toward the block and push it
    ASSERT_TRUE(Block(2)->Moving);
    Tap(vk::Right);  // a step away while it slides
    ASSERT_TRUE(Figure().Moving);
    ASSERT_TRUE(Block(2)->Moving);
    if (!duringTheSlide) Settle();
    Undo();
    EXPECT_EQ(At(1), (TPoint{0, 0}));
    EXPECT_EQ(session.System().MoveLog, "8#");
    for (int frame = 0; frame < 20; ++frame) {
      ASSERT_EQ(At(2), (TPoint{7, 0})) << "frame " << frame;
      ASSERT_FALSE(session.AnyMoving()) << "frame " << frame;
      Frames(1);
    }
    Redo();
    EXPECT_EQ(At(1), (TPoint{0, 1}));
    EXPECT_EQ(At(2), (TPoint{7, 0}));
    Undo();
    Undo();  // and the push
    EXPECT_EQ(At(2), (TPoint{1, 0}));
    EXPECT_FALSE(session.AnyMoving());
  }
}

TEST_F(UndoTest, ClearingTheStageIsFinal) {
  SetStage({"@T"});
  SetStage({"@."}, 2);
  Play();
  Keys("8");
  Frames(100);  // the zooms
  ASSERT_EQ(Map().NextStage, 3);
  Undo();
  EXPECT_EQ(Map().NextStage, 3);
  EXPECT_EQ(At(1), (TPoint{0, 0}));
  EXPECT_EQ(Counters().Undos, 0);
}

TEST_F(UndoTest, AClickWalkIsTakenBackAsOne) {
  SetStage({"@....", "....."});
  Play();
  Frames(1);
  PointAt(3, 1);
  Host().Press(vk::LButton);
  Frames(40);
  ASSERT_EQ(At(1), (TPoint{3, 1}));
  Undo();
  EXPECT_EQ(At(1), (TPoint{0, 0}));
  EXPECT_EQ(Counters().Steps, 0);
  Redo();
  EXPECT_EQ(At(1), (TPoint{3, 1}));
  // Taken back in its middle: the walk stops and all of it is undone.
  Undo();
  Frames(1);
  PointAt(4, 0);
  Host().Press(vk::LButton);
  Frames(5);
  ASSERT_NE(At(1), (TPoint{0, 0}));
  Undo();
  EXPECT_EQ(At(1), (TPoint{0, 0}));
  Frames(20);
  EXPECT_EQ(At(1), (TPoint{0, 0})) << "the walk does not go on";
}

TEST_F(UndoTest, ARestartIsTakenBackLikeAMove) {
  SetStage({"@o...#", "....."});
  Play();
  Keys("8#.6");
  TUndoState beforeRestart = Now();
  Host().Press(vk::Escape);
  Frames(1);
  Host().Press(vk::Return);  // the first item: restart the stage
  Frames(1);
  ASSERT_EQ(At(2), (TPoint{1, 0}));
  EXPECT_EQ(Counters().Steps, 0);
  Undo();
  ExpectState(beforeRestart);
  EXPECT_EQ(Counters().Steps, 1);
  EXPECT_EQ(Counters().Pushes, 1);
  EXPECT_EQ(Counters().Undos, 1);
  Undo();  // and on, past the restart
  EXPECT_EQ(At(1), (TPoint{0, 0}));
  EXPECT_EQ(At(2), (TPoint{4, 0}));
  Redo();
  Redo();
  EXPECT_EQ(At(2), (TPoint{1, 0})) << "the restart put back";
}

TEST_F(UndoTest, TurningTheBoardTurnsWhatUndoGoesBackTo) {
  SetStage({"@...."});
  Play();
  Keys("88");
  Host().Press(vk::Escape);
  Frames(1);
  for (int i = 0; i < 2; ++i) {
    Host().Press(vk::Down);
    Frames(1);
  }
  Host().Press(vk::Return);  // the third item: turn the board
  Frames(1);
  ASSERT_EQ(At(1), (TPoint{16, 2}));
  Undo();
  EXPECT_EQ(At(1), (TPoint{16, 1}));
  EXPECT_EQ(Map().GetCell(ObjectLayer, 16, 1), 1);
}

TEST_F(UndoTest, EditsAreTakenBackOneFrameAtATime) {
  Game().Options.EditMode = 1;
  SetStage({"@...."});
  Play();
  Frames(1);
  TUndoState start = Now();
  PointAt(2, 0);
  Host().Press(vk::Add);
  Frames(1);
  ASSERT_EQ(Map().GetCell(HeightLayer, 2, 0), 1);
  Host().Press(vk::Digit0);  // a block
  Frames(1);
  Host().Hold(vk::Digit0 + 5);  // paint it water
  Frames(1);
  Host().Release(vk::Digit0 + 5);
  Frames(1);
  ASSERT_EQ(Map().GetCell(FloorLayer, 2, 0), fkWater);
  ASSERT_NE(Map().GetCell(ObjectLayer, 2, 0), 0);
  TUndoState edited = Now();
  Undo();
  EXPECT_EQ(Map().GetCell(FloorLayer, 2, 0), fkGround);
  Undo();
  EXPECT_EQ(Map().GetCell(ObjectLayer, 2, 0), 0);
  EXPECT_EQ(Game().ObjectCount, 1);
  Undo();
  ExpectState(start);
  for (int i = 0; i < 3; ++i) Redo();
  ExpectState(edited);
}

// An arrow pressed and let go while the figure moves is walked when the move ends, once.
TEST_F(UndoTest, ATapDuringAStepIsWalkedWhenItEnds) {
  struct Case {
    const char* name;
    std::vector<int> taps;  // pressed and let go during the first step
    TPoint end;
    std::string log;
  };
  const Case cases[] = {
      {"one tap", {vk::Up}, {2, 0}, "88"},
      {"another arrow", {vk::Right}, {1, 1}, "86"},
      {"two taps: both are walked, in turn", {vk::Up, vk::Right}, {2, 1}, "886"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.Reset();
    SetStage({"@....", ".....", "....."});
    Play();
    Tap(vk::Up);
    ASSERT_TRUE(Figure().Moving);
    for (int key : c.taps) {
      Host().Hold(key);
      Host().Release(key);
      Frames(1);
    }
    Frames(10);
    EXPECT_EQ(At(1), c.end);
    EXPECT_EQ(session.System().MoveLog, c.log);
  }
}

// At rest too: an arrow down and up again between two frames is a step.
TEST_F(UndoTest, ATapBetweenTwoFramesAtRestIsWalked) {
  SetStage({"@....", "....."});
  Play();
  Host().Press(vk::Up);
  Frames(5);
  EXPECT_EQ(At(1), (TPoint{1, 0}));
  Host().Press(vk::Right);
  Frames(5);
  EXPECT_EQ(At(1), (TPoint{1, 1}));
  EXPECT_EQ(session.System().MoveLog, "86");
}

// Taps at ten a second, each down and up again between two frames, at the fixed pace: at the 15
// frames a second of a game without frame synchronisation they come faster than the steps, and
// at every frame rate each one is walked, in turn, also those that come while a step runs.
TEST_F(UndoTest, TapsAtTenASecondAreAllWalked) {
  const int taps[] = {vk::Up, vk::Right, vk::Up, vk::Up, vk::Right, vk::Up, vk::Right, vk::Right};
  int atRest = 0, midStep = 0;
  for (std::uint32_t msPerFrame : {67u, 100u, 33u, 16u}) {
    SCOPED_TRACE(std::to_string(msPerFrame) + " ms a frame");
    session.Reset();
    session.MsPerFrame = msPerFrame;
    SetStage({"@....", ".....", ".....", ".....", "....."});
    Play();
    ASSERT_EQ(Game().WalkFrame, FixedWalkFrame);
    std::uint32_t due = Host().Clock;
    for (std::size_t tapped = 0; tapped < std::size(taps); Frames(1)) {
      for (; tapped < std::size(taps) && due <= Host().Clock; ++tapped, due += 100) {
        ++(Figure().Moving ? midStep : atRest);
        Host().Hold(taps[tapped]);
        Host().Release(taps[tapped]);
      }
    }
    Frames(60);
    EXPECT_EQ(At(1), (TPoint{4, 4}));
    EXPECT_EQ(session.System().MoveLog, "86886866");
    EXPECT_EQ(Counters().Steps, 8);
  }
  EXPECT_GT(atRest, 0);
  EXPECT_GT(midStep, 0);
}

// Taps kept ahead of a figure that cannot walk them yet are bounded.
TEST_F(UndoTest, TheTapsKeptAheadAreBounded) {
  SetStage({"@...."});
  Play();
  Game().WalkFrame = 1000;
  Tap(vk::Up);
  ASSERT_TRUE(Figure().Moving);
  for (std::size_t i = 0; i < MaxTappedSteps + 10; ++i) Tap(i % 2 ? vk::Up : vk::Down);
  EXPECT_EQ(Figure().TappedSteps.size(), MaxTappedSteps);
}

TEST_F(UndoTest, AHeldArrowWalksAsBeforeAndLetGoWalksNoFurther) {
  SetStage({"@....."});
  Play();
  Host().Hold(vk::Up);
  Frames(4);  // one move of three ticks, and the next one begun
  Host().Release(vk::Up);
  Frames(10);
  EXPECT_EQ(At(1), (TPoint{2, 0}));
  EXPECT_EQ(session.System().MoveLog, "88");
  // Pressed again during a move and held past its end: the held arrow walks on, and the press
  // is no extra step.
  Tap(vk::Up);
  Host().Hold(vk::Up);
  Frames(3);
  Host().Release(vk::Up);
  Frames(10);
  EXPECT_EQ(At(1), (TPoint{4, 0}));
  EXPECT_EQ(session.System().MoveLog, "8888");
}

// The move log holds the keys, the click walks and the click pushes as commands: played back, it
// leads to the board the play led to, also after undos and redos of click walks (each state's
// log is then the log of the board it puts back).
TEST_F(UndoTest, TheMoveLogOfKeysAndClicksReplaysToTheSameBoard) {
  const std::vector<std::string_view> stage = {
      "@.......", "......1.", ".~.o....", "..~.....", "....o...",
  };
  // Digits and "#" are keys, "." waits until nothing moves, "u" and "r" undo and redo; "(c,r)"
  // clicks a cell and waits until the figure has done what it asked, "[c,r]" clicks and goes on
  // after a few frames.
  struct Case {
    const char* name;
    std::string play;
  };
  const Case cases[] = {
      {"a click walk and a click push that turns her first", "8(2,2)(3,2)."},
      {"a click on a wall, and a push from where she stands", "(6,1)#.6"},
      {"click walks taken back and put back", "8(5,3)u(4,3)ur(3,3)uur6"},
      {"a click walk taken back in its middle", "[7,4]u(1,1)[6,3]ur#."},
  };
  auto settled = [&] {
    for (int i = 0; i < 400 && (session.System().ReplayOn || session.AnyMoving()); ++i) Frames(1);
  };
  auto board = [](THeadlessSession& s) { return DescribeBoard(s, TReplayResult{}); };
  auto replayed = [&](const std::string& log) {
    THeadlessSession replay;
    replay.Map().Stages[1] = StageFromText(stage);
    ReplayStage(replay, 1, log, 100000);
    return board(replay);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.Reset();
    SetStage(stage);
    Play();
    Frames(1);
    for (std::size_t i = 0; i < c.play.size(); ++i) {
      const char act = c.play[i];
      if (act == '(' || act == '[') {
        std::size_t end = c.play.find_first_of(")]", i);
        int col = std::stoi(c.play.substr(i + 1)), row = std::stoi(c.play.substr(c.play.find(',', i) + 1));
        Frames(1);  // a frame drawn where the figure stands now: the view the point is taken in
        PointAt(col, row);
        Host().Press(vk::LButton);
        Frames(act == '(' ? 1 : 4);
        if (act == '(') settled();
        i = end;
      } else if (act == 'u') {
        Undo();
      } else if (act == 'r') {
        Redo();
      } else {
        Keys(std::string(1, act));
      }
      if (!session.System().ReplayOn && !session.AnyMoving()) {
        EXPECT_EQ(replayed(session.System().MoveLog), board(session))
            << "after " << c.play.substr(0, i + 1) << ", log " << session.System().MoveLog;
      }
    }
    settled();
    // F11 writes that log.
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(FreshTestDir());
    Host().Press(vk::F11);
    Frames(1);
    std::ifstream file("AutoGrap.Txt", std::ios::binary);
    std::string stageLine, log;
    std::getline(file, stageLine);
    std::getline(file, log);
    std::filesystem::current_path(old);
    EXPECT_EQ(stageLine, "<1>\r");
    ASSERT_GE(log.size(), 2u);
    log.resize(log.size() - 2);  // "$" and the carriage return
    EXPECT_EQ(log, session.System().MoveLog);
    EXPECT_EQ(replayed(log), board(session)) << log;
  }
}

// Random play on a stage with every floor kind: undoing every command gives the start back, and
// redoing them all gives the end of the play, at any pace.
TEST(UndoReplayTest, UndoingAllOfARandomPlayAndRedoingIt) {
  const TStageRecord stage = StageFromText({
      "..............~..",
      ".@..o...o..~.....",
      "...o3..o.........",
      "..x.3..P...22....",
      "..o.........21...",
      "....~~~.......T..",
      ".........o.......",
      "...==--,,........",
  });
  auto board = [&](int walkFrame, const std::string& commands, bool* cleared = nullptr) {
    THeadlessSession session;
    session.Map().Stages[1] = stage;
    session.Game().WalkFrame = walkFrame;
    TReplayResult result = ReplayStage(session, 1, commands, 100000);
    if (cleared) *cleared = result.Cleared;
    result.Frames = 0;
    return DescribeBoard(session, result);
  };
  TRandom random(15);
  int played = 0;
  for (int round = 0; round < 60; ++round) {
    std::string commands;
    for (int i = 0; i < 30; ++i) commands += "8246#"[random.Below(5)];
    const int walkFrame = 1 + random.Below(5);
    SCOPED_TRACE(commands + " at walk frame " + std::to_string(walkFrame));
    bool cleared = false;
    std::string end = board(walkFrame, commands, &cleared);
    if (cleared) continue;  // a cleared stage is final
    ++played;
    const std::string undoAll(31, 'u'), redoAll(31, 'r');
    EXPECT_EQ(board(walkFrame, commands + undoAll), board(walkFrame, ""));
    EXPECT_EQ(board(walkFrame, commands + undoAll + redoAll), end);
  }
  EXPECT_GT(played, 30);
}

}  // namespace
