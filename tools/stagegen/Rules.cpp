// The push search with rules held back, and the rules a stage needs.
#include "Rules.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <queue>
#include <unordered_map>

#include "game/core/Audit.h"

namespace stagegen {

namespace {

// Searches for a win with the fewest pushes, then the fewest steps, while some rules are held
// back, and compares such searches to tell which rules a stage needs. TSearch takes positions from
// a queue in order of cost; Expand walks the figure to the cells it can reach, TryPush slides a
// neighbouring block, and Push queues the outcome unless it was reached as cheaply before.
// NeededRules runs this once in full and once per asked rule. The names below are indexed by
// TRule, so they must keep the enum's order and gain an entry with each new rule.
constexpr const char* RuleNameTable[RuleCount] = {
    "toilet-walk", "pile-goal",   "wall-stop",     "fill-floor",   "block-stop", "sea-loss",
    "marked-no-figure", "marked-slide", "toilet-takes", "filled-slide", "edge-stop",
};

// TSearch has a member of the same name that hides this function, hence the calls as
// stagegen::Held there.
bool Held(TRuleSet rules, TRule rule) { return (rules & RuleBit(rule)) != 0; }

}  // namespace

namespace {

// A position: the figure's cell, the blocks' cells (sorted) and the floor as it is now.
struct TPosition {
  int Figure = 0;
  // Kept sorted: HasBlock uses a binary search, and the same blocks in another order must give the
  // same key.
  std::vector<int> Blocks;
  TLayerBytes Floor{};
};

// Equal keys mean equal positions. A cell takes two bytes, low byte first, and the filled water
// one bit per cell: cell 10 is bit 2 of byte 1.
std::string KeyOf(const TPosition& p) {
  std::string key;
  key.reserve(2 + 2 * p.Blocks.size() + CellCount / 8 + 1);
  key += static_cast<char>(p.Figure & 0xFF), key += static_cast<char>(p.Figure >> 8);
  for (int b : p.Blocks) key += static_cast<char>(b & 0xFF), key += static_cast<char>(b >> 8);
  key += '|';
  std::uint8_t bits = 0;
  for (int i = 0; i < CellCount; ++i) {
    // Only water that was filled changes; every other kind stays.
    if (p.Floor[static_cast<std::size_t>(i)] == fkFilledWater) bits |= static_cast<std::uint8_t>(1u << (i % 8));
    if (i % 8 == 7 || i == CellCount - 1) key += static_cast<char>(bits), bits = 0;
  }
  return key;
}

class TSearch {
 public:
  TSearch(const TSolverBoard& board, TRuleSet held) : Board(board), Held(held), Sea(SeaOf(board)) {}

  TRuleSolve Run(std::size_t maxPositions) {
    TPosition start{Board.Figure, Board.Blocks, Board.Floor};
    std::sort(start.Blocks.begin(), start.Blocks.end());
    Push(0, std::move(start), false);
    std::size_t expanded = 0;
    while (!Queue.empty()) {
      TEntry entry = Queue.top();
      Queue.pop();
      // Entries leave the queue in rising cost, so the first win taken out is the best one, which
      // a win just queued need not be. A cost of 3000042 splits into 3 pushes and 42 steps.
      if (entry.Won) return {true, true, static_cast<int>(entry.Cost / StepScale), static_cast<int>(entry.Cost % StepScale)};
      auto found = Best.find(KeyOf(Positions[entry.Index]));
      // A cheaper way to this position was queued after this entry, so the entry is stale.
      if (found != Best.end() && found->second < entry.Cost) continue;
      if (++expanded > maxPositions) return {false, false, 0, 0};
      Expand(entry);
    }
    // The queue ran dry: the default result says unsolved but complete, so no win exists under the
    // held-back rules.
    return {};
  }

