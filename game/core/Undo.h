// Undo and redo: the board as it stood before each command that changed it, kept for the
// stage in play (and for the edits in the editor), and the keys that take it back.
//
// Backspace or Ctrl+Z takes back the last step, push (with the slide and sinking it led to),
// click walk, restart or edit; Ctrl+Y or Shift+Backspace puts it back. The move log goes back
// and forth with the board, so it always holds what the board went through net of undos.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/CMap.h"

class TGame;
class TPerson;

// One board object as it stood.
struct TObjectState {
  std::int32_t Number = 0;
  std::int32_t Col = 0, Row = 0;
  std::uint8_t Removed = 0, Moving = 0;
  std::int32_t StepCount = 0;
  std::int32_t MoveCol = 0, MoveRow = 0;
  std::int32_t AnimTicks = 0;
  // The figure's only.
  std::uint8_t Facing = 0;
  std::int32_t AnimFrame = 0;
  std::int32_t AnimDir = 1;
  friend bool operator==(const TObjectState&, const TObjectState&) = default;
};

// A move log kept by many states at once: the text of a state's log is the text of the pieces
// before its own and its own. The states along a stage share the log they have in common, so a
// long stage keeps its log about once, not once a state.
struct TLogPiece {
  std::shared_ptr<const TLogPiece> Before;
  std::string Text;
  std::size_t Length = 0;  // of the whole log up to here
};

// The board, its objects, the move log and the step and push counts at one moment.
struct TUndoState {
  TBoard Board{};
  std::int32_t ObjectCount = 1;
  std::vector<TObjectState> Objects;
  std::shared_ptr<const TLogPiece> Log;  // null for an empty log
  std::int32_t Steps = 0;
  std::int32_t Pushes = 0;
  friend bool operator==(const TUndoState& a, const TUndoState& b);
};

// The whole move log of a state.
std::string MoveLogOf(const TUndoState& state);

// The states to go back to (the last one first) and those taken back (to go forward to).
// Emptied whenever a stage is loaded.
struct TUndoHistory {
  std::vector<TUndoState> Done;
  std::vector<TUndoState> Undone;
  // The state before a click walk or push, kept until the playback changes the board.
  std::optional<TUndoState> Pending;
  // The log piece made or restored last and its whole text: a log that goes on from it is kept
  // as a new piece after it.
  std::shared_ptr<const TLogPiece> LastLog;
  std::string LastLogText;

  void Clear() { *this = {}; }
  // The piece that holds `log`, made after the last one when it goes on from it.
  std::shared_ptr<const TLogPiece> KeepLog(const std::string& log);
  // About the bytes the history holds on the heap (it grows by design while a stage lasts).
  std::size_t HeapBytes() const;
};

TUndoState CaptureUndoState(TGame& game);
// Puts the board and its objects back as they stood; the undo and hint counts stay.
void RestoreUndoState(TGame& game, const TUndoState& state);
// Did the board, its objects' number or the step and push counts change between the two?
bool BoardChanged(const TUndoState& before, const TUndoState& after);
// Keeps `before` as the state the next undo returns to; the states taken back are dropped.
void RecordUndo(TGame& game, TUndoState before);

// Finishes every running move and slide at once. False when that cleared the stage.
bool FinishMoves(TGame& game);
// Finishes what moves, then goes back to the last state kept (counting an undo) or forward to
// the last one taken back, with every object at rest: a slide or step the state was kept in the
// middle of ends at once, where it would have ended. False when there was none, or when
// finishing the present moves cleared the stage.
bool UndoMove(TGame& game);
bool RedoMove(TGame& game);

// Keeps the state at its making and records it at its end when the board has changed in
// between: one command, or one frame's edits, is taken back as one.
class TUndoStep {
 public:
  explicit TUndoStep(TGame& game, bool active = true);
  ~TUndoStep();
  TUndoStep(const TUndoStep&) = delete;
  TUndoStep& operator=(const TUndoStep&) = delete;

 private:
  TGame& Game;
  std::optional<TUndoState> Before;
};

// A click walk or push begins: the whole playback it starts is taken back as one.
void BeginClickUndo(TGame& game);
// At the start of a play frame: keeps a click's state once its playback has changed the board,
// then reads Backspace, Ctrl+Z, Ctrl+Y and Shift+Backspace. True when an undo or redo was
// asked for and the frame's objects are not to tick.
bool UndoFrame(TGame& game);
// The menu's restart, kept so that it can be taken back.
void RestartStage(TGame& game);
// The board turned a quarter (as TMap::TurnBoard does), and every state kept with it.
void TurnBoardAndHistory(TGame& game);
