// The stage solver: a best-first search over block layouts by pushes, then steps,
// and the frame-robust command strings of its plans.
//
// Between two pushes every block rests, so a position is the set of block cells,
// the water cells already filled and the cell the figure stands on; the figure's
// walks are found by a breadth-first flood over bit-boards of that board, and
// the pushes from the sides of the blocks it reaches. A push moves the block
// in front of the figure cell by cell until it cannot go on, sinks, is taken by
// a toilet or rests on a pile, exactly as the rules do when nothing else moves.
#include "game/core/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <queue>
#include <stdexcept>
#include <utility>

#include "game/core/HeadlessSession.h"
#include "game/core/Replay.h"
#include "game/core/Won.h"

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

// A set of cells, one bit a cell, in N words: TCells (bit number = cell index,
// five words) for the whole board, fewer words for the window of the board the
// figure walks in (see TSearch::Walk).
template <int N>
struct TBits {
  static constexpr int WordCount = N;
  std::array<std::uint64_t, WordCount> W{};

  bool Has(int cell) const { return (W[static_cast<std::size_t>(cell >> 6)] >> (cell & 63)) & 1u; }
  void Add(int cell) { W[static_cast<std::size_t>(cell >> 6)] |= std::uint64_t{1} << (cell & 63); }
  void Remove(int cell) { W[static_cast<std::size_t>(cell >> 6)] &= ~(std::uint64_t{1} << (cell & 63)); }
  // How many cells there are, for sets of a few cells (one step a cell).
  int Count() const {
    int count = 0;
    for (std::uint64_t w : W)
      for (; w != 0; w &= w - 1) ++count;
    return count;
  }
  bool Any() const {
    std::uint64_t any = 0;
    for (std::uint64_t w : W) any |= w;
    return any != 0;
  }
  TBits operator&(const TBits& o) const {
    TBits r;
    for (std::size_t i = 0; i < W.size(); ++i) r.W[i] = W[i] & o.W[i];
    return r;
  }
  TBits operator|(const TBits& o) const {
    TBits r;
    for (std::size_t i = 0; i < W.size(); ++i) r.W[i] = W[i] | o.W[i];
    return r;
  }
  TBits Without(const TBits& o) const {
    TBits r;
    for (std::size_t i = 0; i < W.size(); ++i) r.W[i] = W[i] & ~o.W[i];
    return r;
  }
  // Every cell moved one cell toward direction D; a row's end spills into the
  // next row, which the step masks below cut off.
  template <int D>
  TBits Moved() const {
    TBits r;
    constexpr int S = D < 2 ? 1 : BoardSize;
    if constexpr (DirectionDelta[D][0] + DirectionDelta[D][1] * BoardSize > 0) {
      for (int i = N - 1; i > 0; --i)
        r.W[static_cast<std::size_t>(i)] =
            W[static_cast<std::size_t>(i)] << S | W[static_cast<std::size_t>(i - 1)] >> (64 - S);
      r.W[0] = W[0] << S;
    } else {
      for (int i = 0; i < N - 1; ++i)
        r.W[static_cast<std::size_t>(i)] = W[static_cast<std::size_t>(i)] >> S | W[static_cast<std::size_t>(i + 1)]
                                                                                     << (64 - S);
      r.W[N - 1] = W[N - 1] >> S;
    }
    return r;
  }
  // Calls f with every cell of the set, in ascending order.
  template <class F>
  void ForEach(F f) const {
    for (std::size_t i = 0; i < W.size(); ++i)
      for (std::uint64_t bits = W[i]; bits != 0; bits &= bits - 1) f(static_cast<int>(i * 64) + std::countr_zero(bits));
  }
};

using TCells = TBits<(CellCount + 63) / 64>;

// The cells of `cells` from `base` on, as N words whose bit b stands for cell base + b.
template <int N>
TBits<N> Window(const TCells& cells, int base) {
  TBits<N> r;
  const int first = base >> 6, shift = base & 63;
  auto word = [&](int k) { return k < TCells::WordCount ? cells.W[static_cast<std::size_t>(k)] : std::uint64_t{0}; };
  for (int i = 0; i < N; ++i)
    r.W[static_cast<std::size_t>(i)] =
        shift ? word(first + i) >> shift | word(first + i + 1) << (64 - shift) : word(first + i);
  return r;
}

// The cells of a window back on the whole board.
template <int N>
TCells Unwindow(const TBits<N>& window, int base) {
  TCells r;
  const int first = base >> 6, shift = base & 63;
  for (int i = 0; i < N; ++i) {
    std::uint64_t w = window.W[static_cast<std::size_t>(i)];
    if (int k = first + i; k < TCells::WordCount) r.W[static_cast<std::size_t>(k)] |= w << shift;
    if (int k = first + i + 1; shift && k < TCells::WordCount) r.W[static_cast<std::size_t>(k)] |= w >> (64 - shift);
  }
  return r;
}

int Opposite(int d) { return d ^ 1; }

// Bit fields of a position's key, which is at most MaxKeyWords words long.
constexpr int MaxKeyWords = 10;
using TKeyWords = std::array<std::uint64_t, MaxKeyWords>;

std::uint64_t GetField(const TKeyWords& key, int offset, int width) {
  auto word = static_cast<std::size_t>(offset >> 6);
  int shift = offset & 63;
  std::uint64_t value = key[word] >> shift;
  if (shift + width > 64) value |= key[word + 1] << (64 - shift);
  return width == 64 ? value : value & ((std::uint64_t{1} << width) - 1);
}

void SetField(TKeyWords& key, int offset, int width, std::uint64_t value) {
  auto word = static_cast<std::size_t>(offset >> 6);
  int shift = offset & 63;
  std::uint64_t mask = width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
  key[word] = (key[word] & ~(mask << shift)) | (value & mask) << shift;
  if (shift + width > 64) {
    int low = 64 - shift;
    key[word + 1] = (key[word + 1] & ~(mask >> low)) | (value & mask) >> low;
  }
}

std::uint64_t MakeCost(std::uint64_t pushes, std::uint64_t steps) { return pushes << 32 | steps; }

// The search. Every push adds one to the pushes, so the positions are searched
// in layers of equal pushes, each in order of steps: the layer after is
// complete, with its fewest steps, once a layer has been searched.
//
// A position is packed into a key of a few bytes: the figure's cell (9 bits),
// one bit per water cell a block can reach (set once filled), and the blocks,
// either as the sorted list of their numbers among the cells a block can rest
// on or as one bit per such cell, whichever is shorter. A kept position is its
// key and its parent's number; the table of keys holds position numbers only.
class TSearch {
 public:
  TSearch(const TSolverBoard& board, const TSolverLimits& limits)
      : Floor(board.Floor), Height(board.Height), Limits(limits), StartFigure(board.Figure) {
    Index(board);
    FindReach();
    if (Limits.PruneDead) FindHope();
    std::vector<int> slots;
    for (int cell : board.Blocks) slots.push_back(SlotOf[static_cast<std::size_t>(cell)]);
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    BlockCount = static_cast<int>(slots.size());
    for (TBatch& batch : Batches) batch.Found.resize(4 * slots.size());
    Layout();
    Budget();
    TKeyWords key{};
    SetField(key, 0, FigureBits, static_cast<std::uint64_t>(FigureOf[static_cast<std::size_t>(board.Figure)]));
    WriteBlocks(key, slots.data(), static_cast<int>(slots.size()));
    Insert(key, Hash(key), 0, NoParent);
    NextSteps.Clear();
    CurrentSteps.Clear();
    CurrentSteps.Add(0);
    LayerStart = 0;
    NextStart = 1;
  }

