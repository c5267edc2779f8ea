// The solver against the game's own rules: on small random boards with every
// floor kind and two heights, a breadth-first search over pushes made by the
// real move code must agree with the solver on whether a stage can be cleared
// and with how few pushes, with and without the pruning of positions that can
// never be won; also from every kind of start a stage-set file can hold (the
// figure or a block on any floor, a figure on a raised toilet, blocks on piles).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/core/HeadlessSession.h"
#include "game/core/Replay.h"
#include "game/core/Solver.h"

namespace {

constexpr int Side = 8;  // a 6 x 6 inside within a rim of high walls; the rest of the board is wall too

class TDice {
 public:
  explicit TDice(std::uint32_t seed) : State(seed) {}
  int Below(int n) {
    State = State * 1664525u + 1013904223u;
    return static_cast<int>((State >> 8) % static_cast<std::uint32_t>(n));
  }

 private:
  std::uint32_t State;
};

TStageRecord RandomBoard(TDice& dice) {
  TStageRecord record;
  std::memset(&record, 0, sizeof record);
  record.Floor.fill(fkCobbles);
  record.Height.fill(5);
  std::vector<int> inside;
  for (int row = 1; row < Side - 1; ++row)
    for (int col = 1; col < Side - 1; ++col) {
      int i = CellIndex(col, row);
      inside.push_back(i);
      const std::uint8_t kinds[] = {fkGround, fkGround, fkGround, fkGround, fkGrass,
                                    fkPlanks, fkWater,  fkWater,  fkMarked, fkFilledWater};
      record.Floor[i] = kinds[dice.Below(10)];
      record.Height[i] = static_cast<std::uint8_t>(dice.Below(6) == 0 ? 1 : 0);
    }
  auto anyCell = [&] { return inside[static_cast<std::size_t>(dice.Below(static_cast<int>(inside.size())))]; };
  const int goalChoices[] = {1, 1, 1, 1, 2, 3};  // mostly a pile (it needs pushes), else a toilet or both
  int goals = goalChoices[dice.Below(6)];
  if (goals & 1) record.Floor[anyCell()] = fkPile;
  if (goals & 2) record.Floor[anyCell()] = fkToilet;
  int blocks = 2 + dice.Below(4);
  for (int n = 0; n < blocks; ++n) record.Object[anyCell()] = static_cast<std::uint8_t>(2 + n);
  int figure = anyCell();
  record.Floor[figure] = fkGround;
  record.Object[figure] = 1;
  return record;
}

// A search over pushes carried out by the game: each position is loaded as a
// stage, the figure's reach is found with the map's own step test, and every
// push is played through the playback.
class TGameSearch {
 public:
  explicit TGameSearch(THeadlessSession& session) : Session(session) {}

  // The fewest pushes that clear the stage, -1 when none do, -2 when the search was cut.
  int FewestPushes(const TStageRecord& start) {
    struct TEntry {
      TStageRecord Record;
      int Pushes;
      bool Cleared;  // the push that made it cleared the stage
    };
    std::deque<TEntry> open{{start, 0, false}};
    std::map<std::string, bool> seen;
    while (!open.empty()) {
      auto [record, pushes, clearedByPush] = open.front();
      open.pop_front();
      if (clearedByPush) return pushes;
      std::vector<int> reach;
      if (Load(record, reach)) return pushes;
      std::string key = Key(record, reach);
      if (!seen.emplace(key, true).second) continue;
      if (seen.size() > 3000) return -2;
      for (int cell : reach)
        for (int d = 0; d < 4; ++d) {
          TStageRecord next = record;
          bool cleared = false;
          if (Push(next, cell, d, cleared)) open.push_back({next, pushes + 1, cleared});
        }
    }
    return -1;
  }

