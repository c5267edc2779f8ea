// The stage audit: every piece taken away in turn and the stage solved again, the land the
// push-positions reach, and the first frame's pictures placed as the renderer places them.
#include "game/core/Audit.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "game/core/Grade.h"
#include "game/core/ViewFrame.h"

namespace {

using TCellFlags = std::array<bool, CellCount>;

// Makes no range check: a negative cell would wrap to a huge index, so a cell from outside must be
// checked before it gets here, as WithoutPiece does.
std::size_t At(int cell) { return static_cast<std::size_t>(cell); }

// The cells beside a cell on the board.
template <class F>
void ForNeighbours(int cell, F f) {
  // The column tests stop a step from wrapping into the next row: cell 16 is column 16 of row 0,
  // and cell 17 is column 0 of row 1, not its neighbour. Diagonals are not visited.
  const int col = cell % BoardSize, row = cell / BoardSize;
  if (col > 0) f(cell - 1);
  if (col + 1 < BoardSize) f(cell + 1);
  if (row > 0) f(cell - BoardSize);
  if (row + 1 < BoardSize) f(cell + BoardSize);
}

// Floods from the cells already set, into every neighbour `enters(from, to)` allows.
template <class TEnters>
void Flood(TCellFlags& cells, TEnters enters) {
  // A cell is flagged before it is pushed, so it enters the list once and the loop ends. The stack
  // order does not matter as long as the answer of `enters` depends on the two cells alone.
  std::vector<int> open;
  for (int cell = 0; cell < CellCount; ++cell)
    if (cells[At(cell)]) open.push_back(cell);
  while (!open.empty()) {
    int from = open.back();
    open.pop_back();
    ForNeighbours(from, [&](int to) {
      if (cells[At(to)] || !enters(from, to)) return;
      cells[At(to)] = true;
      open.push_back(to);
    });
  }
}

bool IsWater(const TSolverBoard& board, int cell) { return board.Floor[At(cell)] == fkWater; }

// What the board's shape alone lets reach a cell, blocks ignored: a block sliding from where
// the blocks start (never up, on until a floor ends its slide), and the figure walking from her
// start (never up, over floors she may stand on and the water such a block may fill).
struct TShapeReach {
  TCellFlags Blocks{};
  TCellFlags Figure{};
};

TShapeReach ShapeReachOf(const TSolverBoard& board) {
  auto height = [&](int cell) { return board.Height[At(cell)]; };
  auto rules = [&](int cell) { return FloorRules(board.Floor[At(cell)]); };
  TShapeReach reach;
  TCellFlags starts{};
  // Starting cells are kept apart from reached ones: a block can be pushed off its start whatever
  // floor is there, but from any other cell it goes on only if that floor lets it slide.
  for (int cell : board.Blocks) starts[At(cell)] = reach.Blocks[At(cell)] = true;
  // The flood remembers no direction, so a slide may turn here where a real one would run
  // straight. The result can hold too many cells, which suits a test that looks for cells nothing
  // could reach.
  Flood(reach.Blocks, [&](int from, int to) {
    return height(to) <= height(from) && (starts[At(from)] || rules(from).Block == baSlidesOn);
  });
  reach.Figure[At(board.Figure)] = true;
  // Must come after the block flood, since a water cell counts as walkable only if reach.Blocks
  // already says that a block can get there to fill it.
  Flood(reach.Figure, [&](int from, int to) {
    const TFloorRules& floor = rules(to);
    bool fillable = floor.Block == baSinks && FloorRules(floor.Fills).FigureMayEnter && reach.Blocks[At(to)];
    return height(to) <= height(from) && (floor.FigureMayEnter || fillable);
  });
  return reach;
}

// Land, as the header defines it.
TCellFlags LandOf(const TSolverBoard& board, const TShapeReach& shape) {
  TCellFlags land{};
  for (int cell = 0; cell < CellCount; ++cell)
    land[At(cell)] = FloorRules(board.Floor[At(cell)]).FigureMayEnter &&
                     (board.Height[At(cell)] == 0 || shape.Figure[At(cell)]);
  return land;
}

void FindUnreached(const TSolverBoard& board, const TAuditLimits& limits, TAudit& audit) {
  TShapeReach shape = ShapeReachOf(board);
  TCellFlags land = LandOf(board, shape);
  TReachedCells reached = ExploreReachedCells(board, limits.MaxPositions, limits.MaxBytes);
  audit.ReachComplete = reached.Complete;
  audit.ReachPositions = reached.Positions;
  for (int cell = 0; cell < CellCount; ++cell) {
    // In an exploration cut short, an unset flag may only mean that the cell was not visited yet,
    // so it proves nothing. The shape reach, which ignores blocks in the way, is used instead and
    // reports fewer cells.
    bool reach = reached.Complete ? reached.Cells[At(cell)] : shape.Figure[At(cell)] || shape.Blocks[At(cell)];
    if (land[At(cell)] && !reach) audit.UnreachedLand.push_back(cell);
  }
}

// The goals and blocks whose pictures the first frame does not show whole.
void FindOffScreen(const TSolverBoard& board, const TAuditLimits& limits, TAudit& audit) {
  const TViewFrame view =
      ViewAround({board.Figure % BoardSize, board.Figure / BoardSize}, limits.HighResolution);
  const TPoint surface = SurfaceSize(limits.HighResolution);
  // FootPointInView fills `foot`, so it has to stand before the picture test; when it fails, the
  // && skips that test and the cell counts as not shown.
  auto shown = [&](int cell, TRect (*picture)(TPoint, int)) {
    TPoint foot;
    return FootPointInView(view, cell % BoardSize, cell / BoardSize, foot) &&
           WhollyOn(picture(foot, board.Height[At(cell)]), surface);
  };
  for (int cell = 0; cell < CellCount; ++cell) {
    auto kind = board.Floor[At(cell)];
    if (kind == fkToilet && !shown(cell, ToiletPicture)) audit.OffScreen.push_back({skToilet, cell});
    if (kind == fkPile && !shown(cell, PilePicture)) audit.OffScreen.push_back({skPile, cell});
  }
  // The board may list its blocks in any order or twice; sorting and dropping repeats gives one
  // finding per cell, row-major.
  std::vector<int> blocks = board.Blocks;
  std::sort(blocks.begin(), blocks.end());
  blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
  for (int cell : blocks)
    if (!shown(cell, BlockPicture)) audit.OffScreen.push_back({skBlock, cell});
}

// The solver's limits for a stage with a piece taken away: no plan dearer than the stage's own
// is looked for, since such a plan would already tell that the piece does something.
TSolverLimits AtMost(TSolverLimits limits, const TSolveResult& base) {
  // The caps equal the base's counts and are not one lower, because a plan exactly as dear as the
  // base's is what SameCounts looks for. Only a solved base has counts worth passing in.
  limits.MostPushes = base.Pushes;
  limits.MostSteps = base.Steps;
  return limits;
}

// Solves every board, on up to `threads` threads; the answers in the boards' order.
std::vector<TSolveResult> SolveAll(const std::vector<TSolverBoard>& boards, const TSolverLimits& limits, int threads) {
  std::vector<TSolveResult> results(boards.size());
  // Each thread claims the next index with fetch_add, so no two write the same result. The vector
  // has its full size from the start and never reallocates while they write.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < boards.size();) results[i] = Solve(boards[i], limits);
  };
  std::vector<std::jthread> helpers;
  // The calling thread is one of the count, so the loop starts at 1: 5 boards and 8 threads give 4
  // helpers plus the caller. A thread count of zero or below is taken as 1.
  const std::size_t count = std::min<std::size_t>(boards.size(), static_cast<std::size_t>(std::max(threads, 1)));
  for (std::size_t t = 1; t < count; ++t) helpers.emplace_back(work);
  work();
  return results;
}

