// The terrace sets: hand-made and random two-level stages, graded, ordered and written as
// stage-set files with their own solution files.
//
// A set's file "NAME.mdf" is 15 stage records of 889 bytes (game/core/StageFiles.cpp). Its
// solutions "NAME.Txt" hold the line "[0]" (the level of a set the launcher loads) and one
// solution line per stage, as in the built-in solution file; every line ends with CR LF.
#include "Terraces.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "Bonus.h"
#include "Sets.h"
#include "game/core/HeadlessSession.h"
#include "textlib/WS2JH.h"

namespace stagegen {

namespace {

// Turns hand drawings and seeded random boards into graded sets of two-level stages. A board goes
// from TerraceFromRows or RandomTerrace through PrunedDrawing to EvaluateTerrace, which solves it,
// replays the solution and grades it; BuildTerraceSets then sorts and checks each set, and
// WriteTerraceSets stores it. HuntTerraces runs the same generator over a range of seeds to find
// candidates for SetPlans. A random stage is kept only as a recipe number and a seed, so the
// recipes and the sequence of random draws in RandomTerrace are part of the stage data: changing
// either changes the stages.
constexpr std::string_view TeamMaker = "토브렐 제작팀";

// Compares the whole cell, so a bare water cell at level 0 inside a stage counts as sea too.
bool IsSea(const TDrawnCell& cell) { return cell == TDrawnCell{fkWater, 0, doNone}; }

// Makes no range check of its own; callers keep column and row on the board.
std::size_t At(int col, int row) { return static_cast<std::size_t>(CellIndex(col, row)); }

// Splits "a|b|c" at its bars.
std::vector<std::string_view> Parts(std::string_view row) {
  // The parts are views into `row` and live only as long as its characters. For "a|b|c" `from`
  // goes 0, 2, 4; a row without a bar gives one part, and a bar at the end gives an empty last
  // part.
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    std::size_t bar = row.find('|', from);
    parts.push_back(row.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
    if (bar == std::string_view::npos) return parts;
    from = bar + 1;
  }
}

}  // namespace

// Works in two passes: the first splits and measures the rows, so that ReadStageDrawing can lay
// out the floors alone; the second lays heights and objects over the cells it made.
TDrawnBoard TerraceFromRows(const std::vector<std::string_view>& rows) {
  std::vector<std::string_view> floors, heights, objects;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<std::string_view> parts = Parts(rows[r]);
    std::string where = "terrace drawing row " + std::to_string(r + 1);
    if (parts.size() != 3) throw std::invalid_argument(where + ": not floor|heights|objects");
    // The second pass indexes heights and objects with the floor's column, so a shorter part would
    // be read past its end.
    if (parts[1].size() != parts[0].size() || parts[2].size() != parts[0].size())
      throw std::invalid_argument(where + ": its three parts differ in length");
    floors.push_back(parts[0]);
    heights.push_back(parts[1]);
    objects.push_back(parts[2]);
  }
  TDrawnBoard board = ReadStageDrawing(floors, {true});
  std::size_t width = 0;
  for (std::string_view row : floors) width = std::max(width, row.size());
  // Must give the same corner as ReadStageDrawing, or heights and objects land beside their
  // floors. Rows may differ in length: the widest sets the width and all start at the same left
  // column. An odd remainder leaves the extra line at the bottom or right.
  int top = (BoardSize - static_cast<int>(rows.size())) / 2, left = (BoardSize - static_cast<int>(width)) / 2;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < floors[r].size(); ++c) {
      TDrawnCell& cell = board[At(left + static_cast<int>(c), top + static_cast<int>(r))];
      char h = heights[r][c], o = objects[r][c];
      if (h != '0' && h != '1')
        throw std::invalid_argument("terrace drawing row " + std::to_string(r + 1) + ": height '" + h + "'");
      // A '0' leaves the height as ReadStageDrawing set it instead of clearing it, which keeps the
      // floors that are raised by their character.
      if (h == '1') cell.Height = 1;
      if (o == '@')
        cell.Object = doFigure;
      else if (o == 'o')
        cell.Object = doBlock;
      else if (o != '.')
        throw std::invalid_argument("terrace drawing row " + std::to_string(r + 1) + ": object '" + o + "'");
    }
  return board;
}

