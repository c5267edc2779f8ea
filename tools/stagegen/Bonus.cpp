// The bonus stage sets: drawn two-level islands, checked piece by piece, graded by insight and
// written beside the terrace sets.
#include "Bonus.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <thread>

#include "Generator.h"
#include "game/core/Audit.h"
#include "game/core/Grade.h"
#include "game/core/HeadlessSession.h"
#include "textlib/WS2JH.h"

namespace stagegen {

namespace {

// Held as UTF-8; SolverBoardOf converts it to Wansung before it goes into a stage record.
constexpr std::string_view TeamMaker = "토브렐 제작팀";

// Cells are plain ints so that the arithmetic on columns and rows stays signed. The caller must
// pass an index from 0 to CellCount - 1, as nothing is checked here.
std::size_t At(int cell) { return static_cast<std::size_t>(cell); }

// Two unsolved results count as different, so a change after which the solver gives up is turned
// down just like one that alters the counts.
bool SameCounts(const TSolveResult& a, const TSolveResult& b) {
  return a.Status == ssSolved && b.Status == ssSolved && a.Pushes == b.Pushes && a.Steps == b.Steps;
}

}  // namespace

// hardware_concurrency may return 0 when the number is unknown; the clamp turns that into one
// thread and caps large machines at six. The other limits keep their defaults.
TAuditLimits BonusAuditLimits() {
  TAuditLimits limits;
  limits.Threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 6u));
  return limits;
}

// An empty list means the stage passes; BuildBonusSets and Hunt both rely on that.
std::vector<std::string> StageFindings(const TSolverBoard& board) {
  return AuditLines(AuditStage(board, BonusAuditLimits()));
}

