// Random stages from recipes, judged and trimmed by the solver.
#include "Generator.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "game/core/Grade.h"
#include "game/core/HeadlessSession.h"

namespace stagegen {

namespace {

constexpr std::size_t MaxSolutionLength = 255;  // the longest solution line the game expands

struct TArea {
  int Left, Top, Width, Height;  // inner cells
  int Cell(int c, int r) const { return CellIndex(Left + c, Top + r); }
};

// A random inner cell holding `code`, or -1 after many tries.
int RandomCellWith(const TOldStage& stage, const TArea& area, TRandom& random, std::uint8_t code) {
  for (int tries = 0; tries < 200; ++tries) {
    int cell = area.Cell(random.Between(0, area.Width - 1), random.Between(0, area.Height - 1));
    if (stage.Cells[static_cast<std::size_t>(cell)] == code) return cell;
  }
  return -1;
}

// A river of water across the area, along rows or columns, `width` cells wide.
void AddRiver(TOldStage& stage, const TArea& area, TRandom& random, int width) {
  bool alongRows = random.Chance(50);
  int span = alongRows ? area.Height : area.Width;
  int first = random.Between(span / 3, std::max(span / 3, span - span / 3 - width));
  int length = alongRows ? area.Width : area.Height;
  for (int k = first; k < first + width && k < span; ++k)
    for (int i = 0; i < length; ++i)
      stage.Cells[static_cast<std::size_t>(alongRows ? area.Cell(i, k) : area.Cell(k, i))] = ocWater;
}

// The sea, then the inner area of random size in the middle of the board within its wall.
TArea AddArea(TOldStage& stage, const TRecipe& recipe, TRandom& random) {
  stage.Cells.fill(ocWater);
  TArea area{};
  area.Width = random.Between(recipe.Width[0], recipe.Width[1]);
  area.Height = random.Between(recipe.Height[0], recipe.Height[1]);
  area.Left = (BoardSize - area.Width) / 2;
  area.Top = (BoardSize - area.Height) / 2;
  for (int r = -1; r <= area.Height; ++r)
    for (int c = -1; c <= area.Width; ++c) {
      bool inside = r >= 0 && r < area.Height && c >= 0 && c < area.Width;
      stage.Cells[static_cast<std::size_t>(area.Cell(c, r))] = inside ? ocGround : ocCobbleWall;
    }
  return area;
}

// Puts `count` things on random ground cells; `code` says what each becomes
// (it may draw more random numbers, after the cell has been found).
template <class TCode>
void Scatter(TOldStage& stage, const TArea& area, TRandom& random, int count, TCode code) {
  for (int i = 0; i < count; ++i)
    if (int cell = RandomCellWith(stage, area, random, ocGround); cell >= 0)
      stage.Cells[static_cast<std::size_t>(cell)] = code();
}

// The blocks, some of them on marked floor when there is any.
void AddBlocks(TOldStage& stage, const TArea& area, TRandom& random, int count) {
  for (int i = 0; i < count; ++i) {
    bool onMarked = random.Chance(15);
    int cell = RandomCellWith(stage, area, random, onMarked ? ocMarked : ocGround);
    if (cell < 0) cell = RandomCellWith(stage, area, random, ocGround);
    if (cell < 0) continue;
    std::uint8_t& code = stage.Cells[static_cast<std::size_t>(cell)];
    code = code == ocMarked ? ocMarkedBlock : ocBlock;
  }
}

// What a cell becomes when its element is taken away; the code itself for
// cells that hold nothing to take (ground, the figure, goals).
std::uint8_t PlainOf(std::uint8_t code) {
  switch (code) {
    case ocBlock:
    case ocMarked:
    case ocCobbleWall:
    case ocGrassWall:
    case ocWater: return ocGround;
    case ocMarkedBlock: return ocMarked;
    default: return code;
  }
}

// True for a cell within the stage's outer wall (the box of all cells that are
// not sea, less its rim).
bool InsideWall(const TOldStage& stage, int cell) {
  int top = BoardSize, bottom = -1, left = BoardSize, right = -1;
  for (int r = 0; r < BoardSize; ++r)
    for (int c = 0; c < BoardSize; ++c)
      if (stage.Cells[static_cast<std::size_t>(CellIndex(c, r))] != ocWater) {
        top = std::min(top, r), bottom = std::max(bottom, r);
        left = std::min(left, c), right = std::max(right, c);
      }
  int col = cell % BoardSize, row = cell / BoardSize;
  return col > left && col < right && row > top && row < bottom;
}

}  // namespace

int Difficulty(const TSolveResult& result) {
  return Log2Sixteenths(result.Positions + 1) + 12 * result.Pushes + result.Steps;
}

TFeatures FeaturesOf(const TCandidate& candidate) {
  TFeatures features;
  std::vector<int> moved;  // cells of blocks moved so far, where they are now
  for (const TPushOutcome& push : PlanOutcomes(SolverBoardOf(candidate.Stage), candidate.Result)) {
    auto it = std::find(moved.begin(), moved.end(), push.From);
    if (it == moved.end()) {
      ++features.BlocksPushed;
      it = moved.insert(moved.end(), push.To);
    } else {
      ++features.Reused;
      *it = push.To;
    }
    if (push.End != seRests) moved.erase(it);  // sunk, taken or on the pile: gone
    features.Sinks += push.End == seSinks;
    features.Taken += push.End == seTaken;
    features.Stopped += push.StoppedByBlock;
  }
  return features;
}

TOldStage RandomStage(const TRecipe& recipe, TRandom& random) {
  TOldStage stage;
  TArea area = AddArea(stage, recipe, random);
  int walls = area.Width * area.Height * random.Between(recipe.WallPercent[0], recipe.WallPercent[1]) / 100;
  Scatter(stage, area, random, walls, [&] { return random.Chance(70) ? ocCobbleWall : ocGrassWall; });
  if (recipe.Water == waRiver)
    AddRiver(stage, area, random, random.Between(recipe.RiverWidth[0], recipe.RiverWidth[1]));
  int pools = recipe.Water == waPools ? random.Between(recipe.Pools[0], recipe.Pools[1]) : 0;
  Scatter(stage, area, random, pools, [] { return ocWater; });
  Scatter(stage, area, random, random.Between(recipe.Marked[0], recipe.Marked[1]), [] { return ocMarked; });
  Scatter(stage, area, random, 1, [&] { return recipe.Goal == goPile ? ocPile : ocToilet; });
  AddBlocks(stage, area, random, random.Between(recipe.Blocks[0], recipe.Blocks[1]));
  Scatter(stage, area, random, 1, [] { return ocFigure; });
  return stage;
}

std::optional<TCandidate> Evaluate(const TOldStage& stage, std::size_t maxPositions) {
  TSolverBoard board = SolverBoardOf(stage);
  if (std::find(stage.Cells.begin(), stage.Cells.end(), ocFigure) == stage.Cells.end()) return std::nullopt;
  auto started = std::chrono::steady_clock::now();
  // The count of positions grades a stage, so every position is counted: none is pruned.
  TSolverLimits limits{.MaxPositions = maxPositions, .PruneDead = false};
  TCandidate candidate{stage, Solve(board, limits), {}, {}, 0};
  candidate.SolveMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  if (candidate.Result.Status != ssSolved) return std::nullopt;
  candidate.Commands = PlanCommands(board, candidate.Result);
  if (candidate.Commands.empty() || candidate.Commands.size() > MaxSolutionLength) return std::nullopt;
  return candidate;
}

std::vector<int> FailingOnGame(const TOldStage& stage, const std::string& commands) {
  THeadlessSession session;
  auto record = OldRecord(stage);
  std::copy(record.begin(), record.end(), session.Map().OldStages.begin());
  session.Map().ConvertOldSet();
  return FailingWalkFrames(session, 1, commands);
}

TOldStage RemoveElements(TOldStage stage, const std::vector<int>& cells) {
  for (int cell : cells) {
    std::uint8_t& code = stage.Cells[static_cast<std::size_t>(cell)];
    code = PlainOf(code);
  }
  return stage;
}

TCandidate Simplify(TCandidate candidate, std::size_t maxPositions) {
  // A block that is never pushed may still widen the search a lot without making
  // the stage any harder to think through, so blocks may go at a larger loss.
  auto keeps = [&](const TCandidate& now, bool block) {
    return now.Result.Pushes >= candidate.Result.Pushes &&
           Difficulty(now.Result) >= Difficulty(candidate.Result) - (block ? 16 : 8);
  };
  for (int cell = 0; cell < CellCount; ++cell) {
    std::uint8_t code = candidate.Stage.Cells[static_cast<std::size_t>(cell)];
    if (PlainOf(code) == code || !InsideWall(candidate.Stage, cell)) continue;  // the outer wall and the sea stay
    // A trial whose search grows far beyond the stage's own is not worth its time.
    std::size_t limit = std::min(maxPositions, std::max<std::size_t>(2 * candidate.Result.Positions, 20000));
    std::optional<TCandidate> now = Evaluate(RemoveElements(candidate.Stage, {cell}), limit);
    if (!now || !keeps(*now, code == ocBlock || code == ocMarkedBlock)) continue;
    now->Removed = std::move(candidate.Removed);
    now->Removed.push_back(cell);
    candidate = std::move(*now);
  }
  return candidate;
}

std::string ShapeKey(const TOldStage& stage) {
  int top = BoardSize, bottom = -1, left = BoardSize, right = -1;
  for (int r = 0; r < BoardSize; ++r)
    for (int c = 0; c < BoardSize; ++c)
      if (stage.Cells[static_cast<std::size_t>(CellIndex(c, r))] != ocWater) {
        top = std::min(top, r), bottom = std::max(bottom, r);
        left = std::min(left, c), right = std::max(right, c);
      }
  if (bottom < 0) return {};
  int w = right - left + 1, h = bottom - top + 1;
  std::string best;
  for (int t = 0; t < 8; ++t) {
    bool swap = t & 4;
    int ow = swap ? h : w, oh = swap ? w : h;
    std::string key = std::to_string(ow) + "x" + std::to_string(oh) + ":";
    for (int r = 0; r < oh; ++r)
      for (int c = 0; c < ow; ++c) {
        int x = swap ? r : c, y = swap ? c : r;
        if (t & 1) x = w - 1 - x;
        if (t & 2) y = h - 1 - y;
        key += static_cast<char>('A' + stage.Cells[static_cast<std::size_t>(CellIndex(left + x, top + y))]);
      }
    if (best.empty() || key < best) best = key;
  }
  return best;
}

}  // namespace stagegen
