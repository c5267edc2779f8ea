// The bonus stage sets: drawn two-level islands, checked piece by piece, graded by insight and
// written beside the terrace sets.
#include "Bonus.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "Generator.h"
#include "game/core/Grade.h"
#include "game/core/HeadlessSession.h"
#include "textlib/WS2JH.h"

namespace stagegen {

namespace {

constexpr std::string_view TeamMaker = "토브렐 제작팀";

std::size_t At(int cell) { return static_cast<std::size_t>(cell); }

bool OnBoardCell(int col, int row) { return col >= 0 && col < BoardSize && row >= 0 && row < BoardSize; }

// Water joined through water to the board's rim: the sea around the island.
std::vector<bool> SeaOf(const TSolverBoard& board) {
  std::vector<bool> sea(CellCount, false);
  std::vector<int> todo;
  for (int cell = 0; cell < CellCount; ++cell) {
    int col = cell % BoardSize, row = cell / BoardSize;
    bool rim = col == 0 || row == 0 || col == BoardSize - 1 || row == BoardSize - 1;
    if (rim && board.Floor[At(cell)] == fkWater) sea[At(cell)] = true, todo.push_back(cell);
  }
  while (!todo.empty()) {
    int cell = todo.back();
    todo.pop_back();
    for (int d = 0; d < DirectionCount; ++d) {
      int col = cell % BoardSize + DirectionDelta[d][0], row = cell / BoardSize + DirectionDelta[d][1];
      if (!OnBoardCell(col, row)) continue;
      int next = CellIndex(col, row);
      if (!sea[At(next)] && board.Floor[At(next)] == fkWater) sea[At(next)] = true, todo.push_back(next);
    }
  }
  return sea;
}

enum TPiece { piBlock, piMarked, piWater };
struct TPieceAt {
  TPiece Kind;
  int Cell;
};

// Blocks, then marked cells, then inner water, each row-major.
std::vector<TPieceAt> PiecesOf(const TSolverBoard& board) {
  std::vector<TPieceAt> pieces;
  std::vector<int> blocks = board.Blocks;
  std::sort(blocks.begin(), blocks.end());
  for (int cell : blocks) pieces.push_back({piBlock, cell});
  for (int cell = 0; cell < CellCount; ++cell)
    if (board.Floor[At(cell)] == fkMarked) pieces.push_back({piMarked, cell});
  std::vector<bool> sea = SeaOf(board);
  for (int cell = 0; cell < CellCount; ++cell)
    if (board.Floor[At(cell)] == fkWater && !sea[At(cell)]) pieces.push_back({piWater, cell});
  return pieces;
}

TSolverBoard Without(const TSolverBoard& board, const TPieceAt& piece) {
  TSolverBoard less = board;
  if (piece.Kind == piBlock)
    less.Blocks.erase(std::find(less.Blocks.begin(), less.Blocks.end(), piece.Cell));
  else
    less.Floor[At(piece.Cell)] = fkGround;
  return less;
}

const char* PieceName(TPiece kind) {
  return kind == piBlock ? "block" : kind == piMarked ? "marked cell" : "water cell";
}

std::string CellName(int cell) {
  char name[32];
  std::snprintf(name, sizeof name, "(%d, %d)", cell % BoardSize, cell / BoardSize);
  return name;
}

bool SameCounts(const TSolveResult& a, const TSolveResult& b) {
  return a.Status == ssSolved && b.Status == ssSolved && a.Pushes == b.Pushes && a.Steps == b.Steps;
}

// The pieces that can be taken away leaving the fewest pushes and steps as they were.
std::vector<TPieceAt> IdlePieces(const TSolverBoard& board, const TSolveResult& plan) {
  std::vector<TPieceAt> idle;
  for (const TPieceAt& piece : PiecesOf(board))
    if (SameCounts(plan, Solve(Without(board, piece)))) idle.push_back(piece);
  return idle;
}

// Takes idle pieces away one at a time, in the order above, until none is left.
TSolverBoard Pruned(TSolverBoard board, const TSolveResult& plan) {
  for (bool removed = true; removed;) {
    removed = false;
    for (const TPieceAt& piece : PiecesOf(board)) {
      TSolverBoard less = Without(board, piece);
      if (SameCounts(plan, Solve(less))) {
        board = less;
        removed = true;
        break;
      }
    }
  }
  return board;
}

bool Standable(int floor) { return FloorRules(floor).FigureMayEnter; }

// Cells the figure walks to from `from` over the board as it stands.
void Walk(const TSolverBoard& board, const std::vector<int>& blocks, int from, std::vector<bool>& reached) {
  std::vector<bool> seen(CellCount, false);
  std::vector<int> todo{from};
  seen[At(from)] = true;
  while (!todo.empty()) {
    int cell = todo.back();
    todo.pop_back();
    reached[At(cell)] = true;
    for (int d = 0; d < DirectionCount; ++d) {
      int col = cell % BoardSize + DirectionDelta[d][0], row = cell / BoardSize + DirectionDelta[d][1];
      if (!OnBoardCell(col, row)) continue;
      int next = CellIndex(col, row);
      if (seen[At(next)] || board.Height[At(next)] > board.Height[At(cell)] || !Standable(board.Floor[At(next)]) ||
          std::find(blocks.begin(), blocks.end(), next) != blocks.end())
        continue;
      seen[At(next)] = true;
      todo.push_back(next);
    }
  }
}

// Cells the figure could walk onto by the shape of the board alone: blocks ignored, water taken
// as filled.
std::vector<bool> ShapeReach(const TSolverBoard& board) {
  std::vector<bool> reach(CellCount, false);
  std::vector<int> todo{board.Figure};
  reach[At(board.Figure)] = true;
  while (!todo.empty()) {
    int cell = todo.back();
    todo.pop_back();
    for (int d = 0; d < DirectionCount; ++d) {
      int col = cell % BoardSize + DirectionDelta[d][0], row = cell / BoardSize + DirectionDelta[d][1];
      if (!OnBoardCell(col, row)) continue;
      int next = CellIndex(col, row);
      int floor = board.Floor[At(next)];
      if (reach[At(next)] || board.Height[At(next)] > board.Height[At(cell)] ||
          (!Standable(floor) && floor != fkWater))
        continue;
      reach[At(next)] = true;
      todo.push_back(next);
    }
  }
  return reach;
}

}  // namespace

std::vector<int> UnreachedLand(const TSolverBoard& board, const TSolveResult& plan) {
  std::vector<bool> reached(CellCount, false);
  TSolverBoard now = board;
  for (int cell : board.Blocks) reached[At(cell)] = true;  // a block rests there
  Walk(now, now.Blocks, now.Figure, reached);
  std::vector<TPushOutcome> outcomes = PlanOutcomes(board, plan);
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    const TPushOutcome& push = outcomes[i];
    Walk(now, now.Blocks, plan.Plan[i].Figure, reached);
    int d = plan.Plan[i].Direction;
    for (int cell = push.From;; cell = CellIndex(cell % BoardSize + DirectionDelta[d][0],
                                                 cell / BoardSize + DirectionDelta[d][1])) {
      reached[At(cell)] = true;
      if (cell == push.To) break;
    }
    auto block = std::find(now.Blocks.begin(), now.Blocks.end(), push.From);
    if (push.End == seSinks) now.Floor[At(push.To)] = FloorRules(now.Floor[At(push.To)]).Fills;
    if (push.End == seSinks || push.End == seTaken)
      now.Blocks.erase(block);
    else
      *block = push.To;
    Walk(now, now.Blocks, plan.Plan[i].Figure, reached);
  }
  std::vector<bool> shape = ShapeReach(board);
  std::vector<int> unreached;
  for (int cell = 0; cell < CellCount; ++cell) {
    bool land = Standable(board.Floor[At(cell)]) && (board.Height[At(cell)] == 0 || shape[At(cell)]);
    if (land && !reached[At(cell)]) unreached.push_back(cell);
  }
  return unreached;
}