  TSolveResult Run() {
    TSolveResult result = Search();
    KeepAll();
    result.Kept = Count;
    result.Pruned = Pruned;
    result.Bytes = Count * RecordBytes + Table.capacity() * sizeof(std::uint32_t) +
                   (CurrentSteps.Capacity() + NextSteps.Capacity() + Order.capacity()) * sizeof(std::uint32_t);
    result.BytesPerKept = BytesPerKept;
    result.KeptLimit = KeptLimit;
    if (Limits.Progress) Limits.Progress->store(result.Positions, std::memory_order_relaxed);
    return result;
  }

 private:
  static constexpr std::uint32_t NoParent = 0xFFFFFFFFu;
  static constexpr std::uint32_t ChunkBits = 16;
  static constexpr std::size_t GuessAfter = 512;  // positions expanded before MakeGuesses pays

  // The positions the memory lets the search keep. A kept position takes its record (key and
  // parent), its slot in the table (which is kept at most seven tenths full and, when it grows,
  // is made anew after the old one is given back), and at most three words in the lists of steps
  // and order of its layer; the reserve is one store of records (taken whole) and the fixed
  // tables beside it.
  void Budget() {
    BytesPerKept = RecordBytes + 6 + 3 * sizeof(std::uint32_t);
    std::size_t reserve = (RecordBytes << ChunkBits) + (std::size_t{1} << 18) +
                          Binomial.size() * sizeof(std::uint64_t) + 3 * Batches[0].Found.size() * sizeof(TFound);
    std::size_t byMemory = Limits.MaxBytes > reserve ? (Limits.MaxBytes - reserve) / BytesPerKept : 0;
    std::size_t ceiling = MaxCount - 4 * static_cast<std::size_t>(BlockCount);
    KeptLimit = std::min(byMemory, ceiling);
    KeptLimitBy = byMemory < ceiling ? slMemory : slKeptCeiling;
  }

  TSolveResult Stop(TSolveResult& result, TSolveLimit limit) {
    result.Status = ssLimitReached;
    result.StoppedBy = limit;
    return result;
  }

  TSolveResult Search() {
    TSolveResult result;
    std::vector<std::uint32_t>& order = Order;
    for (std::uint64_t pushes = 0;; ++pushes) {
      SortLayer(NextStart - LayerStart);
      constexpr std::size_t Ahead = 4;  // positions whose records are fetched before their turn
      for (std::size_t k = 0; k < order.size(); ++k) {
        std::uint32_t i = order[k];
        if (k + Ahead < order.size()) __builtin_prefetch(Record(LayerStart + order[k + Ahead]));
        std::uint64_t cost = MakeCost(pushes, CurrentSteps[i]);
        if (cost > GoalCost) return Finish(result);
        if (cost > Ceiling()) {  // every plan yet to be found costs more than was asked for
          result.Status = ssNoSolution;
          return result;
        }
        if (Count + Pending >= KeptLimit) KeepAll();
        if (result.Positions >= Limits.MaxPositions) return Stop(result, slPositions);
        if (Count >= KeptLimit) return Stop(result, KeptLimitBy);
        if ((result.Positions & 255) == 0) {
          if (Limits.Cancel && Limits.Cancel->load(std::memory_order_relaxed)) return Stop(result, slCancelled);
          if (Limits.Progress) Limits.Progress->store(result.Positions, std::memory_order_relaxed);
        }
        if (++result.Positions == GuessAfter && Blocks == bkRank) MakeGuesses();
        Expand(LayerStart + i, cost);
      }
      KeepAll();
      if (Count == NextStart) {
        if (GoalCost != NoCost) return Finish(result);
        result.Status = ssNoSolution;
        return result;
      }
      LayerStart = NextStart;
      NextStart = Count;
      std::swap(CurrentSteps, NextSteps);
      NextSteps.Clear();
    }
  }

