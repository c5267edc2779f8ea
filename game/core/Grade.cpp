// Stage measures: a breadth-first exploration of every push-position, the dead ones found by
// walking the pushes backward from the won ones, and seeded random pushing.
#include "game/core/Grade.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "game/core/Won.h"

namespace {

using TCells = std::bitset<CellCount>;

constexpr int NoCell = -1;

// The direction opposite to `direction`, found from the delta table.
int Opposite(int direction) {
  for (int d = 0; d < DirectionCount; ++d)
    if (DirectionDelta[d][0] == -DirectionDelta[direction][0] && DirectionDelta[d][1] == -DirectionDelta[direction][1])
      return d;
  return direction;
}

int Neighbour(int cell, int direction) {
  int col = cell % BoardSize + DirectionDelta[direction][0];
  int row = cell / BoardSize + DirectionDelta[direction][1];
  if (col < 0 || col >= BoardSize || row < 0 || row >= BoardSize) return NoCell;
  return row * BoardSize + col;
}

// One position: the blocks, the water filled so far, and a cell the figure stands on.
struct TPosition {
  TCells Blocks;
  TCells Filled;
  int Figure = 0;
};

// How a push ended: the block's last cell and what happened there.
struct TPushEnd {
  int Last = NoCell;
  TSlideEnd End = seRests;
};

// A push the figure can make: from `Figure` toward `Direction`, moving the block in front.
struct TPush {
  int Figure = 0;
  int Direction = 0;
};

// The rules of walking and sliding on one stage, the floor changing only by filled water.
class TRules {
 public:
  explicit TRules(const TSolverBoard& board) : Board(board) {
    for (int cell = 0; cell < CellCount; ++cell) {
      auto kind = board.Floor[static_cast<std::size_t>(cell)];
      if (StepClears(kind) || StepClears(FloorRules(kind).Fills)) Toilets.push_back(cell);
    }
    FindHope();
  }

  TSolverBoard Board;
  std::vector<int> Toilets;  // cells the figure may clear the stage on, now or once filled
  TCells Hope;               // cells from which a block alone might yet be pushed onto a pile

  // Whether the figure may ever stand on a floor kind (water once filled).
  static bool EverWalkable(int kind) {
    return FloorRules(kind).FigureMayEnter || FloorRules(FloorRules(kind).Fills).FigureMayEnter;
  }

  // Hope, found backward from the piles: a block on a cell has hope when the figure may ever stand
  // behind it (a floor it may enter, no higher than where it starts: it never climbs) and its
  // slide, on a board without other blocks (which might stop it anywhere on the way) and over
  // water taken as filled, meets a pile or a cell with hope.
  void FindHope() {
    for (bool grown = true; grown;) {
      grown = false;
      for (int cell = 0; cell < CellCount; ++cell) {
        if (Hope[static_cast<std::size_t>(cell)]) continue;
        for (int d = 0; d < DirectionCount && !Hope[static_cast<std::size_t>(cell)]; ++d) {
          int behind = Neighbour(cell, Opposite(d));
          if (behind == NoCell || !EverWalkable(Board.Floor[static_cast<std::size_t>(behind)]) ||
              HeightAt(behind) > HeightAt(Board.Figure))
            continue;
          for (int at = cell, next = Neighbour(at, d); next != NoCell && HeightAt(next) <= HeightAt(at);
               at = next, next = Neighbour(at, d)) {
            auto arrival = FloorRules(Board.Floor[static_cast<std::size_t>(next)]).Block;
            if (arrival == baRests || Hope[static_cast<std::size_t>(next)]) {
              Hope.set(static_cast<std::size_t>(cell));
              grown = true;
              break;
            }
            if (arrival == baTaken) break;
          }
        }
      }
    }
  }

  // Whether a block can never move again, whatever else moves: toward each side the board ends or
  // rises, or the figure can never stand behind it (off the board, higher than the figure stands
  // now, or a floor it never enters).
  bool Frozen(const TPosition& p, int block) const {
    for (int d = 0; d < DirectionCount; ++d) {
      int front = Neighbour(block, d), behind = Neighbour(block, Opposite(d));
      if (front == NoCell || HeightAt(front) > HeightAt(block)) continue;
      if (behind == NoCell || HeightAt(behind) > HeightAt(p.Figure) || !EverWalkable(FloorAt(p, behind))) continue;
      return false;
    }
    return true;
  }