bool InFirstFrame(const TSolverBoard& board, int cell) {
  // The view keeps the figure's foot point at (330, 266); a column step is (+30, -14) on the
  // screen, a row step (+30, +14), a level 13 pixels up. The tallest picture on a cell (a
  // toilet) reaches 69 pixels above its foot point, the widest (a block) 30 to each side.
  int dc = cell % BoardSize - board.Figure % BoardSize, dr = cell / BoardSize - board.Figure / BoardSize;
  int x = 330 + 30 * (dc + dr), y = 266 + 14 * (dr - dc) - 13 * board.Height[At(cell)];
  return x - 30 >= 0 && x + 30 <= 640 && y - 69 >= 0 && y <= 480;
}

std::vector<std::string> BonusFindings(const TSolverBoard& board, const TSolveResult& plan) {
  std::vector<std::string> findings;
  if (plan.Status != ssSolved) return {"not solved"};
  for (const TPieceAt& piece : IdlePieces(board, plan))
  {
    std::string line = "the ";
    line += PieceName(piece.Kind);
    line += " on " + CellName(piece.Cell) + " does nothing";
    findings.push_back(std::move(line));
  }
  for (int cell : UnreachedLand(board, plan)) findings.push_back("the land on " + CellName(cell) + " is never reached");
  for (int cell = 0; cell < CellCount; ++cell) {
    int floor = board.Floor[At(cell)];
    bool shown = floor == fkPile || floor == fkToilet ||
                 std::find(board.Blocks.begin(), board.Blocks.end(), cell) != board.Blocks.end();
    if (shown && !InFirstFrame(board, cell)) findings.push_back("what stands on " + CellName(cell) + " is off screen");
  }
  return findings;
}

