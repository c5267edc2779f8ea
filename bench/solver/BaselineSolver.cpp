// The solver as it stood before the bit-board search: a best-first search over
// block layouts kept in rows of 64-bit words. Compiled only into the solver
// benchmark, as the peer the current solver is measured against.
#include "BaselineSolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <queue>
#include <stdexcept>
#include <utility>

namespace baseline {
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
  TSearch(const TSolverBoard& board, const TSolverLimits& limits, std::size_t maxKept)
      : Start(board), Limits(limits), MaxKept(maxKept), Work(board) {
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
      if (result.Positions >= Limits.MaxPositions || Cost.size() >= MaxKept ||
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
  std::size_t MaxKept;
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

}  // namespace

TSolveResult Solve(const TSolverBoard& board, const TSolverLimits& limits, std::size_t maxKept) {
  auto outside = [](int cell) { return cell < 0 || cell >= CellCount; };
  if (outside(board.Figure) || std::any_of(board.Blocks.begin(), board.Blocks.end(), outside))
    throw std::invalid_argument("solver: a cell off the board");
  return TSearch(board, limits, maxKept).Run();
}

}  // namespace baseline