 private:
  // One push outweighs the steps as long as a solution takes fewer than 1,000,000 of them.
  static constexpr std::int64_t StepScale = 1'000'000;
  struct TEntry {
    std::int64_t Cost;
    std::size_t Index;
    bool Won;
    bool operator<(const TEntry& other) const { return Cost > other.Cost; }  // smallest first
  };

  bool HasBlock(const TPosition& p, int cell) const {
    return std::binary_search(p.Blocks.begin(), p.Blocks.end(), cell);
  }

  bool FigureMay(const TPosition& p, int from, int to) const {
    auto t = static_cast<std::size_t>(to);
    if (Board.Height[t] > Board.Height[static_cast<std::size_t>(from)] || HasBlock(p, to)) return false;
    int kind = p.Floor[t];
    if (kind == fkWater || kind == fkPile) return false;
    if (kind == fkMarked) return stagegen::Held(Held, ruMarkedNoFigure);
    if (kind == fkFilledWater) return !stagegen::Held(Held, ruFillFloor);
    return true;
  }

  // Whether a sliding block may go on into `to`: it may, it is stopped, or the push is not made
  // at all (the slide would use a held-back rule).
  enum TWay { wyEnters, wyStopped, wyForbidden };
  TWay BlockWay(const TPosition& p, int from, int to) const {
    auto t = static_cast<std::size_t>(to);
    if (Board.Height[t] > Board.Height[static_cast<std::size_t>(from)] || HasBlock(p, to)) return wyStopped;
    TRule rule = RuleCount;
    switch (p.Floor[t]) {
      // Inner water is tied to no rule here: a block still sinks in it when fill-floor is held
      // back, and only FigureMay then refuses the filled cell.
      case fkWater: rule = Sea[t] ? ruSeaLoss : RuleCount; break;
      case fkMarked: rule = ruMarkedSlide; break;
      case fkToilet: rule = ruToiletTakes; break;
      case fkFilledWater: rule = ruFilledSlide; break;
      default: break;
    }
    return rule != RuleCount && stagegen::Held(Held, rule) ? wyForbidden : wyEnters;
  }

  void Push(std::int64_t cost, TPosition position, bool won) {
    std::string key = KeyOf(position);
    // A walk onto the toilet queues the position it started from, whose key is already in Best at
    // a lower cost; checked like the others, that win would be dropped.
    if (!won) {
      auto [it, fresh] = Best.try_emplace(key, cost);
      if (!fresh && it->second <= cost) return;
      it->second = cost;
    }
    Positions.push_back(std::move(position));
    Queue.push({cost, Positions.size() - 1, won});
  }

  void Expand(const TEntry& entry) {
    // A copy, since Push appends to Positions and may move its elements.
    const TPosition p = Positions[entry.Index];
    std::array<int, CellCount> dist;
    dist.fill(-1);
    std::vector<int> todo{p.Figure};
    dist[static_cast<std::size_t>(p.Figure)] = 0;
    bool toiletWins = !stagegen::Held(Held, ruToiletWalk);
    for (std::size_t k = 0; k < todo.size(); ++k) {
      int cell = todo[k];
      for (const auto& d : DirectionDelta) {
        int c = cell % BoardSize + d[0], r = cell / BoardSize + d[1];
        if (!OnBoard(c, r)) continue;
        int next = CellIndex(c, r);
        if (!FigureMay(p, cell, next)) continue;
        int steps = dist[static_cast<std::size_t>(cell)] + 1;
        if (toiletWins && p.Floor[static_cast<std::size_t>(next)] == fkToilet) {
          Push(entry.Cost + steps, p, true);  // the walk ends on the toilet
          continue;
        }
        if (dist[static_cast<std::size_t>(next)] >= 0) continue;
        dist[static_cast<std::size_t>(next)] = steps;
        todo.push_back(next);
      }
    }
    // The walk is complete by now, so each distance is the shortest one and a push starts with the
    // fewest steps.
    for (int cell : todo)
      for (const auto& d : DirectionDelta) {
        int c = cell % BoardSize + d[0], r = cell / BoardSize + d[1];
        if (!OnBoard(c, r) || !HasBlock(p, CellIndex(c, r))) continue;
        TryPush(entry.Cost + dist[static_cast<std::size_t>(cell)], p, cell, CellIndex(c, r), d[0], d[1]);
      }
  }