// Finds the smallest rectangle holding every cell that is not sea, then writes each of its rows in
// the form TerraceFromRows reads.
std::vector<std::string> RowsOfTerrace(const TDrawnBoard& board) {
  // The limits start inside out, so a board of nothing but sea leaves bottom at -1 and gives no
  // rows.
  int top = BoardSize, bottom = -1, left = BoardSize, right = -1;
  for (int r = 0; r < BoardSize; ++r)
    for (int c = 0; c < BoardSize; ++c)
      if (!IsSea(board[At(c, r)])) {
        top = std::min(top, r), bottom = std::max(bottom, r);
        left = std::min(left, c), right = std::max(right, c);
      }
  std::vector<std::string> rows;
  for (int r = top; r <= bottom; ++r) {
    std::string floor, height, objects;
    for (int c = left; c <= right; ++c) {
      const TDrawnCell& cell = board[At(c, r)];
      // Height and object are blanked for the lookup because they have columns of their own; the
      // character then stands for the floor alone.
      floor += DrawingCharOf({cell.Floor, 0, doNone});
      height += static_cast<char>('0' + cell.Height);
      objects += cell.Object == doFigure ? '@' : cell.Object == doBlock ? 'o' : '.';
    }
    rows.push_back(floor + "|" + height + "|" + objects);
  }
  return rows;
}

// A recipe's position is the number used in SetPlans and on the command line, so new recipes
// belong at the end. Editing a range changes what the existing seeds of that recipe build.
const std::vector<TTerraceRecipe>& TerraceRecipes() {
  // Width, height, terraces, terrace side, high blocks, low blocks, pillars, water, marked,
  // percent high goal, percent toilet.
  static const std::vector<TTerraceRecipe> recipes = {
      {{5, 7}, {4, 6}, {1, 1}, {2, 3}, {1, 2}, {0, 1}, {0, 2}, {0, 2}, {0, 1}, 30, 50},    // 0 one small terrace
      {{6, 8}, {5, 7}, {1, 2}, {2, 3}, {1, 3}, {1, 2}, {1, 3}, {0, 3}, {0, 2}, 40, 50},    // 1 one or two terraces
      {{7, 9}, {6, 8}, {2, 3}, {2, 4}, {2, 3}, {1, 3}, {1, 4}, {1, 4}, {0, 3}, 40, 50},    // 2 several terraces
      {{8, 11}, {7, 10}, {2, 3}, {2, 4}, {2, 4}, {2, 4}, {2, 5}, {2, 6}, {1, 4}, 40, 50},  // 3 large
      {{6, 8}, {5, 7}, {1, 2}, {3, 4}, {2, 3}, {1, 3}, {0, 2}, {0, 2}, {0, 2}, 50, 100},   // 4 a toilet in a moat
      {{7, 10}, {6, 9}, {1, 3}, {3, 4}, {2, 4}, {2, 4}, {1, 3}, {0, 3}, {0, 3}, 50, 100},  // 5 larger, toilet
  };
  return recipes;
}

namespace {

// Coordinates are relative to the inner area: 0 to Width - 1 and 0 to Height - 1 are inside, while
// -1 and Width or Height reach the outer wall around it.
struct TArea {
  int Left, Top, Width, Height;  // inner cells
  std::size_t Cell(int c, int r) const { return At(Left + c, Top + r); }
};

// A random inner cell that `fits`, or -1 after many tries.
template <class TFits>
int RandomCell(const TArea& area, TRandom& random, TFits fits) {
  // Draws cells blindly instead of listing the fitting ones, so -1 can come back although one
  // exists: with a single fitting cell among 110, even draws miss it 400 times in about 2.6 % of
  // cases. The number of draws used depends on `fits`, so a changed condition also shifts
  // everything drawn later from the same seed.
  for (int tries = 0; tries < 400; ++tries) {
    std::size_t cell = area.Cell(random.Between(0, area.Width - 1), random.Between(0, area.Height - 1));
    if (fits(cell)) return static_cast<int>(cell);
  }
  return -1;
}

}  // namespace

