// The stage solver: a best-first search over block layouts by pushes, then steps,
// and the frame-robust command strings of its plans.
//
// Between two pushes every block rests, so a position is the set of block cells,
// the water cells already filled and the cell the figure stands on; the figure's
// walks are found by breadth-first search on that board. A push moves the block
// in front of the figure cell by cell until it cannot go on, sinks, is taken by
// a toilet or rests on a pile, exactly as the rules do when nothing else moves.
#include "game/core/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <queue>
#include <stdexcept>
#include <utility>

#include "game/core/HeadlessSession.h"
#include "game/core/Replay.h"

namespace {

constexpr int NoCell = -1;

// The cell next to each cell toward each direction, or NoCell off the board.
constexpr std::array<std::array<std::int16_t, 4>, CellCount> MakeNeighbours() {
  std::array<std::array<std::int16_t, 4>, CellCount> table{};
  for (int cell = 0; cell < CellCount; ++cell)
    for (int d = 0; d < 4; ++d) {
      int col = cell % BoardSize + DirectionDelta[d][0];
      int row = cell / BoardSize + DirectionDelta[d][1];
      table[static_cast<std::size_t>(cell)][static_cast<std::size_t>(d)] = static_cast<std::int16_t>(
          col >= 0 && col < BoardSize && row >= 0 && row < BoardSize ? row * BoardSize + col : NoCell);
    }
  return table;
}
constexpr auto Neighbours = MakeNeighbours();

int Neighbour(int cell, int d) { return Neighbours[static_cast<std::size_t>(cell)][static_cast<std::size_t>(d)]; }

// One slide as the rules play it on a still board.
struct TSlide {
  std::vector<int> Lane;  // the block's cells: where it started, then every cell it entered
  TSlideEnd End = seRests;
  int Stopper = NoCell;  // the cell that stopped a block that rests, when on the board
  bool Moved() const { return Lane.size() > 1; }
};

// A board between pushes: floor kinds change as water fills, blocks come and go.
struct TWorkBoard {
  TLayerBytes Floor{};
  TLayerBytes Height{};
  std::array<std::uint8_t, CellCount> Block{};

  explicit TWorkBoard(const TSolverBoard& board) : Floor(board.Floor), Height(board.Height) {
    for (int cell : board.Blocks) Block[static_cast<std::size_t>(cell)] = 1;
  }

  // The figure's step test (it stands on `from`; the cell must be on the board).
  bool FigureMayEnter(int from, int to) const {
    auto k = Floor[static_cast<std::size_t>(to)];
    return Height[static_cast<std::size_t>(to)] <= Height[static_cast<std::size_t>(from)] &&
           !Block[static_cast<std::size_t>(to)] && FloorRules(k).FigureMayEnter;
  }

  // Follows the block in front of the figure on `figure` pushed toward d cell by
  // cell, telling `enter` every cell it enters; returns its last cell (its first
  // when it cannot move), how the slide ends, and the cell that stopped it.
  template <class TEnter>
  int Follow(int figure, int d, TSlideEnd& end, int& stopper, TEnter enter) const {
    int cell = Neighbour(figure, d);
    end = seRests;
    stopper = NoCell;
    for (;;) {
      int next = Neighbour(cell, d);
      if (next == NoCell) return cell;
      if (Height[static_cast<std::size_t>(next)] > Height[static_cast<std::size_t>(cell)] ||
          Block[static_cast<std::size_t>(next)] || next == figure) {
        stopper = next;
        return cell;
      }
      cell = next;
      enter(cell);
      switch (FloorRules(Floor[static_cast<std::size_t>(cell)]).Block) {
        case baSinks: end = seSinks; return cell;
        case baTaken: end = seTaken; return cell;
        case baRests: end = seOnPile; return cell;
        case baSlidesOn: break;
      }
    }
  }

  // Where the pushed block ends, and how (the search's fast path).
  int SlideEnd(int figure, int d, TSlideEnd& end) const {
    int stopper;
    return Follow(figure, d, end, stopper, [](int) {});
  }

  // The whole slide of the pushed block.
  TSlide Slide(int figure, int d) const {
    TSlide slide;
    slide.Lane.push_back(Neighbour(figure, d));
    Follow(figure, d, slide.End, slide.Stopper, [&](int cell) { slide.Lane.push_back(cell); });
    return slide;
  }