namespace {

TSolverBoard SolverBoardOf(const TDrawnBoard& drawn) {
  THeadlessSession session;
  session.Map().Stages[1] = StageRecordOf(drawn, ws2jh::Utf8ToWansung(TeamMaker));
  return BoardOfStage(session, 1);
}

TDrawnBoard DrawnOf(const TSolverBoard& board) {
  TDrawnBoard drawn;
  for (int cell = 0; cell < CellCount; ++cell)
    drawn[At(cell)] = {static_cast<TFloorKind>(board.Floor[At(cell)]), board.Height[At(cell)], doNone};
  drawn[At(board.Figure)].Object = doFigure;
  for (int cell : board.Blocks) drawn[At(cell)].Object = doBlock;
  return drawn;
}

// Floor kinds used as floors, goals on each level, over a set.
void CheckSetFeatures(const TTerraceSet& set) {
  bool pile[2] = {}, toilet[2] = {}, floor[FloorKindCount] = {};
  for (const TTerraceStage& stage : set.Stages)
    for (const TDrawnCell& c : stage.Board) {
      if (c.Floor == fkPile) pile[c.Height] = true;
      if (c.Floor == fkToilet) toilet[c.Height] = true;
      floor[c.Floor] = true;
    }
  Check(pile[0] && pile[1] && toilet[0] && toilet[1], set.FileName + ": needs a pile and a toilet on each level");
  for (int kind = 0; kind < FloorKindCount; ++kind)
    Check(floor[kind], set.FileName + ": no stage has floor kind " + std::to_string(kind));
}

}  // namespace

TDrawnBoard PrunedDrawing(const TDrawnBoard& drawn) {
  TSolverBoard board = SolverBoardOf(drawn);
  TSolveResult plan = Solve(board);
  if (plan.Status != ssSolved) return drawn;
  for (int round = 0; round < 4; ++round) {
    board = Pruned(board, plan);
    std::vector<int> unreached = UnreachedLand(board, plan);
    if (unreached.empty()) break;
    TSolverBoard sea = board;
    for (int cell : unreached) sea.Floor[At(cell)] = fkWater, sea.Height[At(cell)] = 0;
    // Land shut in by walls becomes wall, not a pool.
    std::vector<bool> open = SeaOf(sea);
    for (int cell : unreached)
      if (!open[At(cell)]) sea.Floor[At(cell)] = fkCobbles, sea.Height[At(cell)] = 1;
    TSolveResult again = Solve(sea);
    if (!SameCounts(plan, again)) break;
    board = sea;
    plan = again;
  }
  return DrawnOf(board);
}

std::vector<TTerraceSet> BuildBonusSets() {
  std::vector<TTerraceSet> sets;
  for (const TBonusPlan& plan : BonusPlans()) {
    TTerraceSet set{plan.FileName, {}};
    std::size_t teaching = plan.Teaching.size();
    auto add = [&](const TBonusDrawing& drawing) {
      std::string where = set.FileName + ": " + drawing.Idea;
      TDrawnBoard board = TerraceFromRows(drawing.Rows);
      std::optional<TTerraceStage> stage = EvaluateTerrace(drawing.Idea, board);
      Check(stage.has_value(), where + ": no solution that clears it at every walk frame");
      for (int cell = 0; cell < CellCount; ++cell)
        Check(board[At(cell)].Object != doFigure || board[At(cell)].Height == 1, where + ": does not start high");
      std::vector<std::string> findings = BonusFindings(SolverBoardOf(board), stage->Grade.Solved);
      Check(findings.empty(), where + ": " + (findings.empty() ? "" : findings.front()));
      set.Stages.push_back(std::move(*stage));
    };
    for (const TBonusDrawing& drawing : plan.Teaching) add(drawing);
    for (const TBonusDrawing& drawing : plan.Stages) add(drawing);
    std::stable_sort(set.Stages.begin() + static_cast<std::ptrdiff_t>(teaching), set.Stages.end(),
                     [](const TTerraceStage& a, const TTerraceStage& b) { return a.Grade.Insight < b.Grade.Insight; });
    for (std::size_t i = teaching + 1; i < set.Stages.size(); ++i)
      Check(set.Stages[i].Grade.Insight > set.Stages[i - 1].Grade.Insight,
            set.FileName + ": " + set.Stages[i].Name + " scores as " + set.Stages[i - 1].Name);
    Check(set.Stages.size() == StageCount, set.FileName + ": needs 15 stages, has " + std::to_string(set.Stages.size()));
    CheckSetFeatures(set);
    sets.push_back(std::move(set));
  }
  return sets;
}