// Builds from the ground up: ground and wall, terraces, figure, pillars, water, marked cells,
// goal, and blocks last. Each step takes only cells the earlier ones left free, and all draw from
// the one `random`, so adding, dropping or moving a draw gives every seed another board.
TDrawnBoard RandomTerrace(const TTerraceRecipe& recipe, TRandom& random) {
  constexpr TFloorKind floors[] = {fkGrass, fkPlanks, fkCobbles, fkGround};
  TDrawnBoard board;
  board.fill({fkWater, 0, doNone});
  TArea area{};
  area.Width = random.Between(recipe.Width[0], recipe.Width[1]);
  area.Height = random.Between(recipe.Height[0], recipe.Height[1]);
  // The wall ring needs one more cell on each side, so the board must be at least two cells larger
  // than the area: 13 columns for the widest recipe, 11.
  area.Left = (BoardSize - area.Width) / 2;
  area.Top = (BoardSize - area.Height) / 2;
  TFloorKind low = floors[random.Between(0, 3)];
  // Drawn from the first three kinds only, so a terrace is never fkGround.
  TFloorKind high = floors[random.Between(0, 2)];
  // Steps one or two places on from `low` among the first three floors, which can't lead back to
  // it. With low at index 1 and a draw of 2, (2 + 1) % 3 gives index 0. It counts on the enum
  // values being the indices in `floors`.
  if (high == low) high = floors[(random.Between(1, 2) + static_cast<int>(low)) % 3];
  TFloorKind wall = random.Chance(50) ? fkCobbles : fkGrass;
  if (wall == high) wall = high == fkCobbles ? fkGrass : fkCobbles;  // the terraces stand out from the wall
  // Runs from -1 up to and including Height and Width, so the same loop lays the ground and the
  // raised ring around it.
  for (int r = -1; r <= area.Height; ++r)
    for (int c = -1; c <= area.Width; ++c) {
      bool inside = r >= 0 && r < area.Height && c >= 0 && c < area.Width;
      board[area.Cell(c, r)] = inside ? TDrawnCell{low, 0, doNone} : TDrawnCell{wall, 1, doNone};
    }
  // Terraces keep a ground lane to the outer wall, so that the wall is never walked on.
  int terraces = random.Between(recipe.Terraces[0], recipe.Terraces[1]);
  // The cells of the terrace the figure starts on, needed again for a high toilet. It must not
  // stay empty, since the figure's cell is picked from it, so a recipe needs at least one terrace.
  std::vector<std::size_t> first;
  for (int t = 0; t < terraces; ++t) {
    // Cutting the sides to the area less 2 leaves the lane and keeps the ranges of c0 and r0 from
    // being empty. With Height 4 and a drawn side of 3, h becomes 2 and r0 can only be 1: the
    // terrace takes rows 1 and 2, and rows 0 and 3 stay ground. Terraces may overlap and so merge.
    int w = std::min(random.Between(recipe.TerraceSide[0], recipe.TerraceSide[1]), area.Width - 2);
    int h = std::min(random.Between(recipe.TerraceSide[0], recipe.TerraceSide[1]), area.Height - 2);
    int c0 = random.Between(1, area.Width - 1 - w), r0 = random.Between(1, area.Height - 1 - h);
    for (int r = r0; r < r0 + h; ++r)
      for (int c = c0; c < c0 + w; ++c) {
        board[area.Cell(c, r)] = {high, 1, doNone};
        if (t == 0) first.push_back(area.Cell(c, r));
      }
  }
  // Makes a test for plain, empty floor at one height. It refers to the live board, so whatever is
  // placed counts as taken at once. Height 1 matches pillars as well as terraces, so a block or a
  // high pile may end up on a pillar.
  auto free = [&](int height) {
    return [&board, height](std::size_t cell) {
      return board[cell].Height == height && board[cell].Object == doNone &&
             (board[cell].Floor == fkGrass || board[cell].Floor == fkPlanks || board[cell].Floor == fkCobbles ||
              board[cell].Floor == fkGround);
    };
  };
  // A cell that can't be found is passed over silently, which makes `count` an upper limit and not
  // a promise.
  auto place = [&](int count, int height, auto&& change) {
    for (int i = 0; i < count; ++i)
      if (int cell = RandomCell(area, random, free(height)); cell >= 0) change(board[static_cast<std::size_t>(cell)]);
  };
  // Set before anything else is scattered, so that no water, mark, goal or block can take the
  // figure's cell.
  board[first[static_cast<std::size_t>(random.Between(0, static_cast<int>(first.size()) - 1))]].Object = doFigure;
  // A pillar touches nothing raised, so that it never joins a terrace to the outer wall.
  auto lone = [&](std::size_t cell) {
    // The outer wall counts as raised too, so a pillar also keeps off the cells along it, and no
    // two pillars stand side by side. The ring keeps every neighbour of an inner cell on the
    // board.
    for (int d = 0; d < DirectionCount; ++d) {
      int col = static_cast<int>(cell) % BoardSize + DirectionDelta[d][0];
      int row = static_cast<int>(cell) / BoardSize + DirectionDelta[d][1];
      if (board[At(col, row)].Height > 0) return false;
    }
    return free(0)(cell);
  };
  for (int i = random.Between(recipe.Pillars[0], recipe.Pillars[1]); i > 0; --i)
    if (int cell = RandomCell(area, random, lone); cell >= 0) board[static_cast<std::size_t>(cell)] = {wall, 1, doNone};
  // Only ground cells turn to water here; a terrace gets water only through the moat below.
  place(random.Between(recipe.Water[0], recipe.Water[1]), 0, [](TDrawnCell& c) { c.Floor = fkWater; });
  // One draw settles the level for all marked cells of the stage, not for each.
  place(random.Between(recipe.Marked[0], recipe.Marked[1]), random.Chance(50) ? 1 : 0,
        [](TDrawnCell& c) { c.Floor = fkMarked; });
  bool highGoal = random.Chance(recipe.HighGoal);
  TFloorKind goal = random.Chance(recipe.ToiletGoal) ? fkToilet : fkPile;
  // A toilet lies in a moat, on the figure's own terrace when it is high (no other terrace can
  // be reached): the figure has to fill the water first.
  auto onFirst = [&](std::size_t cell) { return std::find(first.begin(), first.end(), cell) != first.end(); };
  // A pile may lie on any free cell of its level and a low toilet anywhere free on the ground;
  // only a high toilet is tied to the first terrace. If no cell is found, the board stays without
  // a goal.
  int goalCell = RandomCell(area, random, [&](std::size_t cell) {
    return free(highGoal ? 1 : 0)(cell) && (goal == fkPile || !highGoal || onFirst(cell));
  });
  if (goalCell >= 0) {
    board[static_cast<std::size_t>(goalCell)].Floor = goal;
    // A pile skips the loop through its condition. Only free cells on the goal's own level become
    // water, so the moat can have gaps: a toilet at a terrace's edge keeps the lower ground beside
    // it dry, and marked cells or the figure's cell stay as they are.
    for (int d = 0; goal == fkToilet && d < DirectionCount; ++d) {
      std::size_t next = At(goalCell % BoardSize + DirectionDelta[d][0], goalCell / BoardSize + DirectionDelta[d][1]);
      if (free(highGoal ? 1 : 0)(next)) board[next].Floor = fkWater;
    }
  }
  // Blocks come after the goal and its moat: a block set earlier would make its cell count as
  // taken and leave a dry gap in the water.
  place(random.Between(recipe.HighBlocks[0], recipe.HighBlocks[1]), 1, [](TDrawnCell& c) { c.Object = doBlock; });
  place(random.Between(recipe.LowBlocks[0], recipe.LowBlocks[1]), 0, [](TDrawnCell& c) { c.Object = doBlock; });
  return board;
}