// Both must be solved, or the default counts of two unsolved results could pass as equal.
bool SameCounts(const TSolveResult& a, const TSolveResult& b) {
  return a.Status == ssSolved && b.Status == ssSolved && a.Pushes == b.Pushes && a.Steps == b.Steps;
}

// These words go into both the report lines and the JSON, so changing one changes both outputs.
const char* KindName(TPieceKind kind) {
  return kind == pkBlock ? "block" : kind == pkMarked ? "marked" : "water";
}
const char* KindName(TShownKind kind) {
  return kind == skToilet ? "toilet" : kind == skPile ? "pile" : "block";
}

// Column first, then row: cell 20 is 1 * 17 + 3 and gives "(3, 1)".
std::string CellText(int cell) {
  std::string text = "(";
  text += std::to_string(cell % BoardSize);
  text += ", ";
  text += std::to_string(cell / BoardSize);
  return text + ")";
}
// Gives bare members without braces, so that a caller can put a "kind" before them in the same
// object.
std::string CellJson(int cell) {
  return "\"col\":" + std::to_string(cell % BoardSize) + ",\"row\":" + std::to_string(cell / BoardSize);
}

std::string PiecesJson(const std::vector<TPiece>& pieces) {
  std::string json = "[";
  // The text starts as "[", so a size above 1 means an element is already there and a comma is
  // due.
  for (const TPiece& piece : pieces)
    json += (json.size() > 1 ? ",{\"kind\":\"" : "{\"kind\":\"") + std::string(KindName(piece.Kind)) + "\"," +
            CellJson(piece.Cell) + "}";
  return json + "]";
}