void PrintBonusTable(const std::vector<TTerraceSet>& sets) {
  for (const TTerraceSet& set : sets) {
    std::printf("\n%s\n", set.FileName.c_str());
    std::printf("stage pushes steps blocks decisions traps chores%% insight drops  idea\n");
    for (std::size_t i = 0; i < set.Stages.size(); ++i) {
      const TTerraceStage& s = set.Stages[i];
      const TGrade& g = s.Grade;
      std::printf("%5zu %6d %5d %6d %9d %5d %7d %7d %5d  %s\n", i + 1, g.Pushes, g.Steps, g.Blocks, g.Decisions,
                  g.Traps, g.ChorePercent(), g.Insight, s.Drops, s.Name.c_str());
    }
  }
}

namespace {

// A random island for the hunt: ground and a terrace or two of any outline, the figure high, a
// goal on either level, blocks, water and marked floor; then pruned to what its plan needs.
TDrawnBoard RandomIsland(int kind, TRandom& random) {
  constexpr TFloorKind floors[] = {fkGrass, fkPlanks, fkCobbles, fkGround, fkFilledWater};
  TDrawnBoard board;
  board.fill({fkWater, 0, doNone});
  int width = random.Between(5, 8), height = random.Between(5, 8);
  int left = (BoardSize - width) / 2, top = (BoardSize - height) / 2;
  auto cell = [&](int c, int r) -> TDrawnCell& { return board[At(CellIndex(left + c, top + r))]; };
  auto inside = [&](int c, int r) { return c >= 0 && r >= 0 && c < width && r < height; };
  TFloorKind low = floors[random.Between(0, 4)], high = floors[random.Between(0, 4)];
  if (high == low) high = floors[(static_cast<int>(low) + 1) % 4];
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) cell(c, r) = {low, 0, doNone};
  // Bites out of the outline.
  for (int bites = random.Between(1, 3); bites > 0; --bites) {
    int w = random.Between(1, width / 2), h = random.Between(1, height / 2);
    int c0 = random.Chance(50) ? 0 : width - w, r0 = random.Chance(50) ? 0 : height - h;
    for (int r = r0; r < r0 + h; ++r)
      for (int c = c0; c < c0 + w; ++c) cell(c, r) = {fkWater, 0, doNone};
  }
  std::vector<std::pair<int, int>> first;
  for (int t = random.Between(1, 2), n = 0; n < t; ++n) {
    int w = random.Between(2, 4), h = random.Between(2, 4);
    int c0 = random.Between(0, width - w), r0 = random.Between(0, height - h);
    for (int r = r0; r < r0 + h; ++r)
      for (int c = c0; c < c0 + w; ++c)
        if (cell(c, r).Floor != fkWater) {
          cell(c, r) = {high, 1, doNone};
          if (n == 0) first.push_back({c, r});
        }
  }
  if (first.empty()) return board;
  auto [fc, fr] = first[static_cast<std::size_t>(random.Between(0, static_cast<int>(first.size()) - 1))];
  cell(fc, fr).Object = doFigure;
  auto pick = [&](int level, auto&& change) {
    for (int tries = 0; tries < 200; ++tries) {
      int c = random.Between(0, width - 1), r = random.Between(0, height - 1);
      TDrawnCell& x = cell(c, r);
      if (x.Object != doNone || x.Height != level || x.Floor == fkWater || x.Floor >= fkMarked) continue;
      bool land = false;
      for (int d = 0; d < DirectionCount; ++d)
        land |= inside(c + DirectionDelta[d][0], r + DirectionDelta[d][1]);
      if (!land) continue;
      change(x);
      return;
    }
  };
  int goalLevel = random.Chance(kind == 1 ? 25 : 40) ? 1 : 0;
  bool toilet = random.Chance(50);
  pick(goalLevel, [&](TDrawnCell& x) { x.Floor = toilet ? fkToilet : fkPile; });
  if (random.Chance(30)) pick(1 - goalLevel, [&](TDrawnCell& x) { x.Floor = toilet ? fkPile : fkToilet; });
  for (int n = random.Between(1, 4); n > 0; --n) pick(1, [](TDrawnCell& x) { x.Object = doBlock; });
  for (int n = random.Between(0, 2); n > 0; --n) pick(0, [](TDrawnCell& x) { x.Object = doBlock; });
  for (int n = random.Between(0, 3); n > 0; --n) pick(random.Chance(70) ? 0 : 1, [](TDrawnCell& x) { x.Floor = fkWater; });
  for (int n = random.Between(0, 2); n > 0; --n) pick(random.Chance(50) ? 0 : 1, [](TDrawnCell& x) { x.Floor = fkMarked; });
  if (kind == 1 && random.Chance(40))
    for (int n = random.Between(1, 2); n > 0; --n) pick(0, [](TDrawnCell& x) { x.Floor = fkCobbles, x.Height = 1; });
  return board;
}