// The one source of limits for both the solver and the grade, so that the two can't drift apart.
TGradeLimits TerraceGradeLimits() { return TGradeLimits{}; }

// Puts the board through a stage record in slot 1 of a fresh session and reads it back for the
// solver, so what is solved is the stage as its record holds it, not the drawing. The tests that
// can refuse a board come before grading, so a refused one costs no grade.
std::optional<TTerraceStage> EvaluateTerrace(std::string name, const TDrawnBoard& board) {
  THeadlessSession session;
  session.Map().Stages[1] = StageRecordOf(board, ws2jh::Utf8ToWansung(TeamMaker));
  TSolverBoard solverBoard = BoardOfStage(session, 1);
  TSolveResult solved = Solve(solverBoard, TerraceGradeLimits().Solver);
  // Any status but ssSolved ends here, so an empty result alone doesn't prove that a stage can't
  // be solved.
  if (solved.Status != ssSolved) return std::nullopt;
  // The fields go by position: Idea is left for the caller, Grade is filled in below, and Drops
  // starts at 0 for the count.
  TTerraceStage stage{std::move(name), {}, board, {}, PlanCommands(solverBoard, solved), 0};
  if (stage.Commands.empty() || stage.Commands.size() > MaxSolutionLength) return std::nullopt;
  // Replays the commands in the session; a single walk frame at which they fail is enough to
  // refuse the stage.
  if (!FailingWalkFrames(session, 1, stage.Commands).empty()) return std::nullopt;
  // Adds 1 for a push whose end is lower than its start and 0 otherwise. Only the two ends count:
  // a push from height 1 to height 0 is one drop however far the block slides, and a push upward
  // is none.
  for (const TPushOutcome& push : PlanOutcomes(solverBoard, solved))
    stage.Drops +=
        solverBoard.Height[static_cast<std::size_t>(push.To)] < solverBoard.Height[static_cast<std::size_t>(push.From)];
  stage.Grade = GradeStage(solverBoard, TerraceGradeLimits());
  return stage;
}