namespace {

// Prunes the stage (PruneStage) and makes the land it never reaches sea, or wall where it is shut
// in by walls, as long as the fewest pushes and steps stay as they were; up to four rounds.
TSolverBoard PrunedBoard(TSolverBoard board, const TAuditLimits& limits) {
  // This first plan stays the yardstick for every round. Comparing with the previous round instead
  // would let small differences add up.
  TSolveResult plan = Solve(board, limits.Solver);
  if (plan.Status != ssSolved) return board;
  for (int round = 0; round < 4; ++round) {
    board = PruneStage(board, limits).Board;
    std::vector<int> unreached = AuditStage(board, limits).UnreachedLand;
    if (unreached.empty()) break;
    // The change is tried on a copy, so that breaking out below still returns the pruned board
    // without it.
    TSolverBoard sea = board;
    for (int cell : unreached) sea.Floor[At(cell)] = fkWater, sea.Height[At(cell)] = 0;
    // All unreached cells must be water before SeaOf runs, since one may join the open sea only
    // through another. Those still cut off then become cobbles at height 1, which is the wall.
    std::array<bool, CellCount> open = SeaOf(sea);
    for (int cell : unreached)
      if (!open[At(cell)]) sea.Floor[At(cell)] = fkCobbles, sea.Height[At(cell)] = 1;
    if (!SameCounts(plan, Solve(sea, limits.Solver))) break;
    board = sea;
  }
  return board;
}

// Takes the drawing through a real stage record: it is stored in slot 1 of a fresh session and
// read back from there. This can throw for a drawing that makes no valid stage, which Hunt
// catches.
TSolverBoard SolverBoardOf(const TDrawnBoard& drawn) {
  THeadlessSession session;
  session.Map().Stages[1] = StageRecordOf(drawn, ws2jh::Utf8ToWansung(TeamMaker));
  return BoardOfStage(session, 1);
}

// The way back from SolverBoardOf: floors and heights are copied, then the figure and the blocks
// are laid on top. board.Figure must be a valid cell.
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
  // pile and toilet are indexed by the goal's height, so goals may stand on levels 0 and 1 and
  // nowhere else.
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

// A drawing that is not solved within the limits comes back as it was, without the round trip
// through a solver board.
TDrawnBoard PrunedDrawing(const TDrawnBoard& drawn) {
  TSolverBoard board = SolverBoardOf(drawn);
  if (Solve(board, BonusAuditLimits().Solver).Status != ssSolved) return drawn;
  return DrawnOf(PrunedBoard(board, BonusAuditLimits()));
}

// The teaching stages keep their planned order at the front of a set; the rest follow by rising
// insight. Each drawing must pass its own checks before the set as a whole is checked.
std::vector<TTerraceSet> BuildBonusSets() {
  std::vector<TTerraceSet> sets;
  for (const TBonusPlan& plan : BonusPlans()) {
    TTerraceSet set{plan.FileName, {}};
    // Also the index of the first stage to be sorted, as the teaching stages are added first.
    std::size_t teaching = plan.Teaching.size();
    auto add = [&](const TBonusDrawing& drawing) {
      std::string where = set.FileName + ": " + drawing.Idea;
      TDrawnBoard board = TerraceFromRows(drawing.Rows);
      std::optional<TTerraceStage> stage = EvaluateTerrace(drawing.Idea, board);
      Check(stage.has_value(), where + ": no solution that clears it at every walk frame");
      for (int cell = 0; cell < CellCount; ++cell)
        Check(board[At(cell)].Object != doFigure || board[At(cell)].Height == 1, where + ": does not start high");
      std::vector<std::string> findings = StageFindings(SolverBoardOf(board));
      Check(findings.empty(), where + ": " + (findings.empty() ? "" : findings.front()));
      stage->Idea = drawing.Idea;
      set.Stages.push_back(std::move(*stage));
    };
    for (const TBonusDrawing& drawing : plan.Teaching) add(drawing);
    for (const TBonusDrawing& drawing : plan.Stages) add(drawing);
    // Stages of equal insight stay in plan order, so the message of the check below names them
    // predictably.
    std::stable_sort(set.Stages.begin() + static_cast<std::ptrdiff_t>(teaching), set.Stages.end(),
                     [](const TTerraceStage& a, const TTerraceStage& b) { return a.Grade.Insight < b.Grade.Insight; });
    // After sorting, this can fail only on equal scores: 40, 55, 55 stops at the third. Starting
    // at teaching + 1 leaves the first sorted stage uncompared with the last teaching stage, whose
    // insight may be higher.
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
                  g.Traps, g.ChorePercent(), g.Insight, s.Drops, s.Idea.c_str());
    }
  }
}