 private:
  // Loads the position; the cells the figure can reach by the map's own step test (a toilet
  // ends a walk, so none is among them but the cell it stands on), or true when the playback
  // clears the stage with a walk: to a cell beside a toilet, then a step onto it (onto the
  // figure's own toilet too, off and back on). The position as it stands wins nothing.
  bool Load(const TStageRecord& record, std::vector<int>& reach) {
    TMap& map = Session.Map();
    map.Stages[1] = record;
    map.NextStage = 1;
    map.LoadStage();
    TPerson* figure = Session.Figure();
    reach = {CellIndex(figure->Col, figure->Row)};
    std::vector<std::string> walks{""}, ontoToilets;
    for (std::size_t i = 0; i < reach.size(); ++i) {
      int col = reach[i] % BoardSize, row = reach[i] / BoardSize;
      for (int d = 0; d < 4; ++d) {
        int c = col + DirectionDelta[d][0], r = row + DirectionDelta[d][1];
        if (!OnBoard(c, r)) continue;
        std::string walk = walks[i] + DirectionDigit[d];
        if (map.GetCell(FloorLayer, c, r) == fkToilet) {
          ontoToilets.push_back(walk);
          continue;
        }
        if (!map.FigureCanEnter(col, row, c, r)) continue;
        if (std::find(reach.begin(), reach.end(), CellIndex(c, r)) != reach.end()) continue;
        reach.push_back(CellIndex(c, r));
        walks.push_back(walk);
      }
    }
    if (ReplayStage(Session, 1, "", 1000).Cleared) return true;  // it never is
    for (const std::string& walk : ontoToilets)
      if (ReplayStage(Session, 1, walk, 1000).Cleared) return true;
    return false;
  }

  // Plays "turn toward the block, push" with the figure on `cell`; false when
  // there is no block in front or it does not move.
  bool Push(TStageRecord& record, int cell, int d, bool& cleared) {
    int front = cell + DirectionDelta[d][0] + DirectionDelta[d][1] * BoardSize;
    if (record.Object[front] < 2) return false;
    for (auto& n : record.Object)
      if (n == 1) n = 0;
    record.Object[cell] = 1;
    Session.Map().Stages[1] = record;
    Session.Game().WalkFrame = 1;
    std::string commands{DirectionDigit[d], '#'};
    cleared = ReplayStage(Session, 1, commands, 1000).Cleared;
    const TBoard& board = Session.Map().Board;
    if (cleared) return true;
    TStageRecord after = record;
    after.Floor = board.Floor;
    after.Object.fill(0);
    for (int n = 1; n <= MaxObjects; ++n)
      if (TCharacter* object = Session.Object(n))
        after.Object[CellIndex(object->Col, object->Row)] = static_cast<std::uint8_t>(n);
    bool moved = after.Object != record.Object || after.Floor != record.Floor;
    record = after;
    return moved;
  }

  // A position: the floor, where blocks are (not which), and the figure's reach (all of it: a
  // figure up on a toilet reaches the cells below it, which do not reach back).
  static std::string Key(const TStageRecord& record, const std::vector<int>& reach) {
    std::string key(reinterpret_cast<const char*>(record.Floor.data()), CellCount);
    for (int i = 0; i < CellCount; ++i) key += record.Object[i] >= 2 ? 'o' : '.';
    std::vector<int> cells = reach;
    std::sort(cells.begin(), cells.end());
    for (int cell : cells) key += std::to_string(cell) + ',';
    return key;
  }

  THeadlessSession& Session;
};

TEST(SolverCrossCheckTest, AgreesWithASearchThroughTheGamesOwnRules) {
  THeadlessSession session;
  TGameSearch game(session);
  TDice dice(20240607);
  int compared = 0, solvable = 0, several = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    TStageRecord record = RandomBoard(dice);
    int expected = game.FewestPushes(record);
    if (expected == -2) continue;
    session.Map().Stages[1] = record;
    TSolverBoard board = BoardOfStage(session, 1);
    TSolveResult result = Solve(board);
    SCOPED_TRACE("trial " + std::to_string(trial));
    ++compared;
    if (expected < 0) {
      EXPECT_EQ(result.Status, ssNoSolution);
      continue;
    }
    ++solvable;
    ASSERT_EQ(result.Status, ssSolved);
    EXPECT_EQ(result.Pushes, expected);
    several += expected >= 2;
    std::string commands = PlanCommands(board, result);
    EXPECT_EQ(FailingWalkFrames(session, 1, commands), std::vector<int>{}) << commands;
  }
  EXPECT_GE(compared, 1900);
  EXPECT_GE(solvable, 450) << "the boards should often be solvable";
  EXPECT_GE(several, 60) << "and often need more than one push";
}