namespace {

// The rows are views, which is sound for the string literals of SetPlans; text built at run time
// would have to outlive the plan.
struct THandTerrace {
  const char* Name;
  const char* Idea;
  std::vector<std::string_view> Rows;
};

// Idea may be left out when only the key is wanted, as HuntTerraces does; BuildTerraceSets refuses
// a seed without one.
struct TTerraceSeed {
  int Recipe;
  std::uint64_t Seed;
  const char* Idea = "";  // of the stage it gives, as it ships
};

// Hand and Seeds together must give exactly StageCount stages: 2 + 13 for the first set, 0 + 15
// for the second.
struct TSetPlan {
  const char* FileName;
  std::vector<THandTerrace> Hand;
  std::vector<TTerraceSeed> Seeds;
};

// Hand-made stages in floor|heights|objects rows; random ones by recipe and seed, found with
// "stagegen --hunt-terraces".
const std::vector<TSetPlan>& SetPlans() {
  // The order within a plan has no effect on the file, since the stages are sorted by grade and
  // ties are refused. Each sentence describes one exact board, so reread them after a change to
  // the recipes, RandomTerrace or PrunedDrawing.
  static const std::vector<TSetPlan> plans = {
      {"Terraces.mdf",
       {
           {"step down to the toilet", "Stepping down is for good: the figure walks off the terrace to the toilet below.",
            {"--,,,,|110000|@.....", "--,,,T|110000|......"}},
           {"a block slides down onto the pile",
            "A block pushed off the terrace slides down a level and on along the ground onto the pile.",
            {"--,,,,,|1100000|.......", "--,,,,P|1100000|@o.....", "--,,,,,|1100000|......."}},
       },
       {{0, 686,
         "To stand behind the block in line with the pile's column the figure must first push its neighbour down off the terrace; then it goes off the other edge to the wall and along the wall onto the pile."},
        {1, 1368,
         "The low block can be sent down to the pile's row only from the water north of it: a terrace block is dropped and pushed along into that water to make the figure a floor there."},
        {0, 849,
         "The pile stands off every slide from the terrace: the terrace block goes down past it to the wall and is pushed back up onto it, once a ground block is pushed out of the figure's way round."},
        {1, 284,
         "The terrace block fills the pool in its row, which is where the figure must stand to push the next block against the third, right below the pile, and then up onto it."},
        {2, 438,
         "The last block must be pushed onto the terrace's pile from outside, where there is water: a block sent along the top row and down the wall fills it as the figure's floor, and another fills the corner pool to give her the way round."},
        {2, 1189,
         "The block on the pillar below the pile can be pushed onto it only from the water beyond it: a terrace block is dropped and sent along the bottom row to fill that water."},
        {1, 107,
         "The toilet lies in a moat in the corner: a block from the terrace is brought down and round, push by push, into the water beside it as the bridge, after another is pushed out of the figure's way."},
        {1, 1385,
         "A block sunk in the pool by the wall is the floor the figure needs to stand on, so that she can push the next block, stopped below it by the wall, down onto the pile."},
        {2, 1346,
         "The pool beside the pile is filled by a block that first stops on the marked cell and is then brought down and along the bottom row; the last block follows it across onto the pile, once two others are cleared out of the figure's way."},
        {1, 1180,
         "The last block goes up onto the terrace's pile from the pool below it: a block dropped off a pillar is sunk there as the figure's floor, and the block to go up is first stopped against another right below the pile."},
        {4, 462,
         "The toilet at the terrace's corner is ringed by water: one block sunk beside it is the bridge, pushed in from the far side after the two blocks in the figure's way go down off the terrace."},
        {4, 108,
         "The toilet on the terrace is ringed by water, but the way in is dry: two blocks go down off the terrace so that the figure can get behind the third, which stands in that way, and push it down too; the water only tempts her to build a bridge."},
        {2, 1211,
         "The toilet in the far corner is ringed by water two deep: a block from the terrace fills the first pool, and from it the figure pushes the block beyond into the second, so that her way reaches the toilet."}}},
      {"Cliffs.mdf",
       {},
       {{5, 480,
         "The toilet in the middle of the terrace is ringed by water on all four sides: the one block that can reach the moat is found and sunk there, after two others in the figure's way go down off the terrace."},
        {0, 1328,
         "A terrace block sent to the bottom corner halts the ground block beside it, which in turn halts the block dropped down the next column in the pile's row."},
        {2, 268,
         "The toilet in the corner is reached over one cell of water: a block is halted by a stopper in that water's column and sunk there, the stopper being the first block, dropped off the terrace to the wall."},
        {2, 452,
         "Two stoppers: the low block below the terrace halts a second as it comes off, and the first, dropped off the terrace's corner, halts it again in the pile's column, from where it goes up onto the pile."},
        {2, 757,
         "The block dropped off the terrace to the bottom wall is the stopper: the next one, sent down the same column over the marked cell, halts against it in the pile's row."},
        {1, 51,
         "The pile lies beyond a pool: one block fills it, and the block that crosses it is first halted in the right column by a low block brought up as a stopper, which then is sent away."},
        {2, 255,
         "Two blocks are parked in the corner, one against the other, as the stopper that halts a third right beside the terrace's pile, from where it is pushed onto it."},
        {1, 370,
         "A block comes down off the terrace against a parked stopper, the stopper steps aside, and the block is nudged along to the terrace's foot into the pile's column and pushed up onto the pile; a low block is sunk to clear the figure's way."},
        {2, 718,
         "A block is first parked at the top wall as a stopper, so that a second, brought off the terrace into its column, halts against it level with the pile; three pushes clear the others out of the figure's way."},
        {2, 100,
         "A stopper is built along the top wall, one block against another, so that the block pushed up the terrace's column halts beside the pile; another block fills the pool on the way."},
        {1, 1238,
         "A block parked against the east wall halts the next one in the pile's column after its long way round the pillar; a third fills the pool to open the figure's path."},
        {2, 493,
         "The upper terrace's block is walked down and across the room to stand by the lower terrace as the stopper that halts the low block in the pile's row."},
        {2, 847,
         "One block sent to the east wall halts the other in the column beside it, which goes one down into the pile's row and, once the stopper is pushed away to give the figure room, west onto the pile."},
        {2, 809,
         "A column of stoppers is built down the east side, each block halted by the one before, until the last, sent across the terrace, halts beside the pile."},
        {2, 1416,
         "Thirteen pushes on an open lawn: blocks are stopped one against another along the west side as the stoppers that bring the last one in line with the pile on the terrace, after the pool by the terrace is filled."}}},
  };
  return plans;
}

// The recipe goes into the upper 32 bits, so that the same seed number gives each recipe its own
// stream: recipe 2 with seed 438 becomes 8589935030. Seeds must stay below 2^32 to keep out of the
// recipe's bits. The cast comes first because an int can't be shifted that far.
std::uint64_t SeedOf(const TTerraceSeed& seed) { return static_cast<std::uint64_t>(seed.Recipe) << 32 | seed.Seed; }

// Goals found on each level, floor kinds used as floors, over a set.
void CheckFeatures(const TTerraceSet& set) {
  bool pile[2] = {}, toilet[2] = {}, floor[4] = {};
  for (const TTerraceStage& stage : set.Stages)
    for (int cell = 0; cell < CellCount; ++cell) {
      const TDrawnCell& c = stage.Board[static_cast<std::size_t>(cell)];
      // Has to come before the lines below, which use the height as an index into arrays of two.
      Check(c.Height <= 1, set.FileName + ": " + stage.Name + " has a cell above level 1");
      if (c.Object == doFigure) Check(c.Height == 1, set.FileName + ": " + stage.Name + " does not start on a terrace");
      if (c.Floor == fkPile) pile[c.Height] = true;
      if (c.Floor == fkToilet) toilet[c.Height] = true;
      // A raised bare cobble can't be told from the outer wall, so cobbles count only on the
      // ground or under an object.
      bool walled = c.Height == 1 && c.Object == doNone && c.Floor == fkCobbles;  // may be a wall
      // The comparison with fkGround also keeps the index within the four entries of `floor`.
      if (c.Floor <= fkGround && !walled) floor[c.Floor] = true;
    }
  Check(pile[0] && pile[1] && toilet[0] && toilet[1], set.FileName + ": needs a pile and a toilet on each level");
  Check(floor[fkGrass] && floor[fkPlanks] && floor[fkCobbles], set.FileName + ": needs grass, planks and cobbles");
}

}  // namespace

