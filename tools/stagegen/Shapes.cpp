// Shaped stages and the reworking search that deepens them.
#include "Shapes.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "Generator.h"

namespace stagegen {

namespace {

// The positions a search of the reworking may expand: a stage beyond it is too wide open to keep.
constexpr std::size_t EvolveLimit = 400'000;

struct TBox {
  int Left, Top, Width, Height;
  int Cell(int c, int r) const { return CellIndex(Left + c, Top + r); }
};

std::uint8_t& At(TOldStage& stage, int cell) { return stage.Cells[static_cast<std::size_t>(cell)]; }
std::uint8_t At(const TOldStage& stage, int cell) { return stage.Cells[static_cast<std::size_t>(cell)]; }

bool IsGoal(std::uint8_t code) { return code == ocPile || code == ocToilet; }

// The cells of the shape holding `code`.
std::vector<int> CellsWith(const TOldStage& stage, const std::vector<int>& shape, std::uint8_t code) {
  std::vector<int> cells;
  for (int cell : shape)
    if (At(stage, cell) == code) cells.push_back(cell);
  return cells;
}

// A random one of the shape's cells holding `code`, or -1.
int RandomWith(const TOldStage& stage, const std::vector<int>& shape, TRandom& random, std::uint8_t code) {
  std::vector<int> cells = CellsWith(stage, shape, code);
  return cells.empty() ? -1 : cells[static_cast<std::size_t>(random.Between(0, static_cast<int>(cells.size()) - 1))];
}

// The water joined to the board's rim: the sea, which stays.
std::vector<bool> SeaOf(const TOldStage& stage) {
  std::vector<bool> sea(CellCount, false);
  std::vector<int> open;
  for (int i = 0; i < BoardSize; ++i)
    for (int cell : {CellIndex(i, 0), CellIndex(i, BoardSize - 1), CellIndex(0, i), CellIndex(BoardSize - 1, i)})
      if (At(stage, cell) == ocWater && !sea[static_cast<std::size_t>(cell)])
        sea[static_cast<std::size_t>(cell)] = true, open.push_back(cell);
  while (!open.empty()) {
    int cell = open.back();
    open.pop_back();
    int c = cell % BoardSize, r = cell / BoardSize;
    for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      if (c + dc < 0 || c + dc >= BoardSize || r + dr < 0 || r + dr >= BoardSize) continue;
      int next = CellIndex(c + dc, r + dr);
      if (At(stage, next) == ocWater && !sea[static_cast<std::size_t>(next)])
        sea[static_cast<std::size_t>(next)] = true, open.push_back(next);
    }
  }
  return sea;
}

bool IsWall(std::uint8_t code) { return code == ocCobbleWall || code == ocGrassWall; }

// The cells a change may touch: every cell that is not sea, less the walls beside the sea (a
// room's frame stays as it was made).
std::vector<int> WorkCells(const TOldStage& stage) {
  std::vector<bool> sea = SeaOf(stage);
  std::vector<int> cells;
  for (int r = 1; r < BoardSize - 1; ++r)
    for (int c = 1; c < BoardSize - 1; ++c) {
      int cell = CellIndex(c, r);
      if (sea[static_cast<std::size_t>(cell)]) continue;
      bool frame = false;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
          frame |= IsWall(At(stage, cell)) && sea[static_cast<std::size_t>(cell + dr * BoardSize + dc)];
      if (!frame) cells.push_back(cell);
    }
  return cells;
}

struct TScore {
  int Pushes = -1;
  int Steps = 0;
};

// The fewest pushes and steps, or Pushes -1 when the stage is unsolvable within the limit or its
// solution line would not fit.
TScore ScoreOf(const TOldStage& stage) {
  if (std::find(stage.Cells.begin(), stage.Cells.end(), ocFigure) == stage.Cells.end()) return {};
  TSolverBoard board = SolverBoardOf(stage);
  TSolveResult result = Solve(board, TSolverLimits{.MaxPositions = EvolveLimit});
  if (result.Status != ssSolved) return {};
  std::string commands = PlanCommands(board, result);
  if (commands.empty() || commands.size() > MaxSolutionLength) return {};
  return {result.Pushes, result.Steps};
}

// One small random change of the stage; false when none could be made.
bool Mutate(TOldStage& stage, TRandom& random) {
  std::vector<int> work = WorkCells(stage);
  if (work.empty()) return false;
  int kind = random.Between(0, 99);
  if (kind < 45) {  // a cell becomes something else
    int cell = work[static_cast<std::size_t>(random.Between(0, static_cast<int>(work.size()) - 1))];
    std::uint8_t& code = At(stage, cell);
    if (code == ocFigure || IsGoal(code)) return false;
    int pick = random.Between(0, 99);
    std::uint8_t next = pick < 25   ? ocGround
                        : pick < 45 ? ocCobbleWall
                        : pick < 52 ? ocGrassWall
                        : pick < 72 ? ocBlock
                        : pick < 90 ? ocWater
                                    : ocMarked;
    if (next == code) return false;
    code = next;
    return true;
  }
  // Something moves to a ground cell of the stage.
  std::uint8_t what = kind < 60 ? ocFigure : kind < 72 ? ocPile : ocBlock;
  int from = -1;
  if (what == ocPile) {
    for (int cell = 0; cell < CellCount && from < 0; ++cell)
      if (IsGoal(At(stage, cell))) from = cell;
  } else {
    from = RandomWith(stage, work, random, what);
  }
  int to = RandomWith(stage, work, random, ocGround);
  if (from < 0 || to < 0) return false;
  std::swap(At(stage, from), At(stage, to));
  return true;
}

// What a stage of the levels beyond the teaching ones must be: some first push loses it, and
// random pushing wins it at most one time in ten.
bool PassesFilters(const TOldStage& stage) {
  TSolverBoard board = SolverBoardOf(stage);
  TGradeLimits quick;
  quick.Samples = 0;
  TGrade g = GradeStage(board, quick);
  if (g.WinnableFirstPushes >= g.FirstPushes) return false;
  g = GradeStage(board);
  return g.WinnableFirstPushes < g.FirstPushes && g.RandomWins * 10 <= g.Samples;
}

}  // namespace