  // Carries a slide out: the block leaves its first cell and rests, sinks or is taken.
  void Apply(const TSlide& slide) {
    Block[static_cast<std::size_t>(slide.Lane.front())] = 0;
    auto last = static_cast<std::size_t>(slide.Lane.back());
    if (slide.End == seSinks)
      Floor[last] = FloorRules(Floor[last]).Fills;
    else if (slide.End == seRests || slide.End == seOnPile)
      Block[last] = 1;
  }
};

// Breadth-first distances of the figure's walk from `start`; a toilet ends a
// walk (stepping onto it clears the stage), so no walk goes through one.
struct TWalk {
  std::array<std::int16_t, CellCount> Distance;
  std::array<int, CellCount> Order;
  int Count = 0;

  void Run(const TWorkBoard& board, int start) {
    Distance.fill(-1);
    Distance[static_cast<std::size_t>(start)] = 0;
    Order[0] = start;
    Count = 1;
    for (int i = 0; i < Count; ++i) {
      int cell = Order[static_cast<std::size_t>(i)];
      if (i > 0 && FloorRules(board.Floor[static_cast<std::size_t>(cell)]).FigureClears) continue;
      for (int d = 0; d < 4; ++d) {
        int next = Neighbour(cell, d);
        if (next == NoCell || Distance[static_cast<std::size_t>(next)] >= 0 || !board.FigureMayEnter(cell, next))
          continue;
        Distance[static_cast<std::size_t>(next)] =
            static_cast<std::int16_t>(Distance[static_cast<std::size_t>(cell)] + 1);
        Order[static_cast<std::size_t>(Count++)] = next;
      }
    }
  }
};

std::uint64_t MakeCost(std::uint64_t pushes, std::uint64_t steps) { return pushes << 32 | steps; }

// The search. Positions are kept as rows of 64-bit words in one array: the
// block bits (over the cells a block can ever rest on), the filled-water bits
// (over the water a block can reach) and the figure's cell.
class TSearch {
 public:
  TSearch(const TSolverBoard& board, const TSolverLimits& limits) : Start(board), Limits(limits), Work(board) {
    Index();
  }

  TSolveResult Run() {
    TSolveResult result = Search();
    result.Kept = Cost.size();
    return result;
  }

 private:
  TSolveResult Search() {
    TSolveResult result;
    Add(InitialKey(), MakeCost(0, 0), NoParent, 0, 0);
    using TEntry = std::pair<std::uint64_t, std::uint32_t>;
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<>> open;
    open.push({0, 0});
    while (!open.empty()) {
      auto [cost, index] = open.top();
      open.pop();
      if (index == GoalIndex) {
        if (cost == GoalCost) return Finish(result);
        continue;
      }
      if (cost != Cost[index]) continue;
      if (result.Positions >= Limits.MaxPositions || Cost.size() >= Limits.MaxKept ||
          (Limits.Cancel && (result.Positions & 255) == 0 && Limits.Cancel->load(std::memory_order_relaxed))) {
        result.Status = ssLimitReached;
        return result;
      }
      ++result.Positions;
      Expand(index, open);
    }
    result.Status = ssNoSolution;
    return result;
  }

  static constexpr std::uint32_t NoParent = 0xFFFFFFFFu;
  static constexpr std::uint32_t GoalIndex = 0xFFFFFFFEu;