void Hunt(int kind, std::uint64_t first, int count) {
  for (std::uint64_t seed = first; seed < first + static_cast<std::uint64_t>(count); ++seed) {
    TRandom random(static_cast<std::uint64_t>(kind + 7) << 40 | seed);
    TDrawnBoard drawn = RandomIsland(kind, random);
    TSolverBoard board;
    try {
      board = SolverBoardOf(drawn);
    } catch (const std::exception&) {
      continue;
    }
    TSolverLimits limits;
    limits.MaxPositions = 400'000;
    TSolveResult plan = Solve(board, limits);
    if (plan.Status != ssSolved || plan.Pushes < 3) continue;
    // Land the plan never reaches becomes sea, as long as the plan stays as it was.
    bool sound = true;
    for (int round = 0; round < 4 && sound; ++round) {
      board = Pruned(board, plan);
      std::vector<int> unreached = UnreachedLand(board, plan);
      if (unreached.empty()) break;
      for (int cell : unreached) board.Floor[At(cell)] = fkWater, board.Height[At(cell)] = 0;
      TSolveResult again = Solve(board, limits);
      sound = SameCounts(plan, again);
      plan = again;
    }
    if (!sound) continue;
    if (!BonusFindings(board, plan).empty()) continue;
    std::vector<bool> sea = SeaOf(board);
    std::vector<TPushOutcome> outcomes = PlanOutcomes(board, plan);
    int seaSinks = 0, goalDrops = 0;
    for (const TPushOutcome& push : outcomes) {
      bool drop = board.Height[At(push.To)] < board.Height[At(push.From)];
      seaSinks += push.End == seSinks && sea[At(push.To)];
      goalDrops += drop && (push.End == seOnPile || push.End == seTaken);
    }
    if (kind == 0 ? seaSinks == 0 : goalDrops == 0) continue;
    std::optional<TTerraceStage> stage = EvaluateTerrace("", DrawnOf(board));
    if (!stage) continue;
    const TGrade& g = stage->Grade;
    if (g.Decisions < 1) continue;
    std::printf("seed %llu: pushes %d steps %d blocks %d decisions %d traps %d chores %d%% insight %d sea %d drops %d\n",
                static_cast<unsigned long long>(seed), g.Pushes, g.Steps, g.Blocks, g.Decisions, g.Traps,
                g.ChorePercent(), g.Insight, seaSinks, goalDrops);
    for (const std::string& row : RowsOfTerrace(stage->Board)) std::printf("    \"%s\",\n", row.c_str());
    std::printf("    %s\n   ", stage->Commands.c_str());
    int left = BoardSize, top = BoardSize;
    for (int cell = 0; cell < CellCount; ++cell)
      if (stage->Board[At(cell)] != TDrawnCell{fkWater, 0, doNone})
        left = std::min(left, cell % BoardSize), top = std::min(top, cell / BoardSize);
    for (const TPushOutcome& push : outcomes) {
      static const char* ends[] = {"rests", "sinks", "taken", "pile"};
      std::printf(" (%d,%d)>(%d,%d)%s%s%s;", push.From % BoardSize - left, push.From / BoardSize - top,
                  push.To % BoardSize - left, push.To / BoardSize - top, ends[push.End],
                  board.Height[At(push.To)] < board.Height[At(push.From)] ? " down" : "",
                  sea[At(push.To)] ? " sea" : "");
    }
    std::printf("\n");
    std::fflush(stdout);
  }
}

}  // namespace

int BonusCommand(const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "--bonus") {
    PrintBonusTable(BuildBonusSets());
    return 0;
  }
  if (args.size() == 4 && args[0] == "--hunt-bonus") {
    Hunt(std::stoi(args[1]), std::stoull(args[2]), std::stoi(args[3]));
    return 0;
  }
  return -1;
}

}  // namespace stagegen