namespace {

// A random island for the hunt: ground and a terrace or two of any outline, the figure high, a
// goal on either level, blocks, water and marked floor; then pruned to what its plan needs.
TDrawnBoard RandomIsland(int kind, TRandom& random) {
  // A random island takes one of these for its low ground and one for its terraces.
  constexpr TFloorKind floors[] = {fkGrass, fkPlanks, fkCobbles, fkGround, fkFilledWater};
  TDrawnBoard board;
  board.fill({fkWater, 0, doNone});
  int width = random.Between(5, 8), height = random.Between(5, 8);
  int left = (BoardSize - width) / 2, top = (BoardSize - height) / 2;
  // Columns and rows count from the island's own corner. cell does not check them; inside tells
  // whether they lie in the island's box.
  auto cell = [&](int c, int r) -> TDrawnCell& { return board[At(CellIndex(left + c, top + r))]; };
  auto inside = [&](int c, int r) { return c >= 0 && r >= 0 && c < width && r < height; };
  TFloorKind low = floors[random.Between(0, 4)], high = floors[random.Between(0, 4)];
  // The floor's enum value serves as an index here, and the remainder keeps it in 0 to 3, so
  // filled water is never the substitute.
  if (high == low) high = floors[(static_cast<int>(low) + 1) % 4];
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) cell(c, r) = {low, 0, doNone};
  // Bites out of the outline.
  for (int bites = random.Between(1, 3); bites > 0; --bites) {
    // Each bite starts at a corner and takes at most half of either side, for example up to 3 of 7
    // columns. Even three bites at different corners therefore leave the fourth corner standing.
    int w = random.Between(1, width / 2), h = random.Between(1, height / 2);
    int c0 = random.Chance(50) ? 0 : width - w, r0 = random.Chance(50) ? 0 : height - h;
    for (int r = r0; r < r0 + h; ++r)
      for (int c = c0; c < c0 + w; ++c) cell(c, r) = {fkWater, 0, doNone};
  }
  // The land cells of the first terrace, from which the figure's start is drawn. A second terrace
  // may overlap them, but they stay at height 1.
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
  // The bites may have taken all the land under the first terrace; the board then goes back
  // without figure or goal.
  if (first.empty()) return board;
  auto [fc, fr] = first[static_cast<std::size_t>(random.Between(0, static_cast<int>(first.size()) - 1))];
  // Placed after both terraces, because raising a cell also clears its object.
  cell(fc, fr).Object = doFigure;
  // Applies change to a random free land cell of the level. After 200 misses it gives up silently,
  // so an island may end up with fewer features than were rolled. The floor test leans on the enum
  // order: fkMarked and all kinds after it are left alone.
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
  // Kind 1 looks for blocks dropped onto a goal, so its goal lies low in 75 of 100 islands,
  // against 60 for the other kinds.
  int goalLevel = random.Chance(kind == 1 ? 25 : 40) ? 1 : 0;
  bool toilet = random.Chance(50);
  pick(goalLevel, [&](TDrawnCell& x) { x.Floor = toilet ? fkToilet : fkPile; });
  if (random.Chance(30)) pick(1 - goalLevel, [&](TDrawnCell& x) { x.Floor = toilet ? fkPile : fkToilet; });
  for (int n = random.Between(1, 4); n > 0; --n) pick(1, [](TDrawnCell& x) { x.Object = doBlock; });
  for (int n = random.Between(0, 2); n > 0; --n) pick(0, [](TDrawnCell& x) { x.Object = doBlock; });
  // Only the floor changes, so a terrace cell becomes water that still has height 1.
  for (int n = random.Between(0, 3); n > 0; --n) pick(random.Chance(70) ? 0 : 1, [](TDrawnCell& x) { x.Floor = fkWater; });
  for (int n = random.Between(0, 2); n > 0; --n) pick(random.Chance(50) ? 0 : 1, [](TDrawnCell& x) { x.Floor = fkMarked; });
  if (kind == 1 && random.Chance(40))
    for (int n = random.Between(1, 2); n > 0; --n) pick(0, [](TDrawnCell& x) { x.Floor = fkCobbles, x.Height = 1; });
  return board;
}

// Each push of the plan as (column,row)>(column,row) in the drawing's own cells, how the slide
// ends, and whether it went down a level or into the sea.
void PrintPushes(const TSolverBoard& board, const TSolveResult& plan, const TDrawnBoard& drawn) {
  std::array<bool, CellCount> sea = SeaOf(board);
  // Both start past the last cell and shrink to the first column and row that are not plain sea.
  // If the drawing begins in column 4, a push from column 6 is printed as 2.
  int left = BoardSize, top = BoardSize;
  for (int cell = 0; cell < CellCount; ++cell)
    if (drawn[At(cell)] != TDrawnCell{fkWater, 0, doNone})
      left = std::min(left, cell % BoardSize), top = std::min(top, cell / BoardSize);
  for (const TPushOutcome& push : PlanOutcomes(board, plan)) {
    // Indexed by push.End, so the order must match that enum.
    static const char* ends[] = {"rests", "sinks", "taken", "pile"};
    std::printf(" (%d,%d)>(%d,%d)%s%s%s%s;", push.From % BoardSize - left, push.From / BoardSize - top,
                push.To % BoardSize - left, push.To / BoardSize - top, ends[push.End],
                push.StoppedByBlock ? " at a block" : "",
                board.Height[At(push.To)] < board.Height[At(push.From)] ? " down" : "", sea[At(push.To)] ? " sea" : "");
  }
  std::printf("\n");
}