  // Numbers the cells a block can ever rest on and the water it can ever fill.
  void Index() {
    SlotOf.fill(-1);
    WaterOf.fill(-1);
    std::array<bool, CellCount> reach{};
    std::vector<int> stack(Start.Blocks.begin(), Start.Blocks.end());
    for (int cell : stack) reach[static_cast<std::size_t>(cell)] = true;
    while (!stack.empty()) {
      int cell = stack.back();
      stack.pop_back();
      for (int d = 0; d < 4; ++d) {
        int next = Neighbour(cell, d);
        if (next == NoCell || reach[static_cast<std::size_t>(next)] ||
            Start.Height[static_cast<std::size_t>(next)] > Start.Height[static_cast<std::size_t>(cell)])
          continue;
        reach[static_cast<std::size_t>(next)] = true;
        auto kind = Start.Floor[static_cast<std::size_t>(next)];
        if (FloorRules(kind).Block != baTaken && FloorRules(kind).Block != baRests) stack.push_back(next);
      }
    }
    for (int cell : Start.Blocks) reach[static_cast<std::size_t>(cell)] = true;
    for (int cell = 0; cell < CellCount; ++cell) {
      if (!reach[static_cast<std::size_t>(cell)]) continue;
      auto kind = Start.Floor[static_cast<std::size_t>(cell)];
      bool startBlock = std::find(Start.Blocks.begin(), Start.Blocks.end(), cell) != Start.Blocks.end();
      if (startBlock || (FloorRules(kind).Block != baTaken && FloorRules(kind).Block != baRests)) {
        SlotOf[static_cast<std::size_t>(cell)] = SlotCount++;
        SlotCell.push_back(cell);
      }
      if (FloorRules(kind).Block == baSinks) {
        WaterOf[static_cast<std::size_t>(cell)] = WaterCount++;
        WaterCell.push_back(cell);
      }
    }
    BlockWords = (SlotCount + 63) / 64;
    WaterWords = (WaterCount + 63) / 64;
    Words = BlockWords + WaterWords + 1;
    Table.assign(1 << 10, 0);
  }

  std::vector<std::uint64_t> InitialKey() const {
    std::vector<std::uint64_t> key(static_cast<std::size_t>(Words), 0);
    for (int cell : Start.Blocks) SetBit(key, 0, SlotOf[static_cast<std::size_t>(cell)]);
    key.back() = static_cast<std::uint64_t>(Start.Figure);
    return key;
  }

  static void SetBit(std::vector<std::uint64_t>& key, int base, int bit) {
    key[static_cast<std::size_t>(base + bit / 64)] |= std::uint64_t{1} << (bit % 64);
  }
  static void ClearBit(std::vector<std::uint64_t>& key, int base, int bit) {
    key[static_cast<std::size_t>(base + bit / 64)] &= ~(std::uint64_t{1} << (bit % 64));
  }
  bool TestBit(const std::uint64_t* key, int base, int bit) const { return (key[base + bit / 64] >> (bit % 64)) & 1u; }
  const std::uint64_t* KeyOf(std::uint32_t index) const {
    return Keys.data() + std::size_t{index} * static_cast<std::size_t>(Words);
  }

  // Sets Work to the board of a position.
  void Decode(std::uint32_t index) {
    Work.Floor = Start.Floor;
    Work.Block.fill(0);
    const std::uint64_t* key = KeyOf(index);
    for (int w = 0; w < BlockWords + WaterWords; ++w)
      for (std::uint64_t bits = key[w]; bits != 0; bits &= bits - 1) {
        int bit = std::countr_zero(bits);
        if (w < BlockWords)
          Work.Block[static_cast<std::size_t>(SlotCell[static_cast<std::size_t>(w * 64 + bit)])] = 1;
        else {
          auto water = static_cast<std::size_t>(WaterCell[static_cast<std::size_t>((w - BlockWords) * 64 + bit)]);
          Work.Floor[water] = FloorRules(Start.Floor[water]).Fills;
        }
      }
  }