// Builds each plan's stages, then sorts, compares and counts them. The first failed check ends the
// whole build, so a caller gets either all sets or none.
std::vector<TTerraceSet> BuildTerraceSets() {
  std::vector<TTerraceSet> sets;
  for (const TSetPlan& plan : SetPlans()) {
    TTerraceSet set{plan.FileName, {}};
    auto add = [&](const std::string& name, const char* idea, const TDrawnBoard& drawn) {
      // Pruning comes first, so the board that is solved, graded and later written is the pruned
      // one.
      TDrawnBoard board = PrunedDrawing(drawn);
      std::optional<TTerraceStage> stage = EvaluateTerrace(name, board);
      if (stage) {
        THeadlessSession session;
        session.Map().Stages[1] = StageRecordOf(board);
        std::vector<std::string> findings = StageFindings(BoardOfStage(session, 1));
        // The message is put together even when the check passes, so front() has to be guarded
        // against an empty list.
        Check(findings.empty(), set.FileName + ": " + name + ": " + (findings.empty() ? "" : findings.front()));
      }
      // Must stand before the first use of `stage->`, since an empty result has no stage to fill
      // in.
      Check(stage.has_value(), set.FileName + ": " + name + ": no solution that clears it at every walk frame");
      Check(*idea != 0, set.FileName + ": " + name + ": has no idea sentence");
      stage->Idea = idea;
      set.Stages.push_back(std::move(*stage));
    };
    for (const THandTerrace& hand : plan.Hand) add(std::string("hand: ") + hand.Name, hand.Idea, TerraceFromRows(hand.Rows));
    for (const TTerraceSeed& seed : plan.Seeds) {
      Check(seed.Recipe >= 0 && seed.Recipe < static_cast<int>(TerraceRecipes().size()), "unknown terrace recipe");
      // A new generator for each seed makes a stage independent of its place in the list.
      TRandom random(SeedOf(seed));
      add("terrace " + std::to_string(seed.Recipe) + "/" + std::to_string(seed.Seed), seed.Idea,
          RandomTerrace(TerraceRecipes()[static_cast<std::size_t>(seed.Recipe)], random));
    }
    // Insight decides first and Difficulty only between equals, so a stage of insight 3 and
    // difficulty 10 follows one of insight 2 and difficulty 40.
    std::stable_sort(set.Stages.begin(), set.Stages.end(), [](const TTerraceStage& a, const TTerraceStage& b) {
      return a.Grade.Insight != b.Grade.Insight ? a.Grade.Insight < b.Grade.Insight
                                                : a.Grade.Difficulty < b.Grade.Difficulty;
    });
    // After the sort, neighbours fail this only when both numbers are equal.
    for (std::size_t i = 1; i < set.Stages.size(); ++i)
      Check(set.Stages[i].Grade.Insight > set.Stages[i - 1].Grade.Insight ||
                set.Stages[i].Grade.Difficulty > set.Stages[i - 1].Grade.Difficulty,
            set.FileName + ": " + set.Stages[i].Name + " scores as " + set.Stages[i - 1].Name);
    Check(set.Stages.size() == StageCount,
          set.FileName + ": needs 15 stages, has " + std::to_string(set.Stages.size()));
    CheckFeatures(set);
    sets.push_back(std::move(set));
  }
  return sets;
}

