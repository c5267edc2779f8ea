// The solver against the game's own rules: on small random boards with every
// floor kind and two heights, a breadth-first search over pushes made by the
// real move code must agree with the solver on whether a stage can be cleared
// and with how few pushes, with and without the pruning of positions that can
// never be won.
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
  // Loads the position; the cells the figure can reach without clearing, or true
  // when it can walk onto a toilet.
  bool Load(const TStageRecord& record, std::vector<int>& reach) {
    Session.Map().Stages[1] = record;
    Session.Map().NextStage = 1;
    Session.Map().LoadStage();
    TPerson* figure = Session.Figure();
    reach = {CellIndex(figure->Col, figure->Row)};
    for (std::size_t i = 0; i < reach.size(); ++i) {
      int col = reach[i] % BoardSize, row = reach[i] / BoardSize;
      for (int d = 0; d < 4; ++d) {
        int c = col + DirectionDelta[d][0], r = row + DirectionDelta[d][1];
        if (!Session.Map().FigureCanEnter(col, row, c, r)) continue;
        if (std::find(reach.begin(), reach.end(), CellIndex(c, r)) != reach.end()) continue;
        if (Session.Map().GetCell(FloorLayer, c, r) == fkToilet) return true;
        reach.push_back(CellIndex(c, r));
      }
    }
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

  // A position: the floor, where blocks are (not which), and the figure's reach.
  static std::string Key(const TStageRecord& record, const std::vector<int>& reach) {
    std::string key(reinterpret_cast<const char*>(record.Floor.data()), CellCount);
    for (int i = 0; i < CellCount; ++i) key += record.Object[i] >= 2 ? 'o' : '.';
    key += std::to_string(*std::min_element(reach.begin(), reach.end()));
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

}  // namespace
