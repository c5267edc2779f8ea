// Agreement between the object table and the board.
#include "tests/soak/BoardCheck.h"

#include <cstdlib>
#include <sstream>

#include "game/core/CMap.h"
#include "game/objects/System.h"

namespace {
// The parts written one after the other (a stream rather than string sums, which GCC 12 at -O3
// warns about wrongly).
template <class... TParts>
std::string Text(const TParts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

std::string At(int col, int row) { return Text("(", col, ", ", row, ")"); }

// The live object's own record: its slot, its cell, its move. The check runs after every frame
// of a soak or a fuzz input, so texts are built only for a fault.
std::string CheckObject(const TCharacter& object, int n, const TMap& map) {
  auto name = [n] { return Text("object ", n); };
  if (object.Number != n) return Text(name(), " carries the number ", object.Number);
  if (n > map.Game->ObjectCount) return Text(name(), " is live above ObjectCount ", map.Game->ObjectCount);
  if (!OnBoard(object.Col, object.Row)) return Text(name(), " stands off the board at ", At(object.Col, object.Row));
  int here = map.Board.Object[CellIndex(object.Col, object.Row)];
  if (here != n) return Text(name(), " at ", At(object.Col, object.Row), " but the cell names ", here);
  if (!object.Moving) return {};
  if (std::abs(object.MoveCol) + std::abs(object.MoveRow) != 1)
    return Text(name(), " moves by ", At(object.MoveCol, object.MoveRow));
  int toCol = object.Col + object.MoveCol, toRow = object.Row + object.MoveRow;
  if (!OnBoard(toCol, toRow)) return Text(name(), " moves off the board to ", At(toCol, toRow));
  int there = map.Board.Object[CellIndex(toCol, toRow)];
  if (there != n + ReservedBase) return Text(name(), " moves to ", At(toCol, toRow), " but the cell holds ", there);
  return {};
}

// A board byte naming a live object must be where that object is or goes.
std::string CheckCell(const TSystem& system, int col, int row, int value) {
  if (value == 0) return {};
  auto cell = [col, row] { return Text("cell ", At(col, row)); };
  if (value > MaxObjects && (value <= ReservedBase || value > ReservedBase + MaxObjects))
    return Text(cell(), " holds ", value);
  bool reserved = value > ReservedBase;
  int n = reserved ? value - ReservedBase : value;
  const TCharacter* object = system.Character(n);
  if (!object) {
    // A number left behind by an object that is gone (a block taken by a toilet) names nothing:
    // as long as no live object has that number, the board reads it as empty.
    return system.Objects[static_cast<std::size_t>(n)] ? Text(cell(), " names a non-movable object ", n)
                                                       : std::string();
  }
  if (!reserved) {
    if (object->Col != col || object->Row != row)
      return Text(cell(), " names object ", n, " standing at ", At(object->Col, object->Row));
    return {};
  }
  if (!object->Moving || object->Col + object->MoveCol != col || object->Row + object->MoveRow != row)
    return Text(cell(), " is reserved for object ", n, " which does not move there");
  return {};
}
}  // namespace

std::string CheckBoard(const TSystem& system, const TMap& map) {
  const std::int32_t count = system.Game->ObjectCount;
  if (count < 1 || count > MaxObjects) return Text("ObjectCount is ", count);
  if (system.PlayerNumber < 1 || system.PlayerNumber > MaxObjects) return Text("PlayerNumber is ", system.PlayerNumber);
  const TPerson* figure = system.Player();
  if (!figure) return "there is no figure";
  if (figure->Facing > 3 || figure->AnimFrame < 0 || figure->AnimFrame > 2)
    return Text("the figure's picture index ", figure->FrameIndex(), " is outside its table");
  for (int n = 1; n <= MaxObjects; ++n) {
    const TCharacter* object = system.Character(n);
    if (!object) continue;
    if (std::string fault = CheckObject(*object, n, map); !fault.empty()) return fault;
  }
  for (int row = 0; row < BoardSize; ++row)
    for (int col = 0; col < BoardSize; ++col)
      if (std::string fault = CheckCell(system, col, row, map.Board.Object[CellIndex(col, row)]); !fault.empty())
        return fault;
  return {};
}