// Takes any sets of this type; main also passes the bonus sets through it. Records and solution
// lines are added in the same loop, so line n of the solutions belongs to record n.
void WriteTerraceSets(const std::string& directory, const std::vector<TTerraceSet>& sets) {
  auto write = [&](const std::string& name, const std::string& bytes) {
    WriteFileBytes(directory + "/" + name, bytes);
  };
  for (const TTerraceSet& set : sets) {
    std::string records, solutions = "[0]\r\n";
    for (const TTerraceStage& stage : set.Stages) {
      TStageRecord record = StageRecordOf(stage.Board, ws2jh::Utf8ToWansung(TeamMaker));
      // The struct's bytes go out as they lie in memory, so the layout of TStageRecord is the file
      // format: 15 records of 889 bytes make 13335.
      records.append(reinterpret_cast<const char*>(&record), sizeof record);
      solutions += SolutionLine(stage.Commands) + "\r\n";
    }
    write(set.FileName, records);
    // Cuts at the last dot, so "Terraces.mdf" gives "Terraces.Txt"; a name without a dot would be
    // kept whole.
    write(set.FileName.substr(0, set.FileName.rfind('.')) + ".Txt", solutions);
  }
}

// Goes through the seeds in order and prints those whose stage passes two filters. The seed is
// formed by SeedOf, as in BuildTerraceSets, so a printed pair can be copied into SetPlans.
void HuntTerraces(int recipe, std::uint64_t first, int count) {
  Check(recipe >= 0 && recipe < static_cast<int>(TerraceRecipes().size()), "unknown terrace recipe");
  for (std::uint64_t seed = first; seed < first + static_cast<std::uint64_t>(count); ++seed) {
    TRandom random(SeedOf({recipe, seed}));
    TDrawnBoard board = RandomTerrace(TerraceRecipes()[static_cast<std::size_t>(recipe)], random);
    // Here the board is evaluated unpruned, while a set prunes it first, so the grade in the set
    // may differ from the one printed.
    std::optional<TTerraceStage> stage = EvaluateTerrace("", board);
    // Refuses stages that fall to a single push or whose solution never takes a block down a
    // level.
    if (!stage || stage->Grade.Pushes < 2 || stage->Drops == 0) continue;
    const TGrade& g = stage->Grade;
    // Refuses stages that random play clears more than one time in ten, and those where every
    // first push can still win: 3/3 is dropped, 2/3 is kept.
    if (g.RandomChance() > 0.10 || g.WinnableFirstPushes == g.FirstPushes) continue;
    // The line begins as an entry of a plan's Seeds, with the measures behind a comment sign, so
    // it can be pasted as it is.
    std::printf(
        "{%d, %llu},  // difficulty %d, pushes %d, steps %d, positions %zu, dead %.0f %%, random %.4f, "
        "first %d/%d, drops %d\n",
        recipe, static_cast<unsigned long long>(seed), g.Difficulty, g.Pushes, g.Steps, g.Positions,
        100 * g.DeadShare(), g.RandomChance(), g.WinnableFirstPushes, g.FirstPushes, stage->Drops);
    for (const std::string& row : RowsOfTerrace(board)) std::printf("    %s\n", row.c_str());
  }
}

}  // namespace stagegen
