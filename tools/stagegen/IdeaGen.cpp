// The idea-first stage search.
#include "IdeaGen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "Random.h"
#include "Shapes.h"
#include "game/core/Audit.h"

namespace stagegen {

namespace {

std::uint8_t& At(TOldStage& stage, int col, int row) { return stage.Cells[static_cast<std::size_t>(CellIndex(col, row))]; }

int CountOf(const TOldStage& stage, std::initializer_list<std::uint8_t> codes) {
  int n = 0;
  for (std::uint8_t code : stage.Cells) n += std::find(codes.begin(), codes.end(), code) != codes.end();
  return n;
}

// A free ground cell inside [left, right] x [top, bottom], or -1 after many tries.
int FreeCell(const TOldStage& stage, TRandom& random, int left, int top, int right, int bottom) {
  for (int tries = 0; tries < 200; ++tries) {
    int c = random.Between(left, right), r = random.Between(top, bottom);
    if (stage.Cells[static_cast<std::size_t>(CellIndex(c, r))] == ocGround) return CellIndex(c, r);
  }
  return -1;
}

void Place(TOldStage& stage, TRandom& random, std::uint8_t code, int count, int left, int top, int right, int bottom) {
  for (int i = 0; i < count; ++i) {
    int cell = FreeCell(stage, random, left, top, right, bottom);
    if (cell >= 0) stage.Cells[static_cast<std::size_t>(cell)] = code;
  }
}

// A small board with the pieces the idea asks for, in the middle of the board (or, for an idea
// about the board's edge, reaching from its top row to its bottom row).
TOldStage StartBoard(const TIdea& idea, TRandom& random) {
  if (!idea.Core.empty()) return StageFromRows(idea.Core);
  TOldStage stage;
  stage.Cells.fill(ocWater);
  int w = random.Between(4, 7), h = idea.Edge ? BoardSize : random.Between(3, 6);
  int left = (BoardSize - w) / 2, top = (BoardSize - h) / 2;
  int right = left + w - 1, bottom = top + h - 1;
  bool walled = !idea.Island;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) At(stage, c, r) = ocGround;
  if (walled) {
    for (int r = top - 1; r <= bottom + 1; ++r)
      for (int c = left - 1; c <= right + 1; ++c)
        if (OnBoard(c, r) && (r < top || r > bottom || c < left || c > right)) At(stage, c, r) = ocCobbleWall;
  }
  Place(stage, random, ocFigure, 1, left, top, right, bottom);
  Place(stage, random, idea.Goal == igPile ? ocPile : ocToilet, 1, left, top, right, bottom);
  Place(stage, random, ocToilet, random.Between(idea.Toilets[0], idea.Toilets[1]), left, top, right, bottom);
  Place(stage, random, ocWater, random.Between(idea.Water[0], idea.Water[1]), left, top, right, bottom);
  Place(stage, random, ocMarked, random.Between(idea.Marked[0], idea.Marked[1]), left, top, right, bottom);
  Place(stage, random, ocBlock, random.Between(idea.Blocks[0], idea.Blocks[1]), left, top, right, bottom);
  return stage;
}

// The cells a change may touch: the drawn part and one cell around it.
void Area(const TOldStage& stage, int& left, int& top, int& right, int& bottom) {
  left = top = BoardSize, right = bottom = -1;
  for (int r = 0; r < BoardSize; ++r)
    for (int c = 0; c < BoardSize; ++c)
      if (stage.Cells[static_cast<std::size_t>(CellIndex(c, r))] != ocWater)
        left = std::min(left, c), top = std::min(top, r), right = std::max(right, c), bottom = std::max(bottom, r);
  left = std::max(0, left - 1), top = std::max(0, top - 1);
  right = std::min(BoardSize - 1, right + 1), bottom = std::min(BoardSize - 1, bottom + 1);
}

bool IsLand(std::uint8_t code) { return code != ocWater; }

bool BesideLand(const TOldStage& stage, int cell) {
  for (const auto& d : DirectionDelta) {
    int c = cell % BoardSize + d[0], r = cell / BoardSize + d[1];
    if (OnBoard(c, r) && IsLand(stage.Cells[static_cast<std::size_t>(CellIndex(c, r))])) return true;
  }
  return false;
}

// One random change: a cell becomes ground, wall, water, marked floor or a block, or the figure
// or the goal moves there. The figure and the goal are never drawn away, and the pieces the idea
// lives by stay within reach: no more blocks than the limit, no marked floor or water where the
// idea has none.
TOldStage Changed(const TOldStage& stage, const TIdea& idea, const TIdeaLimits& limits, TRandom& random) {
  TOldStage next = stage;
  int left, top, right, bottom;
  Area(stage, left, top, right, bottom);
  int cell = CellIndex(random.Between(left, right), random.Between(top, bottom));
  std::uint8_t& code = next.Cells[static_cast<std::size_t>(cell)];
  std::uint8_t goal = idea.Goal == igPile ? ocPile : ocToilet;
  if (code == ocFigure || code == goal) return next;
  if (code == ocWater && !BesideLand(stage, cell)) return next;  // the board grows only at its shore
  int kind = random.Between(0, 6);
  auto moveHere = [&](std::uint8_t what) {
    for (std::uint8_t& other : next.Cells)
      if (other == what) {
        other = ocGround;
        break;
      }
    code = what;
  };
  switch (kind) {
    case 0: code = ocGround; break;
    case 1: code = ocCobbleWall; break;
    case 2:
      if (idea.Water[1] > 0 || idea.Island) code = ocWater;
      break;
    case 3:
      if (idea.Marked[1] > 0) code = code == ocBlock ? ocMarkedBlock : ocMarked;
      break;
    case 4:
      if (CountOf(next, {ocBlock, ocMarkedBlock}) < std::min(limits.MaxBlocks, idea.Blocks[1] + 2))
        code = code == ocMarked ? ocMarkedBlock : ocBlock;
      break;
    case 5: moveHere(ocFigure); break;
    case 6: moveHere(goal); break;
  }
  return next;
}

// How near the stage comes to serving the idea (higher is nearer), and its insight once it does.
struct TFitness {
  int Missing = 1000;  // rules of the idea not needed (1000: not solvable)
  int Insight = 0;
  bool operator>=(const TFitness& other) const {
    return Missing != other.Missing ? Missing < other.Missing : Insight >= other.Insight;
  }
};

TFitness FitnessOf(const TOldStage& stage, const TIdea& idea, const TIdeaLimits& limits) {
  TFitness fitness;
  TSolverBoard board = SolverBoardOf(stage);
  if (static_cast<int>(board.Blocks.size()) > limits.MaxBlocks) return fitness;
  TRuleSolve solved = SolveWithout(stage, 0, 100'000);
  if (!solved.Solved || solved.Pushes > limits.MaxPushes) return fitness;
  TRuleSet needed = NeededRules(stage, idea.Rules, 100'000);
  fitness.Missing = 0;
  for (int r = 0; r < RuleCount; ++r)
    fitness.Missing += (idea.Rules & ~needed & RuleBit(static_cast<TRule>(r))) != 0;
  if (fitness.Missing == 0) fitness.Insight = InsightOf(QuickGrade(stage)) - CountOf(stage, {ocGround, ocMarked}) / 4;
  return fitness;
}

}  // namespace

TOldStage WithoutStrayLand(const TOldStage& stage) {
  // Everything the figure could ever come to, were every block and every pool out of its way.
  std::array<bool, CellCount> sea = SeaOf(SolverBoardOf(stage));
  std::vector<bool> reach(CellCount, false);
  std::vector<int> todo;
  for (int i = 0; i < CellCount; ++i)
    if (stage.Cells[static_cast<std::size_t>(i)] == ocFigure) reach[static_cast<std::size_t>(i)] = true, todo.push_back(i);
  for (std::size_t k = 0; k < todo.size(); ++k)
    for (const auto& d : DirectionDelta) {
      int c = todo[k] % BoardSize + d[0], r = todo[k] / BoardSize + d[1];
      if (!OnBoard(c, r)) continue;
      auto n = static_cast<std::size_t>(CellIndex(c, r));
      std::uint8_t code = stage.Cells[n];
      if (reach[n] || code == ocCobbleWall || code == ocGrassWall) continue;
      if (code == ocWater && sea[n]) continue;  // a pool may be filled and crossed, the sea is not
      reach[n] = true, todo.push_back(static_cast<int>(n));
    }
  TOldStage kept = stage;
  for (int i = 0; i < CellCount; ++i) {
    auto at = static_cast<std::size_t>(i);
    std::uint8_t code = kept.Cells[at];
    if (!reach[at] && code != ocCobbleWall && code != ocGrassWall && !sea[at]) kept.Cells[at] = ocWater;
  }
  return kept;
}

TGrade QuickGrade(const TOldStage& stage) {
  TGradeLimits limits;
  limits.MaxPositions = 30'000;
  limits.Samples = 500;
  limits.CarefulSamples = 300;
  limits.MaxPlans = 300;
  limits.Solver.MaxPositions = 200'000;
  return GradeStage(SolverBoardOf(stage), limits);
}

bool ServesIdea(const TOldStage& stage, const TIdea& idea, const TIdeaLimits& limits) {
  TSolverBoard board = SolverBoardOf(stage);
  if (static_cast<int>(board.Blocks.size()) > limits.MaxBlocks) return false;
  TRuleSolve solved = SolveWithout(stage, 0);
  return solved.Solved && solved.Pushes <= limits.MaxPushes && (NeededRules(stage, idea.Rules) & idea.Rules) == idea.Rules;
}

std::uint64_t IdeaSeed(const TIdea& idea, std::uint64_t seed) {
  std::uint64_t hash = 0x49444541ull;  // the name's bytes folded in, so each idea has its own sequence
  for (const char* p = idea.Name; *p; ++p) hash = hash * 131 + static_cast<unsigned char>(*p);
  return hash << 20 ^ seed;
}

TOldStage WithoutUnreached(const TOldStage& stage) {
  TOldStage kept = stage;
  for (int cell : AuditStage(SolverBoardOf(stage)).UnreachedLand) kept.Cells[static_cast<std::size_t>(cell)] = ocCobbleWall;
  return kept;
}

TOldStage Pruned(const TOldStage& stage) {
  TPruned pruned = PruneStage(SolverBoardOf(stage));
  TOldStage kept = stage;
  for (const TPiece& piece : pruned.Removed) {
    std::uint8_t& code = kept.Cells[static_cast<std::size_t>(piece.Cell)];
    if (piece.Kind == pkBlock) code = code == ocMarkedBlock ? ocMarked : ocGround;
    else if (piece.Kind == pkMarked) code = code == ocMarkedBlock ? ocBlock : ocGround;
    else code = ocGround;
  }
  return kept;
}

namespace {

// What a cell is to the eye: sea or pool, wall, or land of any kind.
int LookOf(std::uint8_t code) {
  if (code == ocWater) return 0;
  return code == ocCobbleWall || code == ocGrassWall ? 1 : 2;
}

// The length of the borders between sea, wall and land (off the board is sea): the fewer, the
// plainer the shape.
int Ragged(const TOldStage& stage) {
  int n = 0;
  for (int r = 0; r < BoardSize; ++r)
    for (int c = 0; c < BoardSize; ++c) {
      int here = LookOf(stage.Cells[static_cast<std::size_t>(CellIndex(c, r))]);
      int right = c + 1 < BoardSize ? LookOf(stage.Cells[static_cast<std::size_t>(CellIndex(c + 1, r))]) : 0;
      int below = r + 1 < BoardSize ? LookOf(stage.Cells[static_cast<std::size_t>(CellIndex(c, r + 1))]) : 0;
      n += (here != right) + (here != below) + (c == 0 && here != 0) + (r == 0 && here != 0);
    }
  return n;
}

bool BesideSea(const std::array<bool, CellCount>& sea, int cell) {
  int c = cell % BoardSize, r = cell / BoardSize;
  if (c == 0 || r == 0 || c == BoardSize - 1 || r == BoardSize - 1) return true;
  for (const auto& d : DirectionDelta)
    if (sea[static_cast<std::size_t>(CellIndex(c + d[0], r + d[1]))]) return true;
  return false;
}

}  // namespace

TOldStage Tidied(const TOldStage& stage) {
  TOldStage current = stage;
  TRuleSolve goal = SolveWithout(current, 0);
  if (!goal.Solved) return current;
  TRuleSet needed = NeededRules(current);
  // A lone wall or bay may carry a little of the thought (a longer walk, a trap): the shape may
  // cost up to a twentieth of the insight the stage came with, never more.
  int insight = InsightOf(QuickGrade(current));
  int floor = insight - std::max(2, insight / 20);
  int ragged = Ragged(current);
  for (bool changed = true; changed;) {
    changed = false;
    std::array<bool, CellCount> sea = SeaOf(SolverBoardOf(current));
    for (int i = 0; i < CellCount; ++i) {
      auto at = static_cast<std::size_t>(i);
      std::uint8_t code = current.Cells[at];
      bool plain = code == ocGround || code == ocCobbleWall || code == ocGrassWall || (code == ocWater && sea[at]);
      if (!plain) continue;
      for (std::uint8_t next : {ocWater, ocCobbleWall, ocGround}) {
        if (LookOf(next) == LookOf(code) || (next == ocWater && !BesideSea(sea, i))) continue;
        TOldStage trial = current;
        trial.Cells[at] = next;
        int trialRagged = Ragged(trial);
        if (trialRagged >= ragged) continue;
        TRuleSolve solved = SolveWithout(trial, 0);
        if (!solved.Solved || solved.Pushes != goal.Pushes) continue;
        if (NeededRules(trial) != needed || InsightOf(QuickGrade(trial)) < floor) continue;
        current = trial, ragged = trialRagged, changed = true;
        sea = SeaOf(SolverBoardOf(current));
        break;
      }
    }
  }
  return current;
}

std::optional<TGrownStage> GrowIdea(const TIdea& idea, std::uint64_t seed, int rounds, const TIdeaLimits& limits) {
  TRandom random(IdeaSeed(idea, seed));
  TOldStage stage = StartBoard(idea, random);
  TFitness fitness = FitnessOf(stage, idea, limits);
  for (int round = 0; round < rounds; ++round) {
    TOldStage next = Changed(stage, idea, limits, random);
    if (next.Cells == stage.Cells) continue;
    TFitness trial = FitnessOf(next, idea, limits);
    if (trial >= fitness) stage = next, fitness = trial;
  }
  if (fitness.Missing != 0) return std::nullopt;
  // What the idea does not need goes, then the shape is made plain, then what that left idle.
  stage = Canonical(WithoutRuins(Pruned(stage)));
  if (!ServesIdea(stage, idea, limits)) return std::nullopt;
  TOldStage tidy = WithoutStrayLand(stage);
  for (int pass = 0; pass < 2; ++pass) tidy = Canonical(WithoutRuins(Pruned(Tidied(WithoutUnreached(tidy)))));
  if (ServesIdea(tidy, idea, limits) && SolveWithout(tidy, 0).Pushes == SolveWithout(stage, 0).Pushes) stage = tidy;
  TGrownStage grown{stage, NeededRules(stage), InsightOf(QuickGrade(stage)), SolveWithout(stage, 0).Pushes};
  return grown;
}

void HuntIdea(const TIdea& idea, std::uint64_t first, int count, int rounds) {
  for (std::uint64_t seed = first; seed < first + static_cast<std::uint64_t>(count); ++seed) {
    std::optional<TGrownStage> grown = GrowIdea(idea, seed, rounds);
    if (!grown) {
      std::printf("%s %llu: nothing serves the idea\n", idea.Name, static_cast<unsigned long long>(seed));
      continue;
    }
    TGrade grade = GradeStage(SolverBoardOf(grown->Stage));
    TAudit audit = AuditStage(SolverBoardOf(grown->Stage));
    std::printf("%s %llu %d: pushes %d blocks %d decisions %d traps %d forced %d chores %d insight %d audit %s needs %s\n",
                idea.Name, static_cast<unsigned long long>(seed), rounds, grade.Pushes, grade.Blocks, grade.Decisions,
                grade.Traps, grade.Forced, grade.Chores, grade.Insight, audit.Clean() ? "clean" : "faults",
                RuleNames(grown->Needed).c_str());
    for (const std::string& line : AuditLines(audit)) std::printf("   # %s\n", line.c_str());
    for (const std::string& row : DrawingOf(grown->Stage)) std::printf("   \"%s\",\n", row.c_str());
  }
}

}  // namespace stagegen