const std::vector<TShapeRecipe>& ShapeRecipes() {
  // Span, rectangles, walled %, blocks, pillars, water, water size, marked, toilet %.
  static const std::vector<TShapeRecipe> recipes = {
      {{5, 7}, {2, 3}, 60, {1, 3}, {0, 3}, swNone, {0, 0}, {0, 2}, 40},      // 0 small rooms and islands
      {{6, 9}, {2, 3}, 50, {2, 4}, {1, 5}, swRiver, {1, 2}, {0, 3}, 70},     // 1 a river to fill
      {{6, 9}, {2, 3}, 50, {2, 4}, {1, 5}, swMoat, {0, 0}, {0, 3}, 100},     // 2 a toilet in a moat
      {{7, 11}, {2, 4}, 60, {3, 6}, {3, 10}, swPools, {2, 6}, {0, 4}, 30},   // 3 pools among pillars
      {{8, 12}, {2, 4}, 60, {4, 8}, {4, 14}, swRiver, {1, 3}, {0, 5}, 60},   // 4 a wide room and river
      {{8, 13}, {2, 4}, 50, {4, 8}, {4, 14}, swMoat, {0, 0}, {0, 6}, 100},   // 5 a wide moated toilet
      {{8, 13}, {3, 4}, 70, {5, 9}, {6, 18}, swPools, {3, 8}, {2, 8}, 40},   // 6 a crowded room
      {{9, 13}, {2, 4}, 40, {5, 10}, {5, 16}, swRiver, {2, 3}, {0, 6}, 50},  // 7 islands across a river
  };
  return recipes;
}