  // The fewest cells to fill with blocks before the figure can walk onto a toilet, on a board
  // without blocks, or -1 when it never can (0-1 breadth first over the cells).
  int FillsToToilet(const TPosition& p) const {
    int cost[CellCount];
    std::fill(std::begin(cost), std::end(cost), -1);
    int deque[2 * CellCount + 2];
    int head = CellCount + 1, tail = CellCount + 1;
    cost[p.Figure] = 0;
    deque[tail++] = p.Figure;
    while (head < tail) {
      int cell = deque[head++];
      int kind = FloorAt(p, cell);
      // A toilet, or water that becomes one when filled (which takes one block more).
      if (cell != p.Figure && StepClears(kind)) return cost[cell];
      if (cell != p.Figure && StepClears(FloorRules(kind).Fills)) return cost[cell] + (EverWalkable(kind) ? 0 : 1);
      if (cell == p.Figure && StepClears(kind)) return 0;  // stepping off and back is not judged here
      for (int d = 0; d < DirectionCount; ++d) {
        int next = Neighbour(cell, d);
        if (next == NoCell || HeightAt(next) > HeightAt(cell)) continue;
        int nextKind = FloorAt(p, next);
        bool clears = StepClears(nextKind) || StepClears(FloorRules(nextKind).Fills);
        if (!EverWalkable(nextKind) && !clears) continue;
        int step = FloorRules(nextKind).FigureMayEnter || clears ? 0 : 1;
        if (cost[next] >= 0 && cost[next] <= cost[cell] + step) continue;
        cost[next] = cost[cell] + step;
        if (step == 0)
          deque[--head] = next;
        else
          deque[tail++] = next;
      }
    }
    return -1;
  }

  // Whether a position is lost at a glance: no block that can still move stands where it might
  // reach a pile, and the toilets lie beyond more water than such blocks could fill.
  bool PlainlyLost(const TPosition& p) const {
    int free = 0;
    bool hope = false;
    for (std::size_t block = p.Blocks._Find_first(); block < p.Blocks.size(); block = p.Blocks._Find_next(block)) {
      if (Frozen(p, static_cast<int>(block))) continue;
      ++free;
      hope = hope || Hope[block];
    }
    if (hope) return false;
    int fills = FillsToToilet(p);
    return fills < 0 || fills > free;
  }

  int FloorAt(const TPosition& p, int cell) const {
    auto kind = Board.Floor[static_cast<std::size_t>(cell)];
    return p.Filled[static_cast<std::size_t>(cell)] ? static_cast<int>(FloorRules(kind).Fills) : kind;
  }
  int HeightAt(int cell) const { return Board.Height[static_cast<std::size_t>(cell)]; }

  // The cells the figure can walk to (its own included): never up, never onto an object.
  TCells Reach(const TPosition& p) const {
    TCells seen;
    int stack[CellCount];
    int top = 0;
    stack[top++] = p.Figure;
    seen.set(static_cast<std::size_t>(p.Figure));
    while (top > 0) {
      int cell = stack[--top];
      for (int d = 0; d < DirectionCount; ++d) {
        int next = Neighbour(cell, d);
        if (next == NoCell || seen[static_cast<std::size_t>(next)] || !MayEnter(p, cell, next)) continue;
        seen.set(static_cast<std::size_t>(next));
        stack[top++] = next;
      }
    }
    return seen;
  }

  // The figure's step test at rest: never up, never onto a block, only onto floor it may enter.
  bool MayEnter(const TPosition& p, int from, int to) const {
    return !p.Blocks[static_cast<std::size_t>(to)] && HeightAt(to) <= HeightAt(from) &&
           FloorRules(FloorAt(p, to)).FigureMayEnter;
  }

  // Whether a walk wins: a toilet in reach, the figure's own only when it can step off and back.
  bool ReachesToilet(const TPosition& p, const TCells& reach) const {
    for (int cell : Toilets) {
      if (!reach[static_cast<std::size_t>(cell)] || !StepClears(FloorAt(p, cell))) continue;
      if (cell != p.Figure) return true;
      if (StepBackDirection(cell, [&](int from, int to) { return MayEnter(p, from, to); }) >= 0) return true;
    }
    return false;
  }

