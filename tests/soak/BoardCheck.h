// Agreement between the object table and the board, checked after every frame by the soak and fuzz runs.
#pragma once

#include <string>

class TMap;
class TSystem;

// "" when the running game's objects and board agree, else what is wrong:
// - the figure exists, ObjectCount is 1..50 and every live object's number is its slot and at most ObjectCount;
// - every live object stands on the board and its cell names it; a moving one has its destination
//   reserved (number + 100) on the board, one cell away;
// - every board byte is 0, 1..50 or 101..150, and a byte naming a live object (or its reservation)
//   is that object's cell (or its running move's destination);
// - the figure's picture index is inside its table.
std::string CheckBoard(const TSystem& system, const TMap& map);