std::string Plural(int n, const char* word, const char* words) { return std::to_string(n) + " " + (n == 1 ? word : words); }

}  // namespace

std::array<bool, CellCount> SeaOf(const TSolverBoard& board) {
  TCellFlags sea{};
  for (int cell = 0; cell < CellCount; ++cell) {
    const int col = cell % BoardSize, row = cell / BoardSize;
    bool rim = col == 0 || row == 0 || col == BoardSize - 1 || row == BoardSize - 1;
    sea[At(cell)] = rim && IsWater(board, cell);
  }
  // Joining goes through the four sides only: inner water that touches the sea just at a corner
  // stays a piece. Heights play no part.
  Flood(sea, [&](int, int to) { return IsWater(board, to); });
  return sea;
}

std::vector<TPiece> PiecesOf(const TSolverBoard& board) {
  std::vector<TPiece> pieces;
  // Repeats are dropped because WithoutPiece erases every entry for a cell at once. A block
  // standing on a marked cell still gives two pieces, one of each kind.
  std::vector<int> blocks = board.Blocks;
  std::sort(blocks.begin(), blocks.end());
  blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
  for (int cell : blocks) pieces.push_back({pkBlock, cell});
  for (int cell = 0; cell < CellCount; ++cell)
    if (board.Floor[At(cell)] == fkMarked) pieces.push_back({pkMarked, cell});
  TCellFlags sea = SeaOf(board);
  for (int cell = 0; cell < CellCount; ++cell)
    if (IsWater(board, cell) && !sea[At(cell)]) pieces.push_back({pkWater, cell});
  return pieces;
}

TSolverBoard WithoutPiece(const TSolverBoard& board, const TPiece& piece) {
  TSolverBoard without = board;
  if (piece.Cell < 0 || piece.Cell >= CellCount) return without;
  if (piece.Kind == pkBlock) {
    std::erase(without.Blocks, piece.Cell);
  } else {
    auto& floor = without.Floor[At(piece.Cell)];
    // The floor is checked first, so a piece that does not match the board leaves it alone. The
    // height is not touched.
    if (floor == (piece.Kind == pkMarked ? fkMarked : fkWater)) floor = fkGround;
  }
  return without;
}

TAudit AuditStage(const TSolverBoard& board, const TAuditLimits& limits) {
  TAudit audit;
  // Has to come first: the later steps index arrays by the figure's and the blocks' cells without
  // checking them.
  TSolveResult base = Solve(board, limits.Solver);  // throws for a figure or block off the board
  audit.Status = base.Status;
  audit.Pushes = base.Pushes;
  audit.Steps = base.Steps;
  audit.Pieces = PiecesOf(board);
  if (base.Status == ssSolved) {
    std::vector<TSolverBoard> boards;
    // boards, without and audit.Pieces share one index, so their order must stay the same.
    for (const TPiece& piece : audit.Pieces) boards.push_back(WithoutPiece(board, piece));
    std::vector<TSolveResult> without = SolveAll(boards, AtMost(limits.Solver, base), limits.Threads);
    for (std::size_t i = 0; i < without.size(); ++i) {
      // A piece that matches neither branch does something, and is listed only in Pieces.
      if (SameCounts(base, without[i]))
        audit.Idle.push_back(audit.Pieces[i]);
      else if (without[i].Status == ssLimitReached)
        audit.Undecided.push_back(audit.Pieces[i]);
    }
  }
  FindUnreached(board, limits, audit);
  FindOffScreen(board, limits, audit);
  return audit;
}