TOldStage RandomShapedStage(const TShapeRecipe& recipe, TRandom& random) {
  TOldStage stage;
  stage.Cells.fill(ocWater);
  TBox area{0, 0, random.Between(recipe.Span[0], recipe.Span[1]), random.Between(recipe.Span[0], recipe.Span[1])};
  area.Left = (BoardSize - area.Width) / 2;
  area.Top = (BoardSize - area.Height) / 2;
  int midC = area.Width / 2, midR = area.Height / 2;
  std::vector<bool> inShape(CellCount, false);
  int rectangles = random.Between(recipe.Rectangles[0], recipe.Rectangles[1]);
  for (int k = 0; k < rectangles; ++k) {
    // Every rectangle holds the area's middle cell, so the shape is all of one piece.
    int w = random.Between((area.Width + 1) / 2, area.Width), h = random.Between((area.Height + 1) / 2, area.Height);
    int left = random.Between(std::max(0, midC - w + 1), std::min(midC, area.Width - w));
    int top = random.Between(std::max(0, midR - h + 1), std::min(midR, area.Height - h));
    for (int r = top; r < top + h; ++r)
      for (int c = left; c < left + w; ++c) inShape[static_cast<std::size_t>(area.Cell(c, r))] = true;
  }
  std::vector<int> shape;
  for (int cell = 0; cell < CellCount; ++cell)
    if (inShape[static_cast<std::size_t>(cell)]) {
      shape.push_back(cell);
      At(stage, cell) = ocGround;
    }
  if (random.Chance(recipe.WalledPercent)) {
    bool grass = random.Chance(30);
    for (int cell : shape)
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          int c = cell % BoardSize + dc, r = cell / BoardSize + dr;
          if (At(stage, CellIndex(c, r)) == ocWater) At(stage, CellIndex(c, r)) = grass ? ocGrassWall : ocCobbleWall;
        }
  }
  auto scatter = [&](int count, std::uint8_t code) {
    for (int i = 0; i < count; ++i)
      if (int cell = RandomWith(stage, shape, random, ocGround); cell >= 0) At(stage, cell) = code;
  };
  scatter(random.Between(recipe.Pillars[0], recipe.Pillars[1]), random.Chance(70) ? ocCobbleWall : ocGrassWall);
  std::uint8_t goal = random.Chance(recipe.ToiletPercent) ? ocToilet : ocPile;
  int size = random.Between(recipe.WaterSize[0], recipe.WaterSize[1]);
  if (recipe.Water == swRiver) {
    bool alongRows = random.Chance(50);
    int span = alongRows ? area.Height : area.Width;
    int first = random.Between(span / 3, std::max(span / 3, span - span / 3 - size));
    for (int cell : shape) {
      int k = alongRows ? cell / BoardSize - area.Top : cell % BoardSize - area.Left;
      if (k >= first && k < first + size) At(stage, cell) = ocWater;
    }
  }
  if (recipe.Water == swMoat) {
    // The goal with a ring of water around it, away from the shape's rim.
    std::vector<int> inner;
    for (int cell : shape) {
      int c = cell % BoardSize - area.Left, r = cell / BoardSize - area.Top;
      if (c >= 1 && r >= 1 && c < area.Width - 1 && r < area.Height - 1) inner.push_back(cell);
    }
    if (!inner.empty()) {
      int centre = inner[static_cast<std::size_t>(random.Between(0, static_cast<int>(inner.size()) - 1))];
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) At(stage, centre + dr * BoardSize + dc) = ocWater;
      At(stage, centre) = goal;
    }
  }
  if (recipe.Water == swPools) scatter(size, ocWater);
  scatter(random.Between(recipe.Marked[0], recipe.Marked[1]), ocMarked);
  if (recipe.Water != swMoat) scatter(1, goal);
  scatter(random.Between(recipe.Blocks[0], recipe.Blocks[1]), ocBlock);
  scatter(1, ocFigure);
  return Canonical(stage);
}

std::vector<std::string> DrawingOf(const TOldStage& stage) {
  int top = BoardSize, bottom = -1, left = BoardSize, right = -1;
  for (int r = 0; r < BoardSize; ++r)
    for (int c = 0; c < BoardSize; ++c)
      if (At(stage, CellIndex(c, r)) != ocWater) {
        top = std::min(top, r), bottom = std::max(bottom, r);
        left = std::min(left, c), right = std::max(right, c);
      }
  std::vector<std::string> rows;
  if (bottom < 0) return rows;
  std::vector<std::string> all = RowsOfStage(stage);
  for (int r = top; r <= bottom; ++r)
    rows.push_back(all[static_cast<std::size_t>(r)].substr(static_cast<std::size_t>(left),
                                                           static_cast<std::size_t>(right - left + 1)));
  return rows;
}

TOldStage Canonical(const TOldStage& stage) {
  std::vector<std::string> rows = DrawingOf(stage);
  if (rows.empty()) return stage;
  TOldStage canonical = StageFromRows(std::vector<std::string_view>(rows.begin(), rows.end()));
  canonical.Maker = stage.Maker;
  return canonical;
}

