// Breadth-first search from the target back to the start; the queue order
// (neighbours up, left, right, down; first in, first out) decides among
// equally short ways.
#include "game/core/SrchPath.h"

#include <algorithm>

#include "game/core/CMap.h"
#include "game/core/Direction.h"

namespace {
constexpr std::uint8_t OriginMark = 5;
// Neighbours in visiting order: row - 1, column - 1, column + 1, row + 1.
constexpr TDirection VisitOrder[] = {dirRowDown, dirColumnDown, dirColumnUp, dirRowUp};

TPoint Follow(TPoint p, std::uint8_t way) {
  TPoint delta = DeltaOf(DirectionOfWay(way));
  return {p.X + delta.X, p.Y + delta.Y};
}

char Digit(std::uint8_t way) { return DigitOf(DirectionOfWay(way)); }
}  // namespace

TSearchPath::TSearchPath(std::uint16_t width, std::uint16_t height, const std::uint8_t* cells)
    : GridWidth(std::min<std::uint16_t>(width, MaxSize)), GridHeight(std::min<std::uint16_t>(height, MaxSize)) {
  for (int y = 0; y < GridHeight; ++y)
    for (int x = 0; x < GridWidth; ++x) Blocked[x][y] = cells[y * width + x];
}

bool TSearchPath::Passable(int x, int y) const {
  return x >= 0 && x < GridWidth && y >= 0 && y < GridHeight && Blocked[x][y] != 1 && Marks[x][y] == 0;
}

std::optional<std::vector<std::uint8_t>> TSearchPath::SearchPath(TPoint start, TPoint target) {
  Queue.clear();
  for (int x = 0; x < GridWidth; ++x)
    for (int y = 0; y < GridHeight; ++y) Marks[x][y] = 0;
  if (target.X < 0 || target.X >= GridWidth || target.Y < 0 || target.Y >= GridHeight) return std::nullopt;

  Queue.push_back(target.X);
  Queue.push_back(target.Y);
  Marks[target.X][target.Y] = OriginMark;
  while (!Queue.empty()) {
    int x = Queue.front();
    Queue.pop_front();
    int y = Queue.front();
    Queue.pop_front();
    if (x == start.X && y == start.Y) {
      std::vector<std::uint8_t> way;
      TPoint p = start;
      while (Marks[p.X][p.Y] != OriginMark) {
        way.push_back(Marks[p.X][p.Y]);
        p = Follow(p, Marks[p.X][p.Y]);
      }
      Queue.clear();
      return way;
    }
    for (TDirection d : VisitOrder) {
      const TPoint n = DeltaOf(d);
      if (!Passable(x + n.X, y + n.Y)) continue;
      if (StepAllowed && !StepAllowed({x + n.X, y + n.Y}, {x, y})) continue;
      Marks[x + n.X][y + n.Y] = WayOf(Opposite(d));  // the way back to the cell visited from
      Queue.push_back(x + n.X);
      Queue.push_back(y + n.Y);
    }
  }
  return std::nullopt;
}

std::string TSearchPath::PathString(TPoint start, TPoint target) {
  std::string digits;
  if (auto way = SearchPath(start, target))
    for (std::uint8_t code : *way) digits += Digit(code);
  return digits;
}

// Every step of the walk is judged from the cell it leaves: the figure steps to the same height
// or down, never up, so a walk down into a trench never has to climb out of it. The grid keeps
// out the cells the figure can never stand on from where it is (an object, water, marked floor,
// a pile, or higher than its cell). A target the figure cannot enter by any walk (a block, water,
// a wall) is reached as far as its neighbour: the last step then turns the figure toward it.
std::string TMap::FindWalkPath(int fromCol, int fromRow, int toCol, int toRow) const {
  std::uint8_t grid[CellCount] = {};
  for (int row = 0; row < BoardSize; ++row)
    for (int col = 0; col < BoardSize; ++col)
      grid[CellIndex(col, row)] = FigureCanEnter(fromCol, fromRow, col, row) ? 0 : 1;
  if (OnBoard(fromCol, fromRow)) grid[CellIndex(fromCol, fromRow)] = 0;
  TSearchPath search(BoardSize, BoardSize, grid);
  const TPoint target{toCol, toRow};
  auto level = [this](TPoint from, TPoint to) {
    return GetCell(HeightLayer, to.X, to.Y) <= GetCell(HeightLayer, from.X, from.Y);
  };
  search.StepAllowed = [&](TPoint from, TPoint to) {
    return to == target ? FigureCanEnter(from.X, from.Y, to.X, to.Y) : level(from, to);
  };
  std::string walk = search.PathString({fromCol, fromRow}, target);
  if (!walk.empty() || (fromCol == toCol && fromRow == toRow)) return walk;
  search.StepAllowed = [&](TPoint from, TPoint to) { return to == target || level(from, to); };
  return search.PathString({fromCol, fromRow}, target);
}

// The last digit is judged on the board as it is now: a block there, water and marked floor
// only turn the figure, so those digits stay; a wall or a pile would send her aside.
std::string TMap::ClickWalk(int fromCol, int fromRow, int toCol, int toRow) const {
  std::string walk = FindWalkPath(fromCol, fromRow, toCol, toRow);
  if (walk.empty()) return walk;
  TPoint last{fromCol, fromRow};
  for (std::size_t i = 0; i + 1 < walk.size(); ++i) last = Follow(last, WayOf(*DirectionOfDigit(walk[i])));
  const TDirection toward = *DirectionOfDigit(walk.back());
  if (FigureCanEnter(last.X, last.Y, toCol, toRow) || GetCell(ObjectLayer, toCol, toRow) != 0 ||
      FloorRules(GetCell(FloorLayer, toCol, toRow)).FigureTurnsOnly)
    return walk;
  walk.back() = TurnOf(toward);
  return walk;
}