  // Every push that moves a block: the block's cell in row-major order, then the direction. The
  // figure pushes from the cell behind the block.
  std::vector<TPush> Pushes(const TPosition& p, const TCells& reach) const {
    std::vector<TPush> pushes;
    for (std::size_t block = p.Blocks._Find_first(); block < p.Blocks.size(); block = p.Blocks._Find_next(block))
      for (int d = 0; d < DirectionCount; ++d) {
        int behind = Neighbour(static_cast<int>(block), Opposite(d));
        if (behind == NoCell || !reach[static_cast<std::size_t>(behind)]) continue;
        if (Slide(p, behind, d).Last != static_cast<int>(block)) pushes.push_back({behind, d});
      }
    return pushes;
  }

  // Where the block in front of `figure` slides when pushed toward `direction`.
  TPushEnd Slide(const TPosition& p, int figure, int direction) const {
    int cell = Neighbour(figure, direction);
    for (;;) {
      int next = Neighbour(cell, direction);
      if (next == NoCell || next == figure || p.Blocks[static_cast<std::size_t>(next)] ||
          HeightAt(next) > HeightAt(cell))
        return {cell, seRests};
      cell = next;
      switch (FloorRules(FloorAt(p, cell)).Block) {
        case baSinks: return {cell, seSinks};
        case baTaken: return {cell, seTaken};
        case baRests: return {cell, seOnPile};
        case baSlidesOn: break;
      }
    }
  }

  // The position after a push, and whether it wins.
  TPosition Apply(const TPosition& p, const TPush& push, bool& won) const {
    TPosition next = p;
    next.Figure = push.Figure;
    int front = Neighbour(push.Figure, push.Direction);
    TPushEnd end = Slide(p, push.Figure, push.Direction);
    next.Blocks.reset(static_cast<std::size_t>(front));
    if (end.End == seRests || end.End == seOnPile) next.Blocks.set(static_cast<std::size_t>(end.Last));
    if (end.End == seSinks) next.Filled.set(static_cast<std::size_t>(end.Last));
    won = ArrivalClears(FloorAt(p, end.Last));
    return next;
  }
};

TPosition StartOf(const TSolverBoard& board) {
  auto onBoard = [](int cell) { return cell >= 0 && cell < CellCount; };
  if (!onBoard(board.Figure)) throw std::invalid_argument("the figure is off the board");
  TPosition start;
  start.Figure = board.Figure;
  for (int cell : board.Blocks) {
    if (!onBoard(cell)) throw std::invalid_argument("a block is off the board");
    start.Blocks.set(static_cast<std::size_t>(cell));
  }
  return start;
}

// The key of a position: what the figure reaches, the blocks, the filled water, and whether the
// push that made it cleared the stage. The same layout is another position when it was only
// come to (a block that started on a pile still standing there), and one won never loses its win.
std::string KeyOf(const TPosition& p, const TCells& reach, bool wonByPush) {
  std::string key(3 * ((CellCount + 7) / 8) + 1, '\0');
  key.back() = wonByPush ? '\1' : '\0';
  for (int cell = 0; cell < CellCount; ++cell) {
    auto bit = static_cast<char>(1 << (cell % 8));
    auto at = static_cast<std::size_t>(cell / 8);
    if (reach[static_cast<std::size_t>(cell)]) key[at] |= bit;
    if (p.Blocks[static_cast<std::size_t>(cell)]) key[at + 37] |= bit;
    if (p.Filled[static_cast<std::size_t>(cell)]) key[at + 74] |= bit;
  }
  return key;
}

// What the exploration takes per position it holds and per push between two (what the count
// of dead ones adds included): the position (its array may be twice as large as it holds, three
// times while it grows), its key with the index's node, its flags and offsets; a child's number
// (held as long again while its array grows) and a parent's.
constexpr std::size_t BytesPerExplored = 3 * sizeof(TPosition) + 3 * ((CellCount + 7) / 8) + 1 + 96 + 48;
constexpr std::size_t BytesPerPush = 4 * sizeof(std::uint32_t);

// The graph of push-positions, explored breadth first from the start.
struct TExploration {
  std::vector<TPosition> Positions;
  std::vector<char> Won;
  std::vector<std::size_t> EdgeStart;  // per expanded position, its first edge in Edges
  std::vector<std::uint32_t> Edges;    // children of each expanded position
  std::vector<std::uint32_t> Firsts;   // children of the start, one per first push
  TSolveLimit StoppedBy = slNone;      // slPositions or slMemory when not complete