TOldStage WithoutRuins(const TOldStage& stage) {
  TOldStage cleared = stage;
  for (int r = 0; r < BoardSize; ++r)
    for (int c = 0; c < BoardSize; ++c) {
      if (!IsWall(At(stage, CellIndex(c, r)))) continue;
      bool beside = false;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          if (c + dc < 0 || c + dc >= BoardSize || r + dr < 0 || r + dr >= BoardSize) continue;
          std::uint8_t code = At(stage, CellIndex(c + dc, r + dr));
          beside |= code != ocWater && !IsWall(code);
        }
      if (!beside) At(cleared, CellIndex(c, r)) = ocWater;
    }
  return Canonical(cleared);
}

TOldStage TidyRuins(const TOldStage& stage) {
  TOldStage cleared = WithoutRuins(stage);
  if (cleared.Cells == stage.Cells || ScoreOf(cleared).Pushes != ScoreOf(stage).Pushes) return stage;
  return cleared;
}

std::optional<TOldStage> Evolve(int recipe, std::uint64_t seed, int pushes, int rounds) {
  if (recipe < 0 || recipe >= static_cast<int>(ShapeRecipes().size())) return std::nullopt;
  TRandom random(ShapeSeed(recipe, seed));
  TOldStage stage;
  TScore score;
  for (int tries = 0; tries < 50 && score.Pushes < 0; ++tries) {
    stage = RandomShapedStage(ShapeRecipes()[static_cast<std::size_t>(recipe)], random);
    score = ScoreOf(stage);
  }
  if (score.Pushes < 0) return std::nullopt;
  for (int round = 0; round < rounds && score.Pushes < pushes; ++round) {
    TOldStage next = stage;
    if (!Mutate(next, random)) continue;
    next = Canonical(next);
    TScore now = ScoreOf(next);
    if (now.Pushes >= score.Pushes) stage = next, score = now;
  }
  // Every element the pushes do not need goes, one at a time in cell order.
  for (int cell : WorkCells(stage)) {
    std::uint8_t code = At(stage, cell);
    std::uint8_t plain = code == ocMarkedBlock ? ocMarked : ocGround;
    if (code != ocBlock && code != ocMarkedBlock && code != ocMarked && code != ocCobbleWall && code != ocGrassWall &&
        code != ocWater)
      continue;
    if (code == ocWater && SeaOf(stage)[static_cast<std::size_t>(cell)]) continue;  // joined to the sea since
    TOldStage next = stage;
    At(next, cell) = plain;
    if (Canonical(next).Cells != next.Cells) continue;  // the shape's rim stays where it is
    if (TScore now = ScoreOf(next); now.Pushes >= score.Pushes) stage = next, score = now;
  }
  stage = TidyRuins(stage);
  // A stage that fails the filters gets one more change that mends it, if one is found.
  if (!PassesFilters(stage))
    for (int round = 0; round < std::min(rounds / 2, 150); ++round) {
      TOldStage next = stage;
      if (!Mutate(next, random)) continue;
      next = Canonical(next);
      if (ScoreOf(next).Pushes >= score.Pushes && PassesFilters(next)) {
        stage = next;
        break;
      }
    }
  return stage;
}

void HuntShaped(int recipe, std::uint64_t first, int count, int pushes, int rounds) {
  for (std::uint64_t seed = first; seed < first + static_cast<std::uint64_t>(count); ++seed) {
    std::optional<TOldStage> stage = Evolve(recipe, seed, pushes, rounds);
    if (!stage) continue;
    TSolverBoard board = SolverBoardOf(*stage);
    TGrade g = GradeStage(board);
    TSolveResult solved = Solve(board);
    std::string commands = PlanCommands(board, solved);
    bool robust = !commands.empty() && FailingOnGame(*stage, commands).empty();
    bool keep = robust && g.RandomChance() <= 0.10 && g.WinnableFirstPushes < g.FirstPushes;
    std::printf(
        "%s {%d, %llu, %d, %d}: difficulty %d pushes %d steps %d positions %zu dead %.0f %% random %.4f "
        "first %d/%d\n",
        keep ? "keep" : "drop", recipe, static_cast<unsigned long long>(seed), pushes, rounds, g.Difficulty, g.Pushes,
        g.Steps, g.Positions, 100 * g.DeadShare(), g.RandomChance(), g.WinnableFirstPushes, g.FirstPushes);
    for (const std::string& row : DrawingOf(*stage)) std::printf("    \"%s\",\n", row.c_str());
    std::fflush(stdout);
  }
}

}  // namespace stagegen