  std::uint64_t Hash(const std::uint64_t* key) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < Words; ++i) {
      h ^= key[i];
      h *= 0xBF58476D1CE4E5B9ull;
      h ^= h >> 31;
    }
    return h;
  }

  // The slot of `key` in the table: where it is, or the empty slot it would take.
  std::size_t Probe(const std::uint64_t* key) const {
    std::size_t mask = Table.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      std::uint32_t entry = Table[i];
      if (entry == 0 || std::equal(key, key + Words, KeyOf(entry - 1))) return i;
    }
  }

  void Grow() {
    std::vector<std::uint32_t> old = std::move(Table);
    Table.assign(old.size() * 2, 0);
    for (std::uint32_t entry : old)
      if (entry != 0) Table[Probe(KeyOf(entry - 1))] = entry;
  }

  // Adds a position or lowers its cost; its index when it is new or cheaper, else NoParent.
  std::uint32_t Add(const std::vector<std::uint64_t>& key, std::uint64_t cost, std::uint32_t parent, int figure,
                    int direction) {
    std::size_t slot = Probe(key.data());
    std::uint32_t index;
    if (Table[slot] == 0) {
      index = static_cast<std::uint32_t>(Cost.size());
      Keys.insert(Keys.end(), key.begin(), key.end());
      Cost.push_back(cost);
      Parent.push_back(parent);
      Move.push_back({figure, direction});
      Table[slot] = index + 1;
      if (Cost.size() * 2 > Table.size()) Grow();
      return index;
    }
    index = Table[slot] - 1;
    if (cost >= Cost[index]) return NoParent;
    Cost[index] = cost;
    Parent[index] = parent;
    Move[index] = {figure, direction};
    return index;
  }

  template <class TOpen>
  void Goal(std::uint64_t cost, std::uint32_t parent, TPlanPush push, int toilet, TOpen& open) {
    if (cost >= GoalCost) return;
    GoalCost = cost;
    GoalParent = parent;
    GoalPush = push;
    GoalToilet = toilet;
    open.push({cost, GoalIndex});
  }

  template <class TOpen>
  void Expand(std::uint32_t index, TOpen& open) {
    Decode(index);
    const TWorkBoard& board = Work;
    std::uint64_t cost = Cost[index];
    int figure = static_cast<int>(KeyOf(index)[Words - 1]);
    Walk.Run(board, figure);
    Base.assign(KeyOf(index), KeyOf(index) + Words);
    for (int i = 0; i < Walk.Count; ++i) {
      int cell = Walk.Order[static_cast<std::size_t>(i)];
      std::uint64_t walked = cost + static_cast<std::uint64_t>(Walk.Distance[static_cast<std::size_t>(cell)]);
      if (FloorRules(board.Floor[static_cast<std::size_t>(cell)]).FigureClears) {
        Goal(walked, index, {}, cell, open);
        continue;
      }
      for (int d = 0; d < 4; ++d) {
        int front = Neighbour(cell, d);
        if (front == NoCell || !board.Block[static_cast<std::size_t>(front)]) continue;
        TSlideEnd end;
        int last = board.SlideEnd(cell, d, end);
        if (last == front) continue;
        std::uint64_t pushed = walked + MakeCost(1, 0);
        if (end == seOnPile) {
          Goal(pushed, index, {cell, d}, NoCell, open);
          continue;
        }
        std::vector<std::uint64_t>& key = Scratch;
        key = Base;
        ClearBit(key, 0, SlotOf[static_cast<std::size_t>(front)]);
        if (end == seRests) SetBit(key, 0, SlotOf[static_cast<std::size_t>(last)]);
        if (end == seSinks) SetBit(key, BlockWords, WaterOf[static_cast<std::size_t>(last)]);
        key.back() = static_cast<std::uint64_t>(cell);
        std::uint32_t added = Add(key, pushed, index, cell, d);
        if (added != NoParent) open.push({pushed, added});
      }
    }
  }

  TSolveResult& Finish(TSolveResult& result) {
    result.Status = ssSolved;
    result.Pushes = static_cast<int>(GoalCost >> 32);
    result.Steps = static_cast<int>(GoalCost & 0xFFFFFFFFu);
    result.Toilet = GoalToilet;
    if (GoalToilet == NoCell) result.Plan.push_back(GoalPush);
    for (std::uint32_t i = GoalParent; Parent[i] != NoParent; i = Parent[i]) result.Plan.push_back(Move[i]);
    std::reverse(result.Plan.begin(), result.Plan.end());
    return result;
  }

  const TSolverBoard& Start;
  TSolverLimits Limits;
  std::array<int, CellCount> SlotOf{};
  std::array<int, CellCount> WaterOf{};
  std::vector<int> SlotCell, WaterCell;  // the cell of each block bit and water bit
  int SlotCount = 0, WaterCount = 0;
  int BlockWords = 0, WaterWords = 0, Words = 1;
  std::vector<std::uint64_t> Keys;
  std::vector<std::uint64_t> Cost;
  std::vector<std::uint32_t> Parent;
  std::vector<TPlanPush> Move;
  std::vector<std::uint32_t> Table;
  TWalk Walk;
  TWorkBoard Work;                           // the board of the position being expanded
  std::vector<std::uint64_t> Base, Scratch;  // the expanded position's key and a successor's
  std::uint64_t GoalCost = ~std::uint64_t{0};
  std::uint32_t GoalParent = NoParent;
  TPlanPush GoalPush;
  int GoalToilet = NoCell;
};

// --- Command strings.