  void TryPush(std::int64_t cost, const TPosition& p, int figure, int block, int dc, int dr) {
    TPosition next = p;
    next.Figure = figure;
    next.Blocks.erase(std::find(next.Blocks.begin(), next.Blocks.end(), block));
    int at = block;
    bool moved = false;
    for (;;) {
      int c = at % BoardSize + dc, r = at / BoardSize + dr;
      TRule stop = ruEdgeStop;
      if (OnBoard(c, r)) {
        int to = CellIndex(c, r);
        TWay way = BlockWay(p, at, to);
        if (way == wyForbidden) return;
        if (way == wyEnters) {
          at = to, moved = true;
          auto t = static_cast<std::size_t>(to);
          int kind = next.Floor[t];
          if (kind == fkWater) {
            next.Floor[t] = fkFilledWater;
            Push(cost + StepScale, std::move(next), false);
            return;
          }
          if (kind == fkToilet) {
            Push(cost + StepScale, std::move(next), false);
            return;
          }
          if (kind == fkPile) {
            // With pile-goal held back the block comes to rest on the pile, and no stop rule is
            // tested.
            if (!stagegen::Held(Held, ruPileGoal)) return Push(cost + StepScale, std::move(next), true);
            break;
          }
          continue;
        }
        // BlockWay reports a block and higher floor alike, so the cause is looked up again; a
        // block standing on higher floor counts as a block-stop.
        stop = HasBlock(p, to) ? ruBlockStop : ruWallStop;
      }
      // A block that cannot leave its cell makes no push, so nothing is queued.
      if (!moved) return;
      if (stagegen::Held(Held, stop)) return;
      break;
    }
    next.Blocks.insert(std::lower_bound(next.Blocks.begin(), next.Blocks.end(), at), at);
    Push(cost + StepScale, std::move(next), false);
  }

  const TSolverBoard& Board;
  TRuleSet Held;
  std::array<bool, CellCount> Sea;
  std::vector<TPosition> Positions;
  std::unordered_map<std::string, std::int64_t> Best;
  std::priority_queue<TEntry> Queue;
};

}  // namespace

const char* RuleName(TRule rule) { return rule < RuleCount ? RuleNameTable[rule] : "?"; }

std::string RuleNames(TRuleSet rules) {
  std::string names;
  for (int r = 0; r < RuleCount; ++r)
    if (rules & RuleBit(static_cast<TRule>(r))) {
      if (!names.empty()) names += '+';
      names += RuleNameTable[r];
    }
  return names.empty() ? "-" : names;
}

TRuleSolve SolveWithout(const TOldStage& stage, TRuleSet heldBack, std::size_t maxPositions) {
  TSolverBoard board = SolverBoardOf(stage);
  return TSearch(board, heldBack).Run(maxPositions);
}

TRuleSet NeededRules(const TOldStage& stage, TRuleSet asked, std::size_t maxPositions) {
  TRuleSolve full = SolveWithout(stage, 0, maxPositions);
  TRuleSet needed = 0;
  if (!full.Solved) return needed;
  for (int r = 0; r < RuleCount; ++r) {
    TRuleSet bit = RuleBit(static_cast<TRule>(r));
    if (!(asked & bit)) continue;
    TRuleSolve held = SolveWithout(stage, bit, maxPositions);
    // A search cut off at its limit proves nothing either way, so the rule is left out.
    if (!held.Complete) continue;
    // Any difference counts, not only a longer solution: lifting marked-no-figure opens cells to
    // the figure and can make the solution shorter.
    if (!held.Solved || held.Pushes != full.Pushes || held.Steps != full.Steps) needed |= bit;
  }
  return needed;
}

}  // namespace stagegen