// Raises a rectangle around the figure to a terrace: the figure steps down from
// it for good, and blocks slide off it, so what can still be won changes as it
// walks. The pruning must never drop a position the game can still win.
void AddTerrace(TStageRecord& record, TDice& dice) {
  int figure = static_cast<int>(std::find(record.Object.begin(), record.Object.end(), 1) - record.Object.begin());
  int col = figure % BoardSize, row = figure / BoardSize;
  int left = std::max(1, col - dice.Below(3)), right = std::min(Side - 2, col + dice.Below(3));
  int top = std::max(1, row - dice.Below(3)), bottom = std::min(Side - 2, row + dice.Below(3));
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) record.Height[CellIndex(c, r)] = 1;
}

TEST(SolverCrossCheckTest, PruningKeepsEveryWinnablePositionOnTerraces) {
  THeadlessSession session;
  TGameSearch game(session);
  TDice dice(20261215);
  int compared = 0, solvable = 0, pruned = 0, prunedSolvable = 0;
  for (int trial = 0; trial < 1500; ++trial) {
    TStageRecord record = RandomBoard(dice);
    if (dice.Below(3) != 0) AddTerrace(record, dice);
    int expected = game.FewestPushes(record);
    if (expected == -2) continue;
    session.Map().Stages[1] = record;
    TSolverBoard board = BoardOfStage(session, 1);
    SCOPED_TRACE("trial " + std::to_string(trial));
    TSolverLimits everything;
    everything.PruneDead = false;
    TSolveResult all = Solve(board, everything), result = Solve(board);
    ++compared;
    EXPECT_EQ(all.Pruned, 0u);
    EXPECT_LE(result.Kept, all.Kept);
    pruned += result.Pruned > 0;
    if (expected < 0) {
      EXPECT_EQ(result.Status, ssNoSolution);
      EXPECT_EQ(all.Status, ssNoSolution);
      continue;
    }
    ++solvable;
    prunedSolvable += result.Pruned > 0;
    ASSERT_EQ(result.Status, ssSolved);
    EXPECT_EQ(result.Pushes, expected);
    EXPECT_EQ(all.Pushes, expected);
    EXPECT_EQ(result.Steps, all.Steps) << "the same fewest steps";
  }
  EXPECT_GE(compared, 1400);
  EXPECT_GE(solvable, 300);
  EXPECT_GE(pruned, 300) << "the pruning should often have something to drop";
  EXPECT_GE(prunedSolvable, 40) << "also where the stage can be won";
}

// The starts a stage-set file can hold beyond a figure and blocks on ground: every floor kind under
// the figure or under a block (and bytes past the known kinds, which play as ground), a toilet
// under the figure on a raised cell, blocks on piles. A figure on a toilet clears the stage only by
// stepping off and back on, a block on a pile only by being pushed off and another slide ending on
// a pile, exactly as the game's own playback does.
struct TStartCase {
  const char* Name;
  void (*Change)(TStageRecord&, TDice&);
  int Solvable;     // at least this many of the trials can be won,
  int Unsolvable;   // and at least this many cannot
  int WithoutPush;  // and at least this many are won by walking alone
};

int FigureCell(const TStageRecord& record) {
  return static_cast<int>(std::find(record.Object.begin(), record.Object.end(), 1) - record.Object.begin());
}

// One block (the first in row-major order) stands on `kind`.
void PutBlockOn(TStageRecord& record, std::uint8_t kind) {
  for (int i = 0; i < CellCount; ++i)
    if (record.Object[i] >= 2) {
      record.Floor[i] = kind;
      return;
    }
}

// The toilet under the figure is the only goal.
void FigureOnTheOnlyToilet(TStageRecord& record) {
  for (auto& kind : record.Floor)
    if (kind == fkToilet || kind == fkPile) kind = fkGround;
  record.Floor[FigureCell(record)] = fkToilet;
}

// The cell one step above its neighbours inside the room: the figure steps down from it for good.
void RaiseAboveItsNeighbours(TStageRecord& record, int cell) {
  int col = cell % BoardSize, row = cell / BoardSize;
  record.Height[cell] = 1;
  for (int d = 0; d < 4; ++d) {
    int c = col + DirectionDelta[d][0], r = row + DirectionDelta[d][1];
    if (c >= 1 && c < Side - 1 && r >= 1 && r < Side - 1) record.Height[CellIndex(c, r)] = 0;
  }
}