// The figure's facing as a direction of the command table: it starts facing
// column - 1 ("2").
constexpr int StartFacing = DirectionOfFacing(0);

// What the playback will do, in order, for the timing checks.
struct TAction {
  enum TKind : std::uint8_t { akStep, akTurn, akPush } Kind;
  int Cell;  // the cell entered, the block's cell turned toward, or the push's number
};

// A shortest walk (directions) from `from` to `to` on the board. Among the
// shortest it prefers one that keeps off the cells in `avoid` (where a block may
// still slide) and then one that ends facing `face` (-1: any), which saves a turn.
std::vector<int> PlanWalk(const TWorkBoard& board, int from, int facing, int to, int face,
                          const std::array<std::uint8_t, CellCount>& avoid) {
  constexpr std::uint32_t Unreached = 0xFFFFFFFFu;
  auto node = [](int cell, int dir) { return static_cast<std::size_t>(cell * 4 + dir); };
  std::vector<std::uint32_t> cost(CellCount * 4, Unreached);
  std::vector<int> back(CellCount * 4, -1);
  using TEntry = std::pair<std::uint32_t, int>;
  std::priority_queue<TEntry, std::vector<TEntry>, std::greater<>> open;
  cost[node(from, facing)] = 0;
  open.push({0, static_cast<int>(node(from, facing))});
  while (!open.empty()) {
    auto [c, n] = open.top();
    open.pop();
    if (c != cost[static_cast<std::size_t>(n)]) continue;
    int cell = n / 4;
    if (cell == to || (cell != from && FloorRules(board.Floor[static_cast<std::size_t>(cell)]).FigureClears)) continue;
    for (int d = 0; d < 4; ++d) {
      int next = Neighbour(cell, d);
      if (next == NoCell || !board.FigureMayEnter(cell, next)) continue;
      std::uint32_t nc = c + 1024 + (avoid[static_cast<std::size_t>(next)] ? 2u : 0u);
      if (nc >= cost[node(next, d)]) continue;
      cost[node(next, d)] = nc;
      back[node(next, d)] = n;
      open.push({nc, static_cast<int>(node(next, d))});
    }
  }
  int best = -1;
  std::uint32_t bestCost = Unreached;
  for (int d = 0; d < 4; ++d) {
    std::uint32_t c = cost[node(to, d)];
    if (c == Unreached) continue;
    if (face >= 0 && d != face) c += 1;
    if (c < bestCost) bestCost = c, best = static_cast<int>(node(to, d));
  }
  std::vector<int> walk;
  for (int n = best; n >= 0 && back[static_cast<std::size_t>(n)] >= 0; n = back[static_cast<std::size_t>(n)])
    walk.push_back(n % 4);
  std::reverse(walk.begin(), walk.end());
  return walk;
}

// A plan as the playback's actions, with every push's slide.
struct TScript {
  std::vector<TAction> Actions;
  std::vector<TSlide> Slides;
  std::string Digits;  // the command character of each action
  bool Valid = true;
};

// Turns a plan into the playback's actions, step by step on a board of its own.
class TScriptWriter {
 public:
  explicit TScriptWriter(const TSolverBoard& start) : Board(start), Cell(start.Figure) {}

  // The walk to `target`; false when the figure cannot get there.
  bool WalkTo(int target, int face) {
    if (target < 0 || target >= CellCount) return false;
    for (int d : PlanWalk(Board, Cell, Facing, target, face, Avoid)) {
      Cell = Neighbour(Cell, d);
      Facing = d;
      Add(TAction::akStep, Cell, DirectionDigit[d]);
    }
    return Cell == target;
  }

  // A turn toward the block when needed, then the push; false when there is no
  // block in front or it would not move.
  bool Push(int direction) {
    if (direction < 0 || direction > 3) return false;
    int front = Neighbour(Cell, direction);
    if (front == NoCell || !Board.Block[static_cast<std::size_t>(front)]) return false;
    TSlide slide = Board.Slide(Cell, direction);
    if (!slide.Moved()) return false;
    if (Facing != direction) {
      Facing = direction;
      Add(TAction::akTurn, front, DirectionDigit[direction]);
    }
    Add(TAction::akPush, static_cast<int>(Script.Slides.size()), '#');
    Board.Apply(slide);
    Script.Slides.push_back(std::move(slide));
    // The next walks keep off the lanes of the last two slides where they can.
    Avoid.fill(0);
    for (std::size_t k = Script.Slides.size() > 2 ? Script.Slides.size() - 2 : 0; k < Script.Slides.size(); ++k)
      for (std::size_t i = 1; i < Script.Slides[k].Lane.size(); ++i)
        Avoid[static_cast<std::size_t>(Script.Slides[k].Lane[i])] = 1;
    return true;
  }