TPruned PruneStage(const TSolverBoard& board, const TAuditLimits& limits) {
  TPruned pruned{board, {}};
  TSolveResult base = Solve(board, limits.Solver);
  // The base is solved once for the whole pruning, since a removal is accepted only when it leaves
  // both counts unchanged.
  if (base.Status != ssSolved) return pruned;
  // The pieces of a round are solved side by side against the board as it stands; the first idle
  // one goes, and those after it are solved again against the board without it.
  for (bool removed = true; removed;) {
    removed = false;
    std::vector<TPiece> pieces = PiecesOf(pruned.Board);
    for (std::size_t from = 0; from < pieces.size();) {
      std::vector<TSolverBoard> boards;
      for (std::size_t i = from; i < pieces.size(); ++i) boards.push_back(WithoutPiece(pruned.Board, pieces[i]));
      std::vector<TSolveResult> without = SolveAll(boards, AtMost(limits.Solver, base), limits.Threads);
      // Taking the first idle piece gives the same result as trying them one by one, since those
      // before it were judged against the same board. A solve that hit its limit is not idle, and
      // its piece stays.
      auto idle = std::find_if(without.begin(), without.end(), [&](const TSolveResult& r) { return SameCounts(base, r); });
      if (idle == without.end()) break;
      auto i = static_cast<std::size_t>(idle - without.begin());
      pruned.Board = std::move(boards[i]);
      pruned.Removed.push_back(pieces[from + i]);
      removed = true;
      // Here i counts from `from`, not from the start of pieces. With 6 pieces and index 2 idle,
      // from becomes 3; if index 1 of the next batch is idle, that is pieces[4], and from becomes
      // 5.
      from += i + 1;
    }
  }
  return pruned;
}

std::vector<std::string> AuditLines(const TAudit& audit) {
  std::vector<std::string> lines;
  if (audit.Status == ssNoSolution) lines.push_back("no solution: no piece was judged");
  if (audit.Status == ssLimitReached)
    lines.push_back("the solver reached its limit before a solution: no piece was judged");
  // Built for any status but used only by the idle lines, and AuditStage fills Idle only for a
  // solved stage. One push and 12 steps read "1 push and 12 steps".
  const std::string counts =
      "the stage is still solved in " + Plural(audit.Pushes, "push", "pushes") + " and " + Plural(audit.Steps, "step", "steps");
  for (const TPiece& piece : audit.Idle)
    lines.push_back(std::string(KindName(piece.Kind)) + (piece.Kind == pkMarked ? " cell" : "") + " at " +
                    CellText(piece.Cell) + " does nothing: without it " + counts);
  for (const TPiece& piece : audit.Undecided)
    lines.push_back(std::string(KindName(piece.Kind)) + (piece.Kind == pkMarked ? " cell" : "") + " at " +
                    CellText(piece.Cell) + " not judged: the solver reached its limit without it");
  for (int cell : audit.UnreachedLand)
    lines.push_back("land at " + CellText(cell) + " is never reached by the figure or a block" +
                    (audit.ReachComplete ? "" : " (not even on the empty board)"));
  for (const TOffScreen& off : audit.OffScreen)
    lines.push_back(std::string(off.Kind == skBlock ? "block" : "goal (" + std::string(KindName(off.Kind)) + ")") +
                    " at " + CellText(off.Cell) + " is not in the first frame");
  return lines;
}

std::string AuditJson(int stage, const TAudit& audit) {
  const char* status = audit.Status == ssSolved ? "solved" : audit.Status == ssNoSolution ? "no solution" : "limit";
  // This list and `off` are left open here; their closing brackets are added in the return below,
  // while PiecesJson closes its own.
  std::string unreached = "[";
  for (int cell : audit.UnreachedLand) unreached += (unreached.size() > 1 ? ",{" : "{") + CellJson(cell) + "}";
  std::string off = "[";
  for (const TOffScreen& o : audit.OffScreen)
    off += (off.size() > 1 ? ",{\"kind\":\"" : "{\"kind\":\"") + std::string(KindName(o.Kind)) + "\"," +
           CellJson(o.Cell) + "}";
  // "pieces" is a number, while "idle" and "undecided" are arrays. The strings put in are fixed
  // words, so nothing needs escaping.
  return "{\"stage\":" + std::to_string(stage) + ",\"status\":\"" + status + "\"" +
         ",\"pushes\":" + std::to_string(audit.Pushes) + ",\"steps\":" + std::to_string(audit.Steps) +
         ",\"pieces\":" + std::to_string(audit.Pieces.size()) + ",\"idle\":" + PiecesJson(audit.Idle) +
         ",\"undecided\":" + PiecesJson(audit.Undecided) + ",\"unreached_land\":" + unreached + "]" +
         ",\"reach_complete\":" + (audit.ReachComplete ? "true" : "false") +
         ",\"reach_positions\":" + std::to_string(audit.ReachPositions) + ",\"off_screen\":" + off + "]" +
         ",\"clean\":" + (audit.Clean() ? "true" : "false") + "}";
}