  std::size_t Bytes() const { return Positions.size() * BytesPerExplored + Edges.size() * BytesPerPush; }
};

TExploration Explore(const TRules& rules, const TPosition& start, std::size_t maxPositions, std::size_t maxBytes) {
  TExploration graph;
  std::unordered_map<std::string, std::uint32_t> index;
  auto add = [&](const TPosition& p, bool wonByPush) {
    TCells reach = rules.Reach(p);
    auto [at, fresh] =
        index.try_emplace(KeyOf(p, reach, wonByPush), static_cast<std::uint32_t>(graph.Positions.size()));
    if (fresh) {
      graph.Positions.push_back(p);
      graph.Won.push_back(wonByPush || rules.ReachesToilet(p, reach));
    }
    return at->second;
  };
  add(start, false);
  for (std::size_t i = 0; i < graph.Positions.size(); ++i) {
    graph.EdgeStart.push_back(graph.Edges.size());
    if (graph.Won[i]) continue;
    if (graph.Positions.size() >= maxPositions || graph.Bytes() >= maxBytes) {
      graph.StoppedBy = graph.Positions.size() >= maxPositions ? slPositions : slMemory;
      graph.EdgeStart.pop_back();
      break;
    }
    TPosition p = graph.Positions[i];
    for (const TPush& push : rules.Pushes(p, rules.Reach(p))) {
      bool won = false;
      TPosition next = rules.Apply(p, push, won);
      graph.Edges.push_back(add(next, won));
    }
    if (i == 0) graph.Firsts.assign(graph.Edges.begin(), graph.Edges.end());
  }
  graph.EdgeStart.push_back(graph.Edges.size());
  return graph;
}

// The pushes into each position: for every position, the positions one push before it.
struct TParents {
  std::vector<std::size_t> Start;  // per position, its first entry in Of (one past the last: n)
  std::vector<std::uint32_t> Of;   // one entry per push
};

TParents ParentsOf(const TExploration& graph) {
  std::size_t n = graph.Positions.size();
  std::size_t expanded = graph.EdgeStart.size() - 1;
  TParents parents;
  parents.Start.assign(n + 1, 0);
  for (std::uint32_t child : graph.Edges) ++parents.Start[child + 1];
  for (std::size_t i = 0; i < n; ++i) parents.Start[i + 1] += parents.Start[i];
  parents.Of.resize(graph.Edges.size());
  std::vector<std::size_t> fill(parents.Start.begin(), parents.Start.end() - 1);
  for (std::size_t parent = 0; parent < expanded; ++parent)
    for (std::size_t e = graph.EdgeStart[parent]; e < graph.EdgeStart[parent + 1]; ++e)
      parents.Of[fill[graph.Edges[e]]++] = static_cast<std::uint32_t>(parent);
  return parents;
}

constexpr int Never = -1;

// The fewest pushes from each position to a won one (Never for a dead position): the won ones,
// then backward along the pushes, breadth first.
std::vector<int> PushesToWin(const TExploration& graph, const TParents& parents) {
  std::size_t n = graph.Positions.size();
  std::vector<int> toWin(n, Never);
  std::vector<std::uint32_t> queue;
  for (std::size_t i = 0; i < n; ++i)
    if (graph.Won[i]) {
      toWin[i] = 0;
      queue.push_back(static_cast<std::uint32_t>(i));
    }
  for (std::size_t next = 0; next < queue.size(); ++next) {
    std::uint32_t child = queue[next];
    for (std::size_t e = parents.Start[child]; e < parents.Start[child + 1]; ++e)
      if (toWin[parents.Of[e]] == Never) {
        toWin[parents.Of[e]] = toWin[child] + 1;
        queue.push_back(parents.Of[e]);
      }
  }
  return toWin;
}

// How long each dead position looks alive (see TGrade): 0 when no push is left, else one more than
// the longest of its pushes, at most `horizon` (also for a position that was not expanded, and
// for one from which pushes may go round in circles). -1 for a winnable position.
std::vector<int> TrapDepths(const TRules& rules, const TExploration& graph, const TParents& parents,
                            const std::vector<int>& toWin, int horizon) {
  std::size_t n = graph.Positions.size();
  std::size_t expanded = graph.EdgeStart.size() - 1;
  std::vector<int> depth(n, -1), left(n, 0);
  std::vector<std::uint32_t> queue;
  for (std::size_t i = 0; i < n; ++i) {
    if (toWin[i] != Never) continue;
    depth[i] = horizon;
    if (i >= expanded) continue;
    left[i] = static_cast<int>(graph.EdgeStart[i + 1] - graph.EdgeStart[i]);
    if (left[i] == 0 || rules.PlainlyLost(graph.Positions[i])) {
      left[i] = 0;
      depth[i] = 0;
      queue.push_back(static_cast<std::uint32_t>(i));
    }
  }
  // Breadth first from the stuck positions: a position is settled when its last push is, and those
  // are settled in rising depth, so its depth is one more than the last one's.
  for (std::size_t next = 0; next < queue.size(); ++next) {
    std::uint32_t child = queue[next];
    for (std::size_t e = parents.Start[child]; e < parents.Start[child + 1]; ++e) {
      std::uint32_t parent = parents.Of[e];
      if (toWin[parent] != Never || left[parent] == 0 || --left[parent] > 0) continue;
      depth[parent] = std::min(depth[child] + 1, horizon);
      queue.push_back(parent);
    }
  }
  return depth;
}

// A small seeded generator (splitmix64), the same on every machine.
class TChoices {
 public:
  explicit TChoices(std::uint64_t seed) : State(seed) {}
  std::size_t Below(std::size_t n) {
    std::uint64_t z = (State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::size_t>((z ^ (z >> 31)) % n);
  }

 private:
  std::uint64_t State;
};

// Whether one run of random pushes (each possible push alike likely) wins.
bool RandomRunWins(const TRules& rules, TPosition p, TChoices& choices, int maxPushes) {
  for (int made = 0;; ++made) {
    TCells reach = rules.Reach(p);
    if (rules.ReachesToilet(p, reach)) return true;
    if (made == maxPushes) return false;
    std::vector<TPush> pushes = rules.Pushes(p, reach);
    if (pushes.empty()) return false;
    bool won = false;
    p = rules.Apply(p, pushes[choices.Below(pushes.size())], won);
    if (won) return true;
  }
}

// The winning push sequences from `at` of at most toWin[at] + slack pushes, at most `cap`; a
// sequence ends at its win. `memo` holds per position and slack the count + 1 (0: not yet counted).
int CountPlans(const TExploration& graph, const std::vector<int>& toWin, std::uint32_t at, int slack, int margin,
               int cap, std::vector<int>& memo) {
  int& known =
      memo[static_cast<std::size_t>(at) * static_cast<std::size_t>(margin + 1) + static_cast<std::size_t>(slack)];
  if (known) return known - 1;
  int count = 0;
  if (graph.Won[at]) {
    count = 1;
  } else if (at + 1 < graph.EdgeStart.size()) {
    for (std::size_t e = graph.EdgeStart[at]; e < graph.EdgeStart[at + 1] && count < cap; ++e) {
      std::uint32_t child = graph.Edges[e];
      if (toWin[child] == Never) continue;
      int left = toWin[at] + slack - 1 - toWin[child];  // the child's slack
      if (left < 0) continue;
      count = std::min(cap, count + CountPlans(graph, toWin, child, left, margin, cap, memo));
    }
  }
  known = count + 1;
  return count;
}

// Whether a careful player would make a push into `child`: one that does not lose before its
// next push (no push left, or every push plainly lost).
bool LooksSafe(const std::vector<int>& trapDepth, std::uint32_t child) {
  return trapDepth[child] < 0 || trapDepth[child] >= 2;
}

// The measures of insight, from the explored graph.
void MeasureInsight(const TRules& rules, const TExploration& graph, const std::vector<int>& toWin,
                    const std::vector<int>& trapDepth, const TGradeLimits& limits, TGrade& grade) {
  std::size_t expanded = graph.EdgeStart.size() - 1;
  if (toWin[0] == Never) return;
  // Along the plan: the pushes beside each of its pushes.
  std::uint32_t at = 0;
  int lastDirection = -1, lastEnd = -1;
  while (!graph.Won[at] && at < expanded) {
    TPosition p = graph.Positions[at];
    std::vector<TPush> pushes = rules.Pushes(p, rules.Reach(p));
    std::size_t first = graph.EdgeStart[at], chosen = graph.EdgeStart[at + 1];
    int notLost = 0, traps = 0;
    for (std::size_t e = first; e < graph.EdgeStart[at + 1]; ++e) {
      std::uint32_t child = graph.Edges[e];
      if (toWin[child] == toWin[at] - 1 && chosen == graph.EdgeStart[at + 1]) chosen = e;
      if (trapDepth[child] == 0) continue;
      ++notLost;
      if (trapDepth[child] < 0) continue;
      ++traps;
      grade.TrapDepths += trapDepth[child];
      grade.DeepestTrap = std::max(grade.DeepestTrap, trapDepth[child]);
    }
    grade.Traps += traps;
    grade.Decisions += traps > 0 ? 1 : 0;
    const TPush& push = pushes[chosen - first];
    TPushEnd end = rules.Slide(p, push.Figure, push.Direction);
    bool forced = notLost == 1, repeated = push.Direction == lastDirection && end.End == lastEnd;
    grade.Forced += forced ? 1 : 0;
    grade.Repeats += repeated ? 1 : 0;
    grade.Chores += traps == 0 || repeated ? 1 : 0;
    lastDirection = push.Direction;
    lastEnd = end.End;
    at = graph.Edges[chosen];
  }

  // Per position a count for each slack: with the distances and trap depths some 30 bytes, less
  // than the exploration's index of keys, gone by now, took.
  int margin = std::clamp(limits.PlanMargin, 0, 4), cap = std::max(limits.MaxPlans, 1);
  std::vector<int> memo(graph.Positions.size() * static_cast<std::size_t>(margin + 1), 0);
  grade.Plans = CountPlans(graph, toWin, 0, margin, margin, cap, memo);

  // The careful player: each run pushes at random among the pushes that look safe (among all when
  // none does) until it wins, is plainly lost, meets a position not explored or has made its pushes.
  TChoices choices(limits.Seed);
  grade.CarefulSamples = std::max(limits.CarefulSamples, 0);
  std::int64_t progress = 0;
  std::vector<std::uint32_t> safe;
  for (int run = 0; run < grade.CarefulSamples; ++run) {
    std::uint32_t p = 0;
    int nearest = toWin[0];
    for (int made = 0; !graph.Won[p] && made < limits.MaxRandomPushes && p < expanded; ++made) {
      safe.clear();
      for (std::size_t e = graph.EdgeStart[p]; e < graph.EdgeStart[p + 1]; ++e)
        if (LooksSafe(trapDepth, graph.Edges[e])) safe.push_back(graph.Edges[e]);
      if (safe.empty())
        for (std::size_t e = graph.EdgeStart[p]; e < graph.EdgeStart[p + 1]; ++e) safe.push_back(graph.Edges[e]);
      if (safe.empty()) break;
      p = safe[choices.Below(safe.size())];
      if (toWin[p] != Never) nearest = std::min(nearest, toWin[p]);
    }
    grade.CarefulWins += graph.Won[p] ? 1 : 0;
    progress += toWin[0] ? 1000 * (toWin[0] - nearest) / toWin[0] : 1000;
  }
  if (grade.CarefulSamples) grade.CarefulProgress = static_cast<int>(progress / grade.CarefulSamples);
}

}  // namespace

int Log2Sixteenths(std::uint64_t x) {
  if (x == 0) x = 1;
  // The fraction bit by bit: square the mantissa, kept in 30-bit fixed point.
  int whole = static_cast<int>(std::bit_width(x)) - 1;
  std::uint64_t m = whole >= 30 ? x >> (whole - 30) : x << (30 - whole);
  int fraction = 0;
  for (int i = 0; i < 4; ++i) {
    m = (m * m) >> 30;
    fraction <<= 1;
    if (m >= (std::uint64_t{2} << 30)) {
      m >>= 1;
      fraction |= 1;
    }
  }
  return whole * 16 + fraction;
}

int DifficultyOf(const TGrade& grade) {
  if (grade.Status != ssSolved) return 0;
  // In sixteenths of a point.
  std::int64_t sum = 16 * (8 * grade.Pushes) + 4 * grade.Steps;
  sum += 4 * Log2Sixteenths(grade.Positions + 1);
  if (grade.Positions) sum += static_cast<std::int64_t>(4 * 100 * grade.Dead / grade.Positions);
  int samples = std::max(grade.Samples, 0), wins = std::clamp(grade.RandomWins, 0, samples);
  sum += 6 * (Log2Sixteenths(static_cast<std::uint64_t>(samples) + 1) -
              Log2Sixteenths(static_cast<std::uint64_t>(wins) + 1));
  if (grade.FirstPushes > 0) sum += 16 * 20 * (grade.FirstPushes - grade.WinnableFirstPushes) / grade.FirstPushes;
  return static_cast<int>(sum / 16);
}

int InsightOf(const TGrade& grade) {
  if (grade.Status != ssSolved) return 0;
  // In sixteenths of a point.
  auto log2 = [](int x) { return Log2Sixteenths(static_cast<std::uint64_t>(std::max(x, 1))); };
  std::int64_t pushes = std::max(grade.Pushes, 0);
  std::int64_t sum = 4 * log2(grade.Pushes + 1);
  if (pushes > 0) {
    sum += 40 * (log2(grade.Pushes + std::max(grade.Traps, 0)) - log2(grade.Pushes));
    sum += 16 * 30 * std::clamp<std::int64_t>(grade.Decisions, 0, pushes) / pushes;
    sum += 16 * 30 * (100 - std::clamp(grade.ChorePercent(), 0, 100)) / 100;
  }
  if (grade.Traps > 0) sum += 16 * 5 * static_cast<std::int64_t>(std::max(grade.TrapDepths, 0)) / grade.Traps;
  sum += 4 * (log2(1001) - log2(std::clamp(grade.Plans, 1, 1000) + 1));
  if (grade.CarefulSamples > 0) {
    int wins = std::clamp(grade.CarefulWins, 0, grade.CarefulSamples);
    sum += 16 * 20 * (grade.CarefulSamples - wins) / grade.CarefulSamples;
    sum += 16 * 10 * (1000 - std::clamp(grade.CarefulProgress, 0, 1000)) / 1000;
  }
  return static_cast<int>(sum / 16);
}

TGrade GradeStage(const TSolverBoard& board, const TGradeLimits& limits) {
  TPosition start = StartOf(board);  // throws for a figure off the board before the rules read its cell
  TRules rules(board);
  TGrade grade;
  grade.Blocks = static_cast<int>(start.Blocks.count());
  grade.Solved = Solve(board, limits.Solver);
  grade.Status = grade.Solved.Status;
  if (grade.Status == ssSolved) grade.Pushes = grade.Solved.Pushes, grade.Steps = grade.Solved.Steps;

  TExploration graph = Explore(rules, start, std::max<std::size_t>(limits.MaxPositions, 1), limits.MaxBytes);
  TParents parents = ParentsOf(graph);
  std::vector<int> toWin = PushesToWin(graph, parents);
  std::vector<char> winnable(toWin.size());
  for (std::size_t i = 0; i < toWin.size(); ++i) winnable[i] = toWin[i] != Never;
  grade.Positions = graph.Positions.size();
  grade.Complete = graph.StoppedBy == slNone;
  grade.Explored = graph.StoppedBy;
  grade.Dead = static_cast<std::size_t>(std::count(winnable.begin(), winnable.end(), 0));
  grade.FirstPushes = static_cast<int>(graph.Firsts.size());
  for (std::uint32_t child : graph.Firsts) grade.WinnableFirstPushes += winnable[child] ? 1 : 0;

  TChoices choices(limits.Seed);
  grade.Samples = std::max(limits.Samples, 0);
  for (int i = 0; i < grade.Samples; ++i)
    grade.RandomWins += RandomRunWins(rules, start, choices, limits.MaxRandomPushes) ? 1 : 0;
  grade.Difficulty = DifficultyOf(grade);
  if (grade.Status == ssSolved)
    MeasureInsight(rules, graph, toWin, TrapDepths(rules, graph, parents, toWin, std::max(limits.TrapHorizon, 1)),
                   limits, grade);
  grade.Insight = InsightOf(grade);
  return grade;
}

std::string GradeJson(int stage, const TGrade& grade) {
  const char* status = grade.Status == ssSolved ? "solved" : grade.Status == ssNoSolution ? "no solution" : "limit";
  char share[32], chance[32];
  std::snprintf(share, sizeof share, "%.4f", grade.DeadShare());
  std::snprintf(chance, sizeof chance, "%.6f", grade.RandomChance());
  return "{\"stage\":" + std::to_string(stage) + ",\"status\":\"" + status + "\"" +
         ",\"pushes\":" + std::to_string(grade.Pushes) + ",\"steps\":" + std::to_string(grade.Steps) +
         ",\"positions\":" + std::to_string(grade.Positions) + ",\"complete\":" + (grade.Complete ? "true" : "false") +
         ",\"dead\":" + std::to_string(grade.Dead) + ",\"dead_share\":" + share +
         ",\"random_wins\":" + std::to_string(grade.RandomWins) +
         ",\"random_samples\":" + std::to_string(grade.Samples) + ",\"random_chance\":" + chance +
         ",\"first_pushes\":" + std::to_string(grade.FirstPushes) +
         ",\"winnable_first_pushes\":" + std::to_string(grade.WinnableFirstPushes) +
         ",\"difficulty\":" + std::to_string(grade.Difficulty) + ",\"blocks\":" + std::to_string(grade.Blocks) +
         ",\"decisions\":" + std::to_string(grade.Decisions) + ",\"traps\":" + std::to_string(grade.Traps) +
         ",\"deepest_trap\":" + std::to_string(grade.DeepestTrap) +
         ",\"trap_depths\":" + std::to_string(grade.TrapDepths) + ",\"forced\":" + std::to_string(grade.Forced) +
         ",\"repeats\":" + std::to_string(grade.Repeats) + ",\"chores\":" + std::to_string(grade.Chores) +
         ",\"plans\":" + std::to_string(grade.Plans) + ",\"careful_wins\":" + std::to_string(grade.CarefulWins) +
         ",\"careful_samples\":" + std::to_string(grade.CarefulSamples) +
         ",\"careful_progress\":" + std::to_string(grade.CarefulProgress) +
         ",\"insight\":" + std::to_string(grade.Insight) + "}";
}

TReachedCells ExploreReachedCells(const TSolverBoard& board, std::size_t maxPositions, std::size_t maxBytes) {
  TPosition start = StartOf(board);
  TRules rules(board);
  TExploration graph = Explore(rules, start, maxPositions, maxBytes);
  TReachedCells reached;
  reached.Complete = graph.StoppedBy == slNone;
  reached.Positions = graph.Positions.size();
  auto mark = [&](int cell) { reached.Cells[static_cast<std::size_t>(cell)] = true; };
  std::size_t expanded = graph.EdgeStart.size() - 1;
  for (std::size_t i = 0; i < graph.Positions.size(); ++i) {
    const TPosition& p = graph.Positions[i];
    TCells reach = rules.Reach(p);
    for (int cell = 0; cell < CellCount; ++cell)
      if (reach[static_cast<std::size_t>(cell)] || p.Blocks[static_cast<std::size_t>(cell)]) mark(cell);
    if (i >= expanded || graph.Won[i]) continue;
    // The cells each push's block slides over, from the one in front of the figure to its last.
    for (const TPush& push : rules.Pushes(p, reach)) {
      int last = rules.Slide(p, push.Figure, push.Direction).Last;
      for (int cell = Neighbour(push.Figure, push.Direction); cell != last && cell != NoCell;) {
        cell = Neighbour(cell, push.Direction);
        if (cell != NoCell) mark(cell);
      }
    }
  }
  return reached;
}