  // Puts the positions of the layer in Order by steps, and among equal steps
  // in the order they were found: by counting when the steps lie close
  // together, as they do, else by sorting. Order and the counts are made anew
  // when they grow, after the old ones are given back (see Budget).
  void SortLayer(std::uint32_t size) {
    if (Order.capacity() < size) std::vector<std::uint32_t>().swap(Order);
    Order.resize(size);
    std::uint32_t least = ~0u, most = 0;
    for (std::uint32_t i = 0; i < size; ++i) {
      least = std::min(least, CurrentSteps[i]);
      most = std::max(most, CurrentSteps[i]);
    }
    if (size == 0 || most - least > size + 1024) {
      for (std::uint32_t i = 0; i < size; ++i) Order[i] = i;
      std::sort(Order.begin(), Order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return CurrentSteps[a] != CurrentSteps[b] ? CurrentSteps[a] < CurrentSteps[b] : a < b;
      });
      return;
    }
    std::vector<std::uint32_t>& start = StepStart;
    if (start.capacity() < most - least + 2) std::vector<std::uint32_t>().swap(start);
    start.assign(most - least + 2, 0);
    for (std::uint32_t i = 0; i < size; ++i) ++start[CurrentSteps[i] - least + 1];
    for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    for (std::uint32_t i = 0; i < size; ++i) Order[start[CurrentSteps[i] - least]++] = i;
  }

  // --- The board's fixed tables.

  // Numbers the cells a block can ever rest on and the water it can ever fill.
  void Index(const TSolverBoard& start) {
    SlotOf.fill(-1);
    WaterOf.fill(-1);
    std::array<bool, CellCount> reach{};
    std::vector<int> stack;
    stack.reserve(CellCount);
    stack.assign(start.Blocks.begin(), start.Blocks.end());
    for (int cell : stack) reach[static_cast<std::size_t>(cell)] = true;
    while (!stack.empty()) {
      int cell = stack.back();
      stack.pop_back();
      for (int d = 0; d < 4; ++d) {
        int next = Neighbour(cell, d);
        if (next == NoCell || reach[static_cast<std::size_t>(next)] || Higher(next, cell)) continue;
        reach[static_cast<std::size_t>(next)] = true;
        if (!Stops(Floor[static_cast<std::size_t>(next)])) stack.push_back(next);
      }
    }
    std::array<bool, CellCount> startBlock{};
    for (int cell : start.Blocks) startBlock[static_cast<std::size_t>(cell)] = true;
    // The cells of each height there is, lowest first.
    std::array<std::int16_t, 256> level;
    level.fill(-1);
    for (int cell = 0; cell < CellCount; ++cell) level[Height[static_cast<std::size_t>(cell)]] = 0;
    for (std::size_t h = 0; h < level.size(); ++h)
      if (level[h] == 0) {
        level[h] = static_cast<std::int16_t>(Heights.size());
        Heights.push_back({static_cast<std::uint8_t>(h), {}});
      }
    SlotCell.reserve(CellCount);
    WaterCell.reserve(CellCount);
    for (auto& next : Next) next.fill(NoCell);
    // The cells of each floor kind (a kind past the known ones plays as ground, as the last).
    std::array<TCells, FloorKindCount + 1> kinds{};
    std::array<std::array<TBlockArrival, 2>, FloorKindCount + 1> arrivals{};
    for (int k = 0; k <= FloorKindCount; ++k)
      arrivals[static_cast<std::size_t>(k)] = {FloorRules(k).Block, FloorRules(FloorRules(k).Fills).Block};
    for (int cell = 0; cell < CellCount; ++cell) {
      auto c = static_cast<std::size_t>(cell);
      Heights[static_cast<std::size_t>(level[Height[c]])].second.Add(cell);
      auto kind = static_cast<std::size_t>(std::min<int>(Floor[c], FloorKindCount));
      kinds[kind].Add(cell);
      Arrival[c] = arrivals[kind];
      if (!reach[c]) continue;
      // A slide only ever runs over the cells blocks may reach.
      for (int d = 0; d < 4; ++d) {
        int next = Neighbour(cell, d);
        if (next == NoCell || Higher(next, cell)) continue;
        Next[c][static_cast<std::size_t>(d)] = static_cast<std::int16_t>(next);
        Enters[static_cast<std::size_t>(d)].Add(next);
      }
      if (startBlock[c] || !Stops(Floor[c])) {
        SlotOf[c] = static_cast<std::int16_t>(SlotCell.size());
        SlotCell.push_back(static_cast<std::int16_t>(cell));
      }
      if (arrivals[kind][0] == baSinks) {
        WaterOf[c] = static_cast<std::int16_t>(WaterCell.size());
        WaterCell.push_back(static_cast<std::int16_t>(cell));
      }
    }
    for (int k = 0; k <= FloorKindCount; ++k) {
      const TFloorRules& rules = FloorRules(k);
      const TCells& cells = kinds[static_cast<std::size_t>(k)];
      if (rules.FigureMayEnter) Walkable = Walkable | cells;
      if (StepClears(k)) Toilets = Toilets | cells;
      if (ArrivalClears(k)) Piles = Piles | cells;
      if (rules.Block == baSinks) Sinks = Sinks | cells;
      if (rules.Block == baSinks && FloorRules(rules.Fills).FigureMayEnter) WalkableFilled = WalkableFilled | cells;
    }
    // A step toward d is ruled out where it would climb: onto a cell above the one it leaves.
    std::array<TCells, 4> climbs{};
    TCells below;
    for (const auto& [h, cells] : Heights) {
      climbs[0] = climbs[0] | (cells & below.Moved<0>());
      climbs[1] = climbs[1] | (cells & below.Moved<1>());
      climbs[2] = climbs[2] | (cells & below.Moved<2>());
      climbs[3] = climbs[3] | (cells & below.Moved<3>());
      below = below | cells;
    }
    for (std::size_t d = 0; d < 4; ++d) StepOk[d] = Entered()[d].Without(climbs[d]);
  }

  // For each direction d, the cells with a cell before them toward d (a step toward d may end there).
  static const std::array<TCells, 4>& Entered() {
    static const std::array<TCells, 4> entered = [] {
      std::array<TCells, 4> cells{};
      for (int cell = 0; cell < CellCount; ++cell)
        for (int d = 0; d < 4; ++d)
          if (Neighbour(cell, Opposite(d)) != NoCell) cells[static_cast<std::size_t>(d)].Add(cell);
      return cells;
    }();
    return entered;
  }

  // The cells the figure may ever walk on: those it can get to from its start
  // with every block gone and every water a block can reach filled, never
  // stepping up. Walls and raised ground it cannot climb are left out, and
  // with them, in most stages, every step the step masks would forbid.
  void FindReach() {
    TCells fillable;
    for (int cell : WaterCell) fillable.Add(cell);
    TCells stands = Walkable | (WalkableFilled & fillable);
    std::vector<int> stack;
    stack.reserve(CellCount);
    stack.push_back(StartFigure);
    TCells reach;
    reach.Add(StartFigure);
    while (!stack.empty()) {
      int from = stack.back();
      stack.pop_back();
      for (int d = 0; d < 4; ++d) {
        int to = Neighbour(from, d);
        if (to == NoCell || reach.Has(to) || !stands.Has(to) || Higher(to, from)) continue;
        reach.Add(to);
        stack.push_back(to);
      }
    }
    FigureReach = reach;
    WalkOpen = Walkable & reach;
    FillOpen = WalkableFilled & reach;
    bool freeSteps =
        !(reach.Moved<0>() & reach).Without(StepOk[0]).Any() && !(reach.Moved<1>() & reach).Without(StepOk[1]).Any() &&
        !(reach.Moved<2>() & reach).Without(StepOk[2]).Any() && !(reach.Moved<3>() & reach).Without(StepOk[3]).Any();
    int first = CellCount, last = 0;
    reach.ForEach([&](int cell) {
      first = std::min(first, cell);
      last = std::max(last, cell);
    });
    WalkBase = first;
    int words = (last - first) / 64 + 1;
    WalkIn = freeSteps ? WalkOf<true>(words) : WalkOf<false>(words);
    for (int d = 0; d < 4; ++d)
      WindowStepOk[static_cast<std::size_t>(d)] = Window<TCells::WordCount>(StepOk[static_cast<std::size_t>(d)], first);
    WindowToilets = Window<TCells::WordCount>(Toilets & reach, first);
    ToiletCount = 0;
    WindowToilets.ForEach([&](int) { ++ToiletCount; });
  }

  bool Higher(int cell, int than) const {
    return Height[static_cast<std::size_t>(cell)] > Height[static_cast<std::size_t>(than)];
  }
  // A block entering such a floor never rests on it as a block that can move again.
  static bool Stops(int kind) { return FloorRules(kind).Block == baTaken || FloorRules(kind).Block == baRests; }

  // The key's fields: the figure, the water, then the blocks. The figure is
  // numbered among the cells it may ever stand on.
  void Layout() {
    FigureCell.clear();
    FigureCell.reserve(CellCount);
    FigureReach.ForEach([&](int cell) {
      FigureOf[static_cast<std::size_t>(cell)] = static_cast<std::int16_t>(FigureCell.size());
      FigureCell.push_back(static_cast<std::int16_t>(cell));
    });
    FigureBits = std::max(1, static_cast<int>(std::bit_width(FigureCell.size() - 1)));
    int slots = static_cast<int>(SlotCell.size());
    int numberBits = std::bit_width(static_cast<unsigned>(slots));  // the slot count itself marks an empty entry
    WaterOffset = FigureBits;
    BlockOffset = WaterOffset + static_cast<int>(WaterCell.size());
    int rankBits = RankLayout(slots);
    Blocks = rankBits >= 0 && rankBits <= std::min(slots, BlockCount * numberBits) ? bkRank
             : BlockCount * numberBits < slots                                     ? bkList
                                                                                   : bkBits;
    SlotBits = Blocks == bkRank ? rankBits : numberBits;
    int bits = BlockOffset + (Blocks == bkRank ? rankBits : Blocks == bkList ? BlockCount * numberBits : slots);
    KeyBytes = (bits + 7) / 8;
    KeyWords = (bits + 63) / 64;
    RecordBytes = static_cast<std::size_t>(KeyBytes) + sizeof(std::uint32_t);
    LastWordMask = KeyBytes % 8 ? (std::uint64_t{1} << (8 * (KeyBytes % 8))) - 1 : ~std::uint64_t{0};
  }

  // The numbers of the sets of at most BlockCount slots, when they fit a word:
  // the sets of k blocks come after all smaller ones, each in the order of the
  // combinatorial number system. Returns the bits they take, or -1.
  int RankLayout(int slots) {
    constexpr std::uint64_t Over = ~std::uint64_t{0};
    auto width = static_cast<std::size_t>(BlockCount + 1);
    BinomialRow = static_cast<std::size_t>(slots + 1);
    Binomial.assign(BinomialRow * width, 0);
    auto add = [](std::uint64_t a, std::uint64_t b) { return a > Over - b ? Over : a + b; };
    for (int n = 0; n <= slots; ++n)
      for (int k = 0; k <= BlockCount; ++k)
        Binomial[static_cast<std::size_t>(k) * BinomialRow + static_cast<std::size_t>(n)] =
            k == 0   ? 1
            : n == 0 ? 0
                     : add(Choose(n - 1, k - 1), Choose(n - 1, k));
    RankStart.assign(width + 1, 0);
    for (int k = 0; k <= BlockCount; ++k)
      RankStart[static_cast<std::size_t>(k) + 1] = add(RankStart[static_cast<std::size_t>(k)], Choose(slots, k));
    std::uint64_t total = RankStart.back();
    if (total == Over) return -1;
    return std::max(1, static_cast<int>(std::bit_width(total - 1)));
  }
  // The buckets of ranks the guesses are kept for: the ranks below 32 one
  // each, and 16 a power of two above (a rank's five leading bits).
  static std::size_t RankBucket(std::uint64_t rank) {
    int width = std::bit_width(rank);
    return width <= 5 ? static_cast<std::size_t>(rank)
                      : static_cast<std::size_t>((width - 5) * 16) + static_cast<std::size_t>(rank >> (width - 5));
  }

  // For each k and bucket, the largest slot s with Choose(s, k) no more than
  // the bucket's least rank: where ReadBlocks starts to look, a step or two
  // below the slot it wants. Made once a search is large enough to gain by it.
  void MakeGuesses() {
    int slots = static_cast<int>(SlotCell.size());
    GuessRow = RankBucket(RankStart.back()) + 1;
    Guess.assign(static_cast<std::size_t>(BlockCount + 1) * GuessRow, 0);
    for (int k = 1; k <= BlockCount; ++k) {
      int s = k - 1;
      for (std::size_t bucket = 0; bucket < GuessRow; ++bucket) {
        std::uint64_t least = bucket < 32 ? bucket : (16 + bucket % 16) << (bucket / 16 - 1);
        while (s + 1 < slots && Choose(s + 1, k) <= least) ++s;
        Guess[static_cast<std::size_t>(k) * GuessRow + bucket] = static_cast<std::int16_t>(s);
      }
    }
  }

  std::uint64_t Choose(int n, int k) const {
    return Binomial[static_cast<std::size_t>(k) * BinomialRow + static_cast<std::size_t>(n)];
  }

  void WriteBlocks(TKeyWords& key, const int* slots, int count) const {
    if (Blocks == bkRank) {
      std::uint64_t rank = RankStart[static_cast<std::size_t>(count)];
      for (int i = 0; i < count; ++i) rank += Choose(slots[i], i + 1);
      SetField(key, BlockOffset, SlotBits, rank);
    } else if (Blocks == bkList) {
      int empty = static_cast<int>(SlotCell.size());
      for (int i = 0; i < BlockCount; ++i)
        SetField(key, BlockOffset + i * SlotBits, SlotBits, static_cast<std::uint64_t>(i < count ? slots[i] : empty));
    } else {
      for (int i = 0; i < count; ++i) SetField(key, BlockOffset + slots[i], 1, 1);
    }
  }

  // A set's number is the sum of Choose(slots[t], t + 1) over its slots in
  // ascending order (after the sets with fewer blocks). A push takes one slot
  // out and may put one in, which moves the slots between them one place: the
  // sums of the terms of the parent's slots at their own place (Same), one
  // place lower (Down) and one place higher (Up) give the number of the set
  // after it without summing all its terms again.
  struct TRankTerms {
    std::uint64_t Same[CellCount + 1], Down[CellCount + 1], Up[CellCount + 1];
    void Sum(const TSearch& search, const int* slots, int count) {
      Same[0] = Down[0] = Up[0] = 0;
      for (int t = 0; t < count; ++t) {
        auto at = static_cast<std::size_t>(t);
        Same[at + 1] = Same[at] + search.Choose(slots[t], t + 1);
        Down[at + 1] = Down[at] + search.Choose(slots[t], t);
        // Up goes as far as a push needs it (below the last slot), where t + 2 blocks exist.
        if (t + 2 <= count) Up[at + 1] = Up[at] + search.Choose(slots[t], t + 2);
      }
    }
  };

  // The number of the set `slots` (ascending, `count` of them) with slots[gone]
  // taken out and `arrives` put in (none when negative).
  std::uint64_t RankAfter(const TRankTerms& terms, const int* slots, int count, int gone, int arrives) const {
    auto at = [](int t) { return static_cast<std::size_t>(t); };
    if (arrives < 0)  // the slots above the one gone move one place down
      return RankStart[at(count - 1)] + terms.Same[at(gone)] + (terms.Down[at(count)] - terms.Down[at(gone + 1)]);
    if (arrives < slots[gone]) {  // those from where it arrives up to the one gone move one place up
      int place = 0;
      while (slots[place] < arrives) ++place;
      return RankStart[at(count)] + terms.Same[at(place)] + Choose(arrives, place + 1) +
             (terms.Up[at(gone)] - terms.Up[at(place)]) + (terms.Same[at(count)] - terms.Same[at(gone + 1)]);
    }
    int place = gone;  // those above the one gone and below where it arrives move one place down
    while (place + 1 < count && slots[place + 1] < arrives) ++place;
    return RankStart[at(count)] + terms.Same[at(gone)] + (terms.Down[at(place + 1)] - terms.Down[at(gone + 1)]) +
           Choose(arrives, place + 1) + (terms.Same[at(count)] - terms.Same[at(place + 1)]);
  }

  // The slots of a key's blocks, ascending; returns how many.
  int ReadBlocks(const TKeyWords& key, int* slots) const {
    int count = 0;
    if (Blocks == bkRank) {
      std::uint64_t rank = GetField(key, BlockOffset, SlotBits);
      while (count < BlockCount && RankStart[static_cast<std::size_t>(count) + 1] <= rank) ++count;
      rank -= RankStart[static_cast<std::size_t>(count)];
      int high = static_cast<int>(SlotCell.size()) - 1;
      for (int i = count - 1; i >= 0; --i) {
        // The largest slot s in [i, high] with Choose(s, i + 1) <= rank:
        // from the guess for the rank's bucket up, or by halving without
        // branches (Choose(i, i + 1) is 0).
        const std::uint64_t* choose = &Binomial[static_cast<std::size_t>(i + 1) * BinomialRow];
        int low = i;
        if (!Guess.empty()) {
          low = Guess[static_cast<std::size_t>(i + 1) * GuessRow + RankBucket(rank)];
          while (low < high && choose[low + 1] <= rank) ++low;
        } else {
          for (int size = high - i + 1; size > 1;) {
            int half = size / 2;
            low = choose[low + half] <= rank ? low + half : low;
            size -= half;
          }
        }
        slots[i] = low;
        rank -= Choose(low, i + 1);
        high = low - 1;
      }
      return count;
    }
    if (Blocks == bkList) {
      int empty = static_cast<int>(SlotCell.size());
      for (int i = 0; i < BlockCount; ++i) {
        int slot = static_cast<int>(GetField(key, BlockOffset + i * SlotBits, SlotBits));
        if (slot != empty) slots[count++] = slot;
      }
      return count;
    }
    int total = static_cast<int>(SlotCell.size());
    for (int base = 0; base < total; base += 64)
      for (std::uint64_t bits = GetField(key, BlockOffset + base, std::min(64, total - base)); bits != 0;
           bits &= bits - 1)
        slots[count++] = base + std::countr_zero(bits);
    return count;
  }

  TCells ReadWater(const TKeyWords& key) const {
    TCells filled;
    int total = static_cast<int>(WaterCell.size());
    for (int base = 0; base < total; base += 64)
      for (std::uint64_t bits = GetField(key, WaterOffset + base, std::min(64, total - base)); bits != 0;
           bits &= bits - 1)
        filled.Add(WaterCell[static_cast<std::size_t>(base + std::countr_zero(bits))]);
    return filled;
  }

  // --- Positions that can never be won.

  // The cells from which the figure may reach a toilet on some board to come:
  // blocks may move away and any water may be filled, but it never climbs. A toilet
  // counts itself (a figure standing there may yet step off and back on).
  void FindHope() {
    TCells stand = Walkable | Sinks;
    stand.Add(StartFigure);
    std::vector<int> stack;
    stack.reserve(CellCount);
    Toilets.ForEach([&](int cell) {
      Hope.Add(cell);
      stack.push_back(cell);
    });
    while (!stack.empty()) {
      int to = stack.back();
      stack.pop_back();
      for (int d = 0; d < 4; ++d) {
        int from = Neighbour(to, d);
        if (from == NoCell || Hope.Has(from) || !stand.Has(from) || Higher(to, from)) continue;
        Hope.Add(from);
        if (!Toilets.Has(from)) stack.push_back(from);
      }
    }
  }

  // The cells from which a block may yet reach a pile while the figure stands
  // no higher than `height`: some push from a cell the figure may stand on, and
  // any cell of its slide as a place to stop (something may stand beyond it),
  // or the pile itself. Water may be filled by then, so a slide may go over it.
  const TCells& Live(std::uint8_t height) {
    std::int16_t& known = LiveOf[height];
    if (known >= 0) return Lives[static_cast<std::size_t>(known)];
    TCells low;  // the cells no higher than `height`
    for (const auto& [h, cells] : Heights)
      if (h <= height) low = low | cells;
    TCells stand = Walkable.Without(Toilets) | Sinks;
    stand.Add(StartFigure);
    stand = stand & low;
    TCells live;
    for (bool changed = Piles.Any(); changed;) {
      changed = false;
      for (int cell : SlotCell) {
        if (live.Has(cell)) continue;
        for (int d = 0; d < 4 && !live.Has(cell); ++d) {
          int from = Neighbour(cell, Opposite(d));
          if (from == NoCell || !stand.Has(from)) continue;
          for (int at = Next[static_cast<std::size_t>(cell)][static_cast<std::size_t>(d)]; at != NoCell;
               at = Next[static_cast<std::size_t>(at)][static_cast<std::size_t>(d)]) {
            if (Piles.Has(at) || live.Has(at)) {
              live.Add(cell);
              changed = true;
              break;
            }
            if (Toilets.Has(at)) break;
          }
        }
      }
    }
    known = static_cast<std::int16_t>(Lives.size());
    Lives.push_back(live);
    return Lives.back();
  }

  // --- Kept positions and their table.

  std::uint8_t* Record(std::uint32_t index) {
    return Chunks[index >> ChunkBits].get() + (index & ((1u << ChunkBits) - 1)) * RecordBytes;
  }
  // Keys are read and written a word at a time: a word may reach past a key into
  // its parent's number, or past the last record into the chunk's spare word.
  TKeyWords KeyOf(std::uint32_t index) {
    TKeyWords key{};
    const std::uint8_t* record = Record(index);
    for (int w = 0; w < KeyWords; ++w) std::memcpy(&key[static_cast<std::size_t>(w)], record + 8 * w, 8);
    key[static_cast<std::size_t>(KeyWords - 1)] &= LastWordMask;
    return key;
  }
  bool KeyIs(std::uint32_t index, const TKeyWords& key) {
    const std::uint8_t* record = Record(index);
    std::uint64_t differ = 0;
    for (int w = 0; w < KeyWords; ++w) {
      std::uint64_t word;
      std::memcpy(&word, record + 8 * w, 8);
      if (w == KeyWords - 1) word &= LastWordMask;
      differ |= word ^ key[static_cast<std::size_t>(w)];
    }
    return differ == 0;
  }
  std::uint32_t ParentOf(std::uint32_t index) {
    std::uint32_t parent;
    std::memcpy(&parent, Record(index) + KeyBytes, sizeof parent);
    return parent;
  }
  void SetParent(std::uint32_t index, std::uint32_t parent) {
    std::memcpy(Record(index) + KeyBytes, &parent, sizeof parent);
  }

  std::uint64_t Hash(const TKeyWords& key) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < KeyWords; ++i) {
      h ^= key[static_cast<std::size_t>(i)];
      h *= 0xBF58476D1CE4E5B9ull;
      h ^= h >> 31;
    }
    return h;
  }

  // A slot of the table holds the position's number + 1 in its low bits (0:
  // free) and five bits of its key's hash above, which spare most key
  // comparisons.
  static constexpr int NumberBits = 27;
  static constexpr std::uint32_t NumberMask = (1u << NumberBits) - 1;
  static constexpr std::uint32_t MaxCount = NumberMask - 1;
  static std::uint32_t Print(std::uint64_t hash) { return static_cast<std::uint32_t>(hash) & ~NumberMask; }
  std::size_t Home(std::uint64_t hash) const {
    return static_cast<std::size_t>(((hash >> 32) * Table.size()) >> 32);  // the table is under 2^32 slots
  }

  // The slot of `key` in the table: where it is, or the empty slot it would take.
  std::size_t Probe(const TKeyWords& key, std::uint64_t hash) {
    std::size_t size = Table.size();
    std::uint32_t print = Print(hash);
    for (std::size_t i = Home(hash);; i = i + 1 == size ? 0 : i + 1) {
      std::uint32_t entry = Table[i];
      if (entry == 0) return i;
      if ((entry & ~NumberMask) == print && KeyIs((entry & NumberMask) - 1, key)) return i;
    }
  }

  // The table is kept at most seven tenths full, where the runs of taken slots a probe
  // passes stay short.
  bool Crowded(std::size_t count) const { return count * 10 > Table.size() * 7; }

  // A table half as large again, but no larger than the most positions the
  // search may keep need (a search stopped by KeptLimit pays for no room it can
  // never use), and room for `count` in any case; made after the old one is
  // given back and filled from the kept positions in their order (their keys
  // are read one after another; only the slots are far).
  void Grow(std::size_t count) {
    std::size_t most = KeptLimit + 4 * static_cast<std::size_t>(BlockCount);
    std::size_t size = std::min(Table.size() + Table.size() / 2, most * 10 / 7 + 1);
    size = std::max({std::size_t{1024}, size, count * 10 / 7 + 1});
    std::vector<std::uint32_t>().swap(Table);
    Table.assign(size, 0);
    constexpr std::uint32_t Batch = 16;
    std::array<std::uint64_t, Batch> hashes;
    for (std::uint32_t first = 0; first < Count; first += Batch) {
      std::uint32_t n = std::min(Batch, Count - first);
      for (std::uint32_t i = 0; i < n; ++i) {
        hashes[i] = Hash(KeyOf(first + i));
        __builtin_prefetch(&Table[Home(hashes[i])]);
      }
      for (std::uint32_t i = 0; i < n; ++i) {
        std::size_t slot = Home(hashes[i]);
        while (Table[slot] != 0) slot = slot + 1 == Table.size() ? 0 : slot + 1;
        Table[slot] = (first + i + 1) | Print(hashes[i]);
      }
    }
  }

  // A position found by an expansion, waiting to be kept.
  struct TFound {
    TKeyWords Key;
    std::uint64_t Hash;
    std::uint32_t Steps;
  };

  // The positions found by the last expansions wait to be kept in a ring of
  // three batches. After each expansion the slots of its positions are
  // fetched from memory and the oldest batch is kept, so the waits for the
  // slots overlap with two expansions' work. The batches are kept in the order
  // they were found, so what is kept is the same as when each is kept at once.
  struct TBatch {
    std::vector<TFound> Found;  // room for four pushes of each block
    int Count = 0;
    std::uint32_t Parent = NoParent;
  };

  void Pass() {
    TBatch& newest = Batches[Newest];
    for (int i = 0; i < newest.Count; ++i) {
      TFound& found = newest.Found[static_cast<std::size_t>(i)];
      found.Hash = Hash(found.Key);
      __builtin_prefetch(&Table[Home(found.Hash)]);
    }
    Pending = static_cast<std::uint32_t>(newest.Count + Batches[(Newest + 2) % 3].Count);
    Newest = (Newest + 1) % 3;
    Keep(Batches[Newest]);
  }

  // Keeps every waiting batch, oldest first.
  void KeepAll() {
    for (std::uint32_t k = 1; k <= 3; ++k) Keep(Batches[(Newest + k) % 3]);
    Pending = 0;
  }

  void Keep(TBatch& batch) {
    if (std::size_t count = Count + static_cast<std::size_t>(batch.Count); Crowded(count)) Grow(count);
    for (int i = 0; i < batch.Count; ++i) {
      const TFound& found = batch.Found[static_cast<std::size_t>(i)];
      Insert(found.Key, found.Hash, found.Steps, batch.Parent);
    }
    batch.Count = 0;
  }

  // Keeps a position of the next layer, or lowers its steps.
  void Insert(const TKeyWords& key, std::uint64_t hash, std::uint32_t steps, std::uint32_t parent) {
    if (Crowded(Count + 1)) Grow(Count + 1);
    std::size_t slot = Probe(key, hash);
    if (Table[slot] != 0) {
      std::uint32_t index = (Table[slot] & NumberMask) - 1;
      if (index < NextStart) return;
      std::uint32_t& known = NextSteps[index - NextStart];
      if (steps < known) {
        known = steps;
        SetParent(index, parent);
      }
      return;
    }
    std::uint32_t index = Count++;
    if ((index >> ChunkBits) == Chunks.size())
      Chunks.push_back(std::make_unique_for_overwrite<std::uint8_t[]>((RecordBytes << ChunkBits) + 8));
    for (int w = 0; w < KeyWords; ++w) std::memcpy(Record(index) + 8 * w, &key[static_cast<std::size_t>(w)], 8);
    SetParent(index, parent);
    Table[slot] = (index + 1) | Print(hash);
    NextSteps.Add(steps);
  }

  // --- Expansion.

  void Goal(std::uint64_t cost, std::uint32_t parent, TPlanPush push, int toilet) {
    if (cost >= GoalCost) return;
    GoalCost = cost;
    GoalParent = parent;
    GoalPush = push;
    GoalToilet = toilet;
  }

  // The walk's reach from the figure, by layers of steps: the steps to each
  // cell in `wanted` (cells a push may be made from) it reaches, and a goal
  // for each toilet it steps onto. A walk ends on a toilet, so none goes on from one;
  // the toilet the figure stands on is a goal two steps away, off and back on, where
  // it can step off onto a cell as high. Returns the cells of `wanted` it reaches.
  //
  // The flood runs over the N words of the window that holds every cell the
  // figure may ever reach (from WalkBase on), and stops as soon as every
  // wanted cell and every toilet it may reach is reached; the cells of a layer
  // are visited one by one only where it meets a wanted cell or a toilet. With
  // FreeSteps the figure may step between any two cells it may stand on that
  // touch (no rise between them, no row's end beside the next row's start; see
  // FindReach), so the step masks are left out.
  template <int N, bool FreeSteps>
  TCells Walk(int figure, const TCells& open, const TCells& wanted, std::uint64_t cost, std::uint32_t index) {
    using TWindow = TBits<N>;
    const int base = WalkBase;
    TWindow front, left = Window<N>(open, base), want = Window<N>(wanted, base), reached;
    const int at = figure - base;  // the figure's own cell is in the window: it may stand there
    front.Add(at);
    left.Remove(at);
    int toiletsLeft = ToiletCount;
    if (Toilets.Has(figure)) {
      --toiletsLeft;
      auto mayEnter = [&](int from, int to) { return (to == figure || open.Has(to)) && !Higher(to, from); };
      if (StepBackDirection(figure, mayEnter) >= 0) Goal(cost + 2, index, {}, figure);
    }
    if (want.Has(at)) {
      Distance[static_cast<std::size_t>(figure)] = 0;
      want.Remove(at);
      reached.Add(at);
    }
    const auto low = [](const TCells& cells) {
      TWindow w;
      for (int i = 0; i < N; ++i) w.W[static_cast<std::size_t>(i)] = cells.W[static_cast<std::size_t>(i)];
      return w;
    };
    bool wantedLeft = want.Any();
    for (std::uint32_t steps = 1; wantedLeft || toiletsLeft > 0; ++steps) {
      TWindow next;
      if constexpr (FreeSteps)
        next = front.template Moved<0>() | front.template Moved<1>() | front.template Moved<2>() |
               front.template Moved<3>();
      else
        next = (front.template Moved<0>() & low(WindowStepOk[0])) | (front.template Moved<1>() & low(WindowStepOk[1])) |
               (front.template Moved<2>() & low(WindowStepOk[2])) | (front.template Moved<3>() & low(WindowStepOk[3]));
      next = next & left;
      if (!next.Any()) break;
      left = left.Without(next);
      if (toiletsLeft > 0) {
        TWindow toilets = next & low(WindowToilets);
        if (toilets.Any()) {
          toilets.ForEach([&](int bit) {
            Goal(cost + steps, index, {}, base + bit);
            --toiletsLeft;
          });
          next = next.Without(toilets);
        }
      }
      front = next;
      TWindow met = front & want;
      if (met.Any()) {
        met.ForEach(
            [&](int bit) { Distance[static_cast<std::size_t>(base + bit)] = static_cast<std::int32_t>(steps); });
        want = want.Without(met);
        reached = reached | met;
        wantedLeft = want.Any();
      }
    }
    return Unwindow(reached, base);
  }

  using TWalk = TCells (TSearch::*)(int, const TCells&, const TCells&, std::uint64_t, std::uint32_t);
  template <bool FreeSteps>
  static TWalk WalkOf(int words) {
    switch (words) {
      case 1: return &TSearch::Walk<1, FreeSteps>;
      case 2: return &TSearch::Walk<2, FreeSteps>;
      case 3: return &TSearch::Walk<3, FreeSteps>;
      case 4: return &TSearch::Walk<4, FreeSteps>;
      default: return &TSearch::Walk<TCells::WordCount, FreeSteps>;
    }
  }

  void Expand(std::uint32_t index, std::uint64_t cost) {
    TBatch& batch = Batches[Newest];
    TKeyWords key = KeyOf(index);
    int figure = FigureCell[GetField(key, 0, FigureBits)];
    int slots[CellCount];
    int count = ReadBlocks(key, slots);
    TRankTerms rank;
    if (Blocks == bkRank) rank.Sum(*this, slots, count);
    TCells filled = ReadWater(key);
    TCells blocks;
    int cells[CellCount];
    for (int i = 0; i < count; ++i) {
      int cell = SlotCell[static_cast<std::size_t>(slots[i])];
      cells[i] = cell;
      blocks.Add(cell);
    }
    TCells open = (WalkOpen | (filled & FillOpen)).Without(blocks);
    // The cells a push may be made from: open cells but toilets (a walk onto one clears the
    // stage), and the figure's own (it may stand where it could not step, on a toilet too,
    // which it leaves only by walking). A row's end spills into the next row's start here,
    // which only asks the walk for a cell that it does not need.
    TCells stand = open.Without(Toilets);
    stand.Add(figure);
    TCells wanted =
        (PushedFrom<0, 1>(blocks) | PushedFrom<1, 0>(blocks) | PushedFrom<2, 3>(blocks) | PushedFrom<3, 2>(blocks)) &
        stand;
    TCells reached = (this->*WalkIn)(figure, open, wanted, cost, index);
    int liveHeight = -1, liveBlocks = 0;  // the figure's height for `live`, and the blocks on its cells
    const TCells* live = nullptr;
    for (int i = 0; i < count; ++i) {
      int front = cells[i];
      for (int d = 0; d < 4; ++d) {
        int from = Neighbour(front, Opposite(d));
        if (from == NoCell || !reached.Has(from)) continue;
        TSlideEnd end = seRests;
        int last = front;
        for (int at = Next[static_cast<std::size_t>(front)][static_cast<std::size_t>(d)];
             at != NoCell && !blocks.Has(at); at = Next[static_cast<std::size_t>(at)][static_cast<std::size_t>(d)]) {
          last = at;
          TBlockArrival arrival = Arrival[static_cast<std::size_t>(at)][filled.Has(at)];
          if (arrival == baSlidesOn) continue;
          end = arrival == baSinks ? seSinks : arrival == baTaken ? seTaken : seOnPile;
          break;
        }
        if (last == front) continue;
        std::uint64_t pushed = cost + static_cast<std::uint64_t>(Distance[static_cast<std::size_t>(from)]);
        if (end == seOnPile) {  // the slide ends on a pile: the stage is cleared
          Goal(pushed + MakeCost(1, 0), index, {from, d}, NoCell);
          continue;
        }
        if (Limits.PruneDead && !Hope.Has(from)) {
          // Dead when no block is left where it may yet reach a pile: the blocks
          // on live cells, less the one pushed, and the cell it comes to rest on.
          if (std::uint8_t height = Height[static_cast<std::size_t>(from)]; height != liveHeight) {
            liveHeight = height;
            live = &Live(height);  // (a later Live may move Lives, but `live` is set anew first)
            liveBlocks = (blocks & *live).Count();
          }
          if (liveBlocks - live->Has(front) == 0 && !(end == seRests && live->Has(last))) {
            ++Pruned;
            continue;
          }
        }
        TFound& found = batch.Found[static_cast<std::size_t>(batch.Count++)];
        TKeyWords& next = found.Key;
        next = key;
        found.Steps = static_cast<std::uint32_t>(pushed & 0xFFFFFFFFu);
        SetField(next, 0, FigureBits, static_cast<std::uint64_t>(FigureOf[static_cast<std::size_t>(from)]));
        if (end == seSinks) SetField(next, WaterOffset + WaterOf[static_cast<std::size_t>(last)], 1, 1);
        int moved[CellCount];
        int n = 0;
        int gone = slots[i];
        int arrives = end == seRests ? SlotOf[static_cast<std::size_t>(last)] : -1;
        if (Blocks == bkRank) {
          SetField(next, BlockOffset, SlotBits, RankAfter(rank, slots, count, i, arrives));
        } else if (Blocks != bkBits) {
          for (int k = 0; k < count; ++k) {
            if (slots[k] == gone) continue;
            if (arrives >= 0 && arrives < slots[k]) moved[n++] = arrives, arrives = -1;
            moved[n++] = slots[k];
          }
          if (arrives >= 0) moved[n++] = arrives;
          WriteBlocks(next, moved, n);
        } else {
          SetField(next, BlockOffset + gone, 1, 0);
          if (arrives >= 0) SetField(next, BlockOffset + arrives, 1, 1);
        }
      }
    }
    batch.Parent = index;
    Pass();
  }

  // The cells from which the figure may push a block toward D (Back is the
  // opposite direction): beside a block whose next cell toward D it may enter.
  template <int D, int Back>
  TCells PushedFrom(const TCells& blocks) const {
    return (blocks & Enters[D].Without(blocks).template Moved<Back>()).template Moved<Back>();
  }

  // --- The plan.

  TCells BlocksOf(std::uint32_t index) {
    TKeyWords key = KeyOf(index);
    int slots[CellCount];
    int count = ReadBlocks(key, slots);
    TCells blocks;
    for (int i = 0; i < count; ++i) blocks.Add(SlotCell[static_cast<std::size_t>(slots[i])]);
    return blocks;
  }

  // The push that led from a position's parent to it: the figure's cell, and
  // the direction of the one block the parent has and the position lacks.
  TPlanPush PushInto(std::uint32_t index) {
    int figure = FigureCell[GetField(KeyOf(index), 0, FigureBits)];
    TPlanPush push{figure, 0};
    TCells left = BlocksOf(ParentOf(index)).Without(BlocksOf(index));
    for (int d = 0; d < 4; ++d)
      if (int front = Neighbour(figure, d); front != NoCell && left.Has(front)) push.Direction = d;
    return push;
  }

  TSolveResult& Finish(TSolveResult& result) {
    result.Status = ssSolved;
    result.Pushes = static_cast<int>(GoalCost >> 32);
    result.Steps = static_cast<int>(GoalCost & 0xFFFFFFFFu);
    result.Toilet = GoalToilet;
    if (GoalToilet == NoCell) result.Plan.push_back(GoalPush);
    for (std::uint32_t i = GoalParent; ParentOf(i) != NoParent; i = ParentOf(i)) result.Plan.push_back(PushInto(i));
    std::reverse(result.Plan.begin(), result.Plan.end());
    return result;
  }

  static constexpr std::uint64_t NoCost = ~std::uint64_t{0};

  // The dearest plan the limits ask for.
  std::uint64_t Ceiling() const {
    if (Limits.MostPushes < 0) return NoCost;
    return MakeCost(static_cast<std::uint64_t>(Limits.MostPushes),
                    Limits.MostSteps < 0 ? 0xFFFFFFFFu : static_cast<std::uint64_t>(Limits.MostSteps));
  }

  const TLayerBytes& Floor;
  const TLayerBytes& Height;
  TSolverLimits Limits;
  int StartFigure;
  // The board.
  std::array<std::int16_t, CellCount> SlotOf{}, WaterOf{};
  std::vector<std::int16_t> SlotCell, WaterCell;              // the cell of each slot and water bit
  std::array<std::array<std::int16_t, 4>, CellCount> Next{};  // the next cell of a slide, NoCell at a rise or the edge
  std::array<TCells, 4> Enters{};                             // the cells a slide toward d may enter (those Next gives)
  std::array<std::array<TBlockArrival, 2>, CellCount> Arrival{};  // what a block does on a cell, as it is and filled
  TCells Walkable, WalkableFilled, Sinks, Toilets, Piles, Hope;
  std::vector<std::pair<std::uint8_t, TCells>> Heights;  // the cells of each height there is, lowest first
  TCells FigureReach;                                    // the cells the figure may ever get to (see FindReach)
  TCells WalkOpen, FillOpen;                             // the cells of Walkable and WalkableFilled among them
  int ToiletCount = 0;                                   // the toilets the figure may ever reach
  // The walk (see Walk): the first cell of its window, the flood for the
  // window's size, and the step masks and toilets in the window's bits.
  int WalkBase = 0;
  TWalk WalkIn = nullptr;
  std::array<TCells, 4> WindowStepOk{};
  TCells WindowToilets;
  std::array<TCells, 4> StepOk{};  // cells the figure may step into toward d (not higher than the cell before)
  std::array<std::int16_t, 256> LiveOf = MakeUnknown();
  std::vector<TCells> Lives;
  std::array<std::int32_t, CellCount> Distance{};
  // The key.
  int BlockCount = 0, FigureBits = 0, WaterOffset = 0, BlockOffset = 0, SlotBits = 0, KeyBytes = 0, KeyWords = 0;
  // How the blocks are kept: the number of their set, their sorted slot
  // numbers, or one bit per slot.
  enum TBlockKeys : std::uint8_t { bkRank, bkList, bkBits } Blocks = bkBits;
  std::vector<std::uint64_t> Binomial, RankStart;  // Choose(n, k) by k; the first number of the sets of k blocks
  std::size_t BinomialRow = 0;                     // the values of Choose(n, k) for one k
  std::vector<std::int16_t> Guess;                 // see MakeGuesses
  std::size_t GuessRow = 0;
  std::array<std::int16_t, CellCount> FigureOf{};
  std::vector<std::int16_t> FigureCell;
  std::size_t RecordBytes = 0;
  std::uint64_t LastWordMask = 0;
  // The budget (see Budget): bytes per kept position, the positions that may be kept and what
  // bounds them.
  std::size_t BytesPerKept = 0, KeptLimit = 0;
  TSolveLimit KeptLimitBy = slMemory;
  // Kept positions, numbered in the order they were found; the layer being
  // searched is [LayerStart, NextStart), the next one [NextStart, Count).
  std::vector<std::unique_ptr<std::uint8_t[]>> Chunks;
  std::vector<std::uint32_t> Table;  // position number + 1 and a part of the hash by hash, 0 where free
  std::uint32_t Count = 0, LayerStart = 0, NextStart = 0;
  // The steps of the positions of a layer, in pieces that never move (a growing
  // array would need twice its size while it moves).
  class TSteps {
   public:
    std::uint32_t& operator[](std::uint32_t i) { return Pieces[i >> PieceBits][i & PieceMask]; }
    void Add(std::uint32_t steps) {
      if ((Size & PieceMask) == 0) Pieces.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(PieceMask + 1));
      (*this)[Size++] = steps;
    }
    void Clear() {
      Pieces.clear();
      Size = 0;
    }
    std::size_t Capacity() const { return Pieces.size() << PieceBits; }

   private:
    static constexpr std::uint32_t PieceBits = 12, PieceMask = (1u << PieceBits) - 1;
    std::vector<std::unique_ptr<std::uint32_t[]>> Pieces;
    std::uint32_t Size = 0;
  };
  TSteps CurrentSteps, NextSteps;
  std::vector<std::uint32_t> Order;      // the layer being searched, in order of steps
  std::vector<std::uint32_t> StepStart;  // SortLayer's counts
  std::array<TBatch, 3> Batches;
  std::uint32_t Newest = 0;   // the batch the next expansion fills
  std::uint32_t Pending = 0;  // positions waiting in the batches
  std::size_t Pruned = 0;
  std::uint64_t GoalCost = NoCost;
  std::uint32_t GoalParent = NoParent;
  TPlanPush GoalPush;
  int GoalToilet = NoCell;

  static std::array<std::int16_t, 256> MakeUnknown() {
    std::array<std::int16_t, 256> table;
    table.fill(-1);
    return table;
  }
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
    if (cell == to || (cell != from && StepClears(board.Floor[static_cast<std::size_t>(cell)]))) continue;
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
    for (int d : PlanWalk(Board, Cell, Facing, target, face, Avoid)) StepTo(d);
    return Cell == target;
  }

  // The last walk, onto a toilet; onto the one the figure stands on by stepping off and back.
  bool WalkOnto(int toilet) {
    if (toilet != Cell) return WalkTo(toilet, -1);
    int d = StepBackDirection(Cell, [&](int from, int to) { return Board.FigureMayEnter(from, to); });
    if (d < 0) return false;
    StepTo(d);
    StepTo(Opposite(d));
    return true;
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
  void StepTo(int d) {
    Cell = Neighbour(Cell, d);
    Facing = d;
    Add(TAction::akStep, Cell, DirectionDigit[d]);
  }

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
  if (plan.Toilet != NoCell && !writer.WalkOnto(plan.Toilet)) writer.Script.Valid = false;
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