  TScript Script;

 private:
  void Add(TAction::TKind kind, int cell, char digit) {
    Script.Actions.push_back({kind, cell});
    Script.Digits += digit;
  }

  TWorkBoard Board;
  int Cell;
  int Facing = StartFacing;
  std::array<std::uint8_t, CellCount> Avoid{};
};

TScript ScriptOf(const TSolverBoard& start, const TSolveResult& plan) {
  TScriptWriter writer(start);
  for (const TPlanPush& push : plan.Plan) {
    if (!writer.WalkTo(push.Figure, push.Direction) || !writer.Push(push.Direction)) {
      writer.Script.Valid = false;
      return writer.Script;
    }
  }
  if (plan.Toilet != NoCell && !writer.WalkTo(plan.Toilet, -1)) writer.Script.Valid = false;
  return writer.Script;
}

// Plays the script's timing at one walk frame: the frame on which each command
// is taken, and where each pushed block is. Returns the push whose slide may
// still be running where a later command needs the board as the plan left it,
// or -1. A command is taken WalkFrame frames after a step, one frame after a
// turn, WalkFrame + 2 frames after a "#"; a block completes a cell every
// ceil(WalkFrame / 2) ticks, the first in the frame of the push.
int FirstConflict(const TScript& script, const std::vector<int>& pauses, int walkFrame) {
  const long perCell = (walkFrame + 1) / 2;
  std::vector<long> pushedAt(script.Slides.size(), 0);
  std::vector<int> running;
  long frame = 0;
  auto laneIndex = [&](int k, int cell) {
    const std::vector<int>& lane = script.Slides[static_cast<std::size_t>(k)].Lane;
    auto it = std::find(lane.begin(), lane.end(), cell);
    return it == lane.end() ? -1 : static_cast<int>(it - lane.begin());
  };
  // Cells of slide k it may still enter or stand on from the current frame on,
  // with the cell that is to stop it.
  auto stillAhead = [&](int k, int cell) {
    const TSlide& slide = script.Slides[static_cast<std::size_t>(k)];
    long done = (frame - pushedAt[static_cast<std::size_t>(k)]) / perCell;
    int i = laneIndex(k, cell);
    return (i >= 0 && i >= done) || (cell == slide.Stopper && cell != NoCell);
  };
  for (const TAction& action : script.Actions) {
    std::erase_if(running, [&](int k) {
      const TSlide& slide = script.Slides[static_cast<std::size_t>(k)];
      return frame - pushedAt[static_cast<std::size_t>(k)] >= static_cast<long>(slide.Lane.size() - 1) * perCell;
    });
    switch (action.Kind) {
      case TAction::akStep:
        for (int k : running)
          if (stillAhead(k, action.Cell)) return k;
        frame += walkFrame;
        break;
      case TAction::akTurn:
        for (int k : running)
          if (stillAhead(k, action.Cell)) return k;
        frame += 1;
        break;
      case TAction::akPush: {
        const TSlide& slide = script.Slides[static_cast<std::size_t>(action.Cell)];
        for (int k : running) {
          for (int cell : slide.Lane)
            if (stillAhead(k, cell)) return k;
          if (slide.Stopper != NoCell && laneIndex(k, slide.Stopper) >= 0 && stillAhead(k, slide.Stopper)) return k;
        }
        pushedAt[static_cast<std::size_t>(action.Cell)] = frame;
        running.push_back(action.Cell);
        frame += static_cast<long>(walkFrame + 2) * (1 + pauses[static_cast<std::size_t>(action.Cell)]);
        break;
      }
    }
  }
  return -1;
}

}  // namespace