// Every stage of the sets: its name or idea, its drawing, its solution and what each push does.
void Explain(const std::vector<TTerraceSet>& sets) {
  for (const TTerraceSet& set : sets)
    for (std::size_t i = 0; i < set.Stages.size(); ++i) {
      const TTerraceStage& stage = set.Stages[i];
      std::printf("\n%s %zu: %s\n    %s\n", set.FileName.c_str(), i + 1, stage.Name.c_str(), stage.Idea.c_str());
      for (const std::string& row : RowsOfTerrace(stage.Board)) std::printf("    \"%s\",\n", row.c_str());
      // The line break and three spaces open the line that PrintPushes goes on with.
      std::printf("    %s\n   ", stage.Commands.c_str());
      PrintPushes(SolverBoardOf(stage.Board), stage.Grade.Solved, stage.Board);
    }
}

void Hunt(int kind, std::uint64_t first, int count) {
  for (std::uint64_t seed = first; seed < first + static_cast<std::uint64_t>(count); ++seed) {
    // The kind sits above bit 40, so the same seed gives each kind its own island, and a printed
    // seed can be repeated as long as it stays below 2^40.
    TRandom random(static_cast<std::uint64_t>(kind + 7) << 40 | seed);
    TDrawnBoard drawn = RandomIsland(kind, random);
    TSolverBoard board;
    try {
      board = SolverBoardOf(drawn);
    } catch (const std::exception&) {
      // The random drawing made no valid stage; the next seed is tried.
      continue;
    }
    TSolverLimits limits;
    // An island that needs more positions than this counts as unsolved and is passed over.
    limits.MaxPositions = 400'000;
    TSolveResult plan = Solve(board, limits);
    // Sorts out dull islands before the far slower pruning and audit.
    if (plan.Status != ssSolved || plan.Pushes < 3) continue;
    TAuditLimits audit = BonusAuditLimits();
    audit.Solver = limits;
    board = PrunedBoard(board, audit);
    // Pruning keeps the counts but may change the cells, so the pushes examined below need a plan
    // for the final board.
    plan = Solve(board, limits);
    if (!StageFindings(board).empty()) continue;
    std::array<bool, CellCount> sea = SeaOf(board);
    std::vector<TPushOutcome> outcomes = PlanOutcomes(board, plan);
    int seaSinks = 0, goalDrops = 0;
    for (const TPushOutcome& push : outcomes) {
      bool drop = board.Height[At(push.To)] < board.Height[At(push.From)];
      seaSinks += push.End == seSinks && sea[At(push.To)];
      goalDrops += drop && (push.End == seOnPile || push.End == seTaken);
    }
    // Kind 0 wants a block sunk in the open sea, any other kind a block that drops a level onto a
    // goal. An island of kind 1 with two sea sinks and no goal drop is skipped.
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
    PrintPushes(board, plan, stage->Board);
    // Shows each find at once during a long hunt, even when the output goes to a file or pipe.
    std::fflush(stdout);
  }
}

}  // namespace

// Returns 0 once a command has run and -1 when the arguments match none of them, so the caller can
// tell the two apart. Failed checks and malformed numbers leave as exceptions.
int BonusCommand(const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "--bonus") {
    PrintBonusTable(BuildTerraceSets());
    PrintBonusTable(BuildBonusSets());
    return 0;
  }
  if (args.size() == 1 && args[0] == "--explain-sets") {
    Explain(BuildTerraceSets());
    Explain(BuildBonusSets());
    return 0;
  }
  if (args.size() == 4 && args[0] == "--hunt-bonus") {
    // The arguments are the kind, the first seed and the number of seeds to try.
    Hunt(std::stoi(args[1]), std::stoull(args[2]), std::stoi(args[3]));
    return 0;
  }
  return -1;
}

}  // namespace stagegen
