// The four directions of the board and their other spellings: the command digit, the turn
// command, the (column, row) delta, the figure's facing and the way code of the path search.
#pragma once

#include <cstdint>
#include <optional>

#include "game/core/Geometry.h"

// In the order of the command table "8", "2", "4", "6".
enum TDirection : std::uint8_t { dirColumnUp = 0, dirColumnDown = 1, dirRowDown = 2, dirRowUp = 3 };
constexpr int DirectionCount = 4;

struct TDirectionInfo {
  char Digit;           // the command character: a step, or only a turn where the rules allow none
  char Turn;            // the command that only turns the figure (k j h l, the arrows' Up Down Left Right)
  TPoint Delta;         // (column, row) step
  std::uint8_t Facing;  // TPerson::Facing when facing that way
  std::uint8_t Way;     // TSearchPath way code
};

constexpr TDirectionInfo Directions[DirectionCount] = {
    {'8', 'k', {1, 0}, 3, 3},
    {'2', 'j', {-1, 0}, 0, 2},
    {'4', 'h', {0, -1}, 2, 1},
    {'6', 'l', {0, 1}, 1, 4},
};

constexpr char DigitOf(TDirection d) { return Directions[d].Digit; }
constexpr char TurnOf(TDirection d) { return Directions[d].Turn; }
constexpr TPoint DeltaOf(TDirection d) { return Directions[d].Delta; }
constexpr std::uint8_t FacingOf(TDirection d) { return Directions[d].Facing; }
constexpr std::uint8_t WayOf(TDirection d) { return Directions[d].Way; }

// The way back: "8" and "2", "4" and "6".
constexpr TDirection Opposite(TDirection d) { return static_cast<TDirection>(d ^ 1); }

// The direction of a move digit; nothing for any other character.
constexpr std::optional<TDirection> DirectionOfDigit(char c) {
  for (int d = 0; d < DirectionCount; ++d)
    if (Directions[d].Digit == c) return static_cast<TDirection>(d);
  return std::nullopt;
}
// The direction of a turn command; nothing for any other character.
constexpr std::optional<TDirection> DirectionOfTurn(char c) {
  for (int d = 0; d < DirectionCount; ++d)
    if (Directions[d].Turn == c) return static_cast<TDirection>(d);
  return std::nullopt;
}
// The direction of a one-cell delta; nothing for any other delta.
constexpr std::optional<TDirection> DirectionOfDelta(TPoint delta) {
  for (int d = 0; d < DirectionCount; ++d)
    if (Directions[d].Delta == delta) return static_cast<TDirection>(d);
  return std::nullopt;
}
// The direction of a facing; a facing above 3 counts as 3 (column + 1).
constexpr TDirection DirectionOfFacing(std::uint8_t facing) {
  for (int d = 0; d < DirectionCount; ++d)
    if (Directions[d].Facing == facing) return static_cast<TDirection>(d);
  return dirColumnUp;
}
// The direction of a way code 1..4; any other code counts as 4 (row + 1).
constexpr TDirection DirectionOfWay(std::uint8_t way) {
  for (int d = 0; d < DirectionCount; ++d)
    if (Directions[d].Way == way) return static_cast<TDirection>(d);
  return dirRowUp;
}