TSolverBoard BoardOfStage(THeadlessSession& session, int stage) {
  TMap& map = session.Map();
  map.NextStage = stage;
  map.LoadStage();
  TSolverBoard board;
  board.Floor = map.Board.Floor;
  board.Height = map.Board.Height;
  if (TPerson* figure = session.Figure()) board.Figure = CellIndex(figure->Col, figure->Row);
  for (int n = 2; n <= MaxObjects; ++n)
    if (TCharacter* block = session.Object(n)) board.Blocks.push_back(CellIndex(block->Col, block->Row));
  std::sort(board.Blocks.begin(), board.Blocks.end());
  return board;
}

TSolveResult Solve(const TSolverBoard& board, const TSolverLimits& limits) {
  auto outside = [](int cell) { return cell < 0 || cell >= CellCount; };
  if (outside(board.Figure) || std::any_of(board.Blocks.begin(), board.Blocks.end(), outside))
    throw std::invalid_argument("solver: a cell off the board");
  return TSearch(board, limits).Run();
}

std::vector<TPushOutcome> PlanOutcomes(const TSolverBoard& board, const TSolveResult& plan) {
  std::vector<TPushOutcome> outcomes;
  TWorkBoard work(board);
  for (const TPlanPush& push : plan.Plan) {
    bool fits = push.Figure >= 0 && push.Figure < CellCount && push.Direction >= 0 && push.Direction < 4 &&
                Neighbour(push.Figure, push.Direction) != NoCell &&
                work.Block[static_cast<std::size_t>(Neighbour(push.Figure, push.Direction))];
    if (!fits) break;
    TSlide slide = work.Slide(push.Figure, push.Direction);
    bool byBlock =
        slide.End == seRests && slide.Stopper != NoCell && work.Block[static_cast<std::size_t>(slide.Stopper)];
    outcomes.push_back({slide.Lane.front(), slide.Lane.back(), slide.End, byBlock});
    work.Apply(slide);
  }
  return outcomes;
}

std::string PlanCommands(const TSolverBoard& board, const TSolveResult& plan) {
  if (plan.Status != ssSolved) return {};
  TScript script = ScriptOf(board, plan);
  if (!script.Valid) return {};
  // A pause after a push lets its block run two more cells at any pace; once a
  // slide's lane is covered it can conflict with nothing, so this ends.
  std::vector<int> pauses(script.Slides.size(), 0);
  for (int walkFrame = FastestWalkFrame; walkFrame <= SlowestWalkFrame;) {
    int k = FirstConflict(script, pauses, walkFrame);
    if (k < 0) {
      ++walkFrame;
      continue;
    }
    if (++pauses[static_cast<std::size_t>(k)] > BoardSize) return {};
    walkFrame = FastestWalkFrame;
  }
  std::string commands;
  std::size_t push = 0;
  for (std::size_t i = 0; i < script.Actions.size(); ++i) {
    commands += script.Digits[i];
    if (script.Actions[i].Kind == TAction::akPush) commands.append(static_cast<std::size_t>(pauses[push++]), '#');
  }
  return commands;
}

std::vector<int> FailingWalkFrames(THeadlessSession& session, int stage, const std::string& commands, int from,
                                   int to) {
  std::vector<int> failing;
  std::int32_t& pace = session.Game().WalkFrame;
  const std::int32_t saved = pace;
  for (int walkFrame = from; walkFrame <= to; ++walkFrame) {
    pace = walkFrame;
    // Every command takes at most WalkFrame + 2 frames; the last slide may cross the board.
    int maxFrames = (static_cast<int>(commands.size()) + 2 * BoardSize) * (walkFrame + 2);
    if (!ReplayStage(session, stage, commands, maxFrames).Cleared) failing.push_back(walkFrame);
  }
  pace = saved;
  return failing;
}

std::string CompressCommands(const std::string& commands) {
  std::string compressed;
  for (std::size_t i = 0; i < commands.size();) {
    char c = commands[i];
    std::size_t run = 1;
    while (i + run < commands.size() && commands[i + run] == c) ++run;
    i += run;
    if (c < '0' || c > '9') {
      compressed.append(run, c);
      continue;
    }
    for (; run > 0; run -= std::min<std::size_t>(run, 9)) {
      compressed += c;
      compressed += static_cast<char>('0' + std::min<std::size_t>(run, 9));
    }
  }
  return compressed;
}

std::string SolutionLine(const std::string& commands) {
  std::string compressed(1, '!');
  compressed += CompressCommands(commands);
  return compressed.size() < commands.size() || commands.empty() ? compressed : commands;
}