const TStartCase StartCases[] = {
    {"the figure on a toilet", [](TStageRecord& r, TDice&) { r.Floor[FigureCell(r)] = fkToilet; }, 300, 30, 280},
    {"the figure on the only toilet, on level ground",
     [](TStageRecord& r, TDice&) {
       FigureOnTheOnlyToilet(r);
       r.Height[FigureCell(r)] = 0;
     },
     300, 20, 300},
    {"the figure on the only toilet, on a raised cell",
     [](TStageRecord& r, TDice&) {
       FigureOnTheOnlyToilet(r);
       RaiseAboveItsNeighbours(r, FigureCell(r));
     },
     0, 400, 0},
    {"the figure on a raised toilet among other goals",
     [](TStageRecord& r, TDice&) {
       r.Floor[FigureCell(r)] = fkToilet;
       RaiseAboveItsNeighbours(r, FigureCell(r));
     },
     80, 200, 40},
    {"the figure on a toilet on a terrace",
     [](TStageRecord& r, TDice& dice) {
       AddTerrace(r, dice);
       r.Floor[FigureCell(r)] = fkToilet;
     },
     280, 30, 260},
    {"blocks on piles",
     [](TStageRecord& r, TDice& dice) {
       bool any = false;
       for (int i = 0; i < CellCount; ++i)
         if (r.Object[i] >= 2 && (dice.Below(2) == 0 || !any)) r.Floor[i] = fkPile, any = true;
     },
     80, 200, 40},
    {"the figure on marked floor", [](TStageRecord& r, TDice&) { r.Floor[FigureCell(r)] = fkMarked; }, 80, 200, 40},
    {"the figure on water", [](TStageRecord& r, TDice&) { r.Floor[FigureCell(r)] = fkWater; }, 80, 200, 40},
    {"the figure on a pile", [](TStageRecord& r, TDice&) { r.Floor[FigureCell(r)] = fkPile; }, 80, 200, 40},
    {"the figure on filled water", [](TStageRecord& r, TDice&) { r.Floor[FigureCell(r)] = fkFilledWater; }, 80, 200,
     40},
    {"a block on a toilet", [](TStageRecord& r, TDice&) { PutBlockOn(r, fkToilet); }, 140, 150, 40},
    {"a block on water", [](TStageRecord& r, TDice&) { PutBlockOn(r, fkWater); }, 80, 200, 40},
    {"a block on marked floor", [](TStageRecord& r, TDice&) { PutBlockOn(r, fkMarked); }, 80, 200, 40},
    {"the figure and a block on bytes past the floor kinds",
     [](TStageRecord& r, TDice& dice) {
       r.Floor[FigureCell(r)] = static_cast<std::uint8_t>(FloorKindCount + dice.Below(200));
       PutBlockOn(r, static_cast<std::uint8_t>(FloorKindCount + dice.Below(200)));
     },
     60, 200, 25},
};

TEST(SolverCrossCheckTest, AgreesWithTheGameFromEveryKindOfStart) {
  THeadlessSession session;
  TGameSearch game(session);
  for (const TStartCase& start : StartCases) {
    SCOPED_TRACE(start.Name);
    TDice dice(20270105);
    int compared = 0, solvable = 0, unsolvable = 0, withoutPush = 0;
    for (int trial = 0; trial < 400; ++trial) {
      TStageRecord record = RandomBoard(dice);
      start.Change(record, dice);
      int expected = game.FewestPushes(record);
      if (expected == -2) continue;
      session.Map().Stages[1] = record;
      TSolverBoard board = BoardOfStage(session, 1);
      SCOPED_TRACE("trial " + std::to_string(trial));
      TSolverLimits everything;
      everything.PruneDead = false;
      TSolveResult all = Solve(board, everything), result = Solve(board);
      ++compared;
      if (expected < 0) {
        ++unsolvable;
        EXPECT_EQ(result.Status, ssNoSolution);
        EXPECT_EQ(all.Status, ssNoSolution);
        continue;
      }
      ++solvable;
      withoutPush += expected == 0;
      EXPECT_EQ(result.Status, ssSolved);
      if (result.Status != ssSolved) continue;
      EXPECT_EQ(result.Pushes, expected);
      EXPECT_EQ(all.Pushes, expected);
      EXPECT_EQ(result.Steps, all.Steps);
      std::string commands = PlanCommands(board, result);
      EXPECT_EQ(FailingWalkFrames(session, 1, commands), std::vector<int>{}) << commands;
    }
    EXPECT_GE(compared, 380);
    EXPECT_GE(solvable, start.Solvable);
    EXPECT_GE(unsolvable, start.Unsolvable);
    EXPECT_GE(withoutPush, start.WithoutPush);
  }
}

}  // namespace
