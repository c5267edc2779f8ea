// Undo and redo of steps, pushes, click walks, restarts and edits.
#include "game/core/Undo.h"

#include <unordered_set>
#include <utility>

#include "game/core/Game.h"
#include "game/core/GameHost.h"
#include "game/core/Keys.h"

namespace {
// More ticks than any slide across the board needs at the slowest pace.
constexpr int MaxFinishTicks = 1'000'000;

TObjectState StateOf(const TCharacter& object) {
  TObjectState state;
  state.Number = object.Number;
  state.Col = object.Col;
  state.Row = object.Row;
  state.Removed = object.Removed;
  state.Moving = object.Moving;
  state.StepCount = object.StepCount;
  state.MoveCol = object.MoveCol;
  state.MoveRow = object.MoveRow;
  state.AnimTicks = object.AnimTicks;
  if (const auto* person = dynamic_cast<const TPerson*>(&object)) {
    state.Facing = person->Facing;
    state.AnimFrame = person->AnimFrame;
    state.AnimDir = person->AnimDir;
  }
  return state;
}

void PutBack(TSystem& system, const TObjectState& state) {
  TCharacter* object = system.CreateObject(state.Number, state.Col, state.Row);
  object->Removed = state.Removed;
  object->Moving = state.Moving;
  object->StepCount = state.StepCount;
  object->MoveCol = state.MoveCol;
  object->MoveRow = state.MoveRow;
  object->AnimTicks = state.AnimTicks;
  if (auto* person = dynamic_cast<TPerson*>(object)) {
    person->Facing = state.Facing;
    person->AnimFrame = state.AnimFrame;
    person->AnimDir = state.AnimDir;
  }
}

// Puts a kept state back at rest. A state kept while a block slid (a step taken meanwhile, an
// edit, a click) would start that slide again: it ends at once instead, where it would have.
void PutBackAtRest(TGame& game, const TUndoState& state) {
  RestoreUndoState(game, state);
  FinishMoves(game);
}

// Goes from the present state to `to`, keeping the present one on `back`.
bool Travel(TGame& game, std::vector<TUndoState>& from, std::vector<TUndoState>& back) {
  if (from.empty()) return false;
  if (!FinishMoves(game)) return false;
  back.push_back(CaptureUndoState(game));
  TUndoState to = std::move(from.back());
  from.pop_back();
  PutBackAtRest(game, to);
  return true;
}

// Stops a click walk or push being played back; its own state is then kept or dropped.
void StopClickPlayback(TGame& game) {
  TSystem& system = game.System;
  system.ReplayOn = 0;
  system.Following = 0;
}

// A click's state is kept once its playback has moved something, and dropped when the
// playback ended without doing so.
void SettleClick(TGame& game) {
  TUndoHistory& history = game.Undo;
  if (!history.Pending) return;
  const TStageCounters& now = game.System.Counters;
  if (now.Steps != history.Pending->Steps || now.Pushes != history.Pending->Pushes) {
    TUndoState before = std::move(*history.Pending);
    history.Pending.reset();
    RecordUndo(game, std::move(before));
  } else if (!game.System.ReplayOn) {
    history.Pending.reset();
  }
}

void TurnState(TUndoState& state) {
  TBoard old = state.Board;
  for (int row = 0; row < BoardSize; ++row) {
    for (int col = 0; col < BoardSize; ++col) {
      state.Board.Floor[CellIndex(col, row)] = old.Floor[CellIndex(row, BoardSize - 1 - col)];
      state.Board.Height[CellIndex(col, row)] = old.Height[CellIndex(row, BoardSize - 1 - col)];
    }
  }
  state.Board.Object.fill(0);
  TPerson turner(1);
  for (TObjectState& object : state.Objects) {
    turner.Facing = object.Facing;
    TPoint delta = turner.FacingDelta();
    turner.FaceToward(-delta.Y, delta.X);
    object.Facing = turner.Facing;
    std::int32_t col = object.Col;
    object.Col = BoardSize - 1 - object.Row;
    object.Row = col;
    std::int32_t moveCol = object.MoveCol;
    object.MoveCol = -object.MoveRow;
    object.MoveRow = moveCol;
    state.Board.Object[CellIndex(object.Col, object.Row)] = static_cast<std::uint8_t>(object.Number);
  }
  for (const TObjectState& object : state.Objects)
    if (object.Moving && OnBoard(object.Col + object.MoveCol, object.Row + object.MoveRow))
      state.Board.Object[CellIndex(object.Col + object.MoveCol, object.Row + object.MoveRow)] =
          static_cast<std::uint8_t>(object.Number + ReservedBase);
}
}  // namespace

std::string MoveLogOf(const TUndoState& state) {
  if (!state.Log) return {};
  std::string text(state.Log->Length, '\0');
  for (const TLogPiece* piece = state.Log.get(); piece; piece = piece->Before.get())
    text.replace(piece->Length - piece->Text.size(), piece->Text.size(), piece->Text);
  return text;
}

std::shared_ptr<const TLogPiece> TUndoHistory::KeepLog(const std::string& log) {
  if (log.empty()) return nullptr;
  const bool goesOn = log.size() >= LastLogText.size() && log.compare(0, LastLogText.size(), LastLogText) == 0;
  if (goesOn && log.size() == LastLogText.size()) return LastLog;
  auto piece = std::make_shared<TLogPiece>();
  piece->Before = goesOn ? LastLog : nullptr;
  piece->Text = goesOn ? log.substr(LastLogText.size()) : log;
  piece->Length = log.size();
  LastLog = piece;
  LastLogText = log;
  return LastLog;
}

std::size_t TUndoHistory::HeapBytes() const {
  constexpr std::size_t PerBlock = 16;  // what the allocator adds to a block, about
  auto text = [](const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 + PerBlock : 0; };
  std::size_t bytes = (Done.capacity() + Undone.capacity()) * sizeof(TUndoState) + 2 * PerBlock + text(LastLogText);
  std::unordered_set<const TLogPiece*> counted;
  auto piecesOf = [&](const TLogPiece* piece) {
    for (; piece && counted.insert(piece).second; piece = piece->Before.get())
      bytes += sizeof(TLogPiece) + 2 * sizeof(void*) + PerBlock + text(piece->Text);
  };
  auto stateOf = [&](const TUndoState& state) {
    bytes += state.Objects.capacity() * sizeof(TObjectState) + PerBlock;
    piecesOf(state.Log.get());
  };
  for (const TUndoState& state : Done) stateOf(state);
  for (const TUndoState& state : Undone) stateOf(state);
  if (Pending) stateOf(*Pending);
  piecesOf(LastLog.get());
  return bytes;
}

TUndoState CaptureUndoState(TGame& game) {
  TUndoState state;
  state.Board = game.Map.Board;
  state.ObjectCount = game.ObjectCount;
  for (int n = 1; n <= MaxObjects; ++n)
    if (const TCharacter* object = game.System.Character(n)) state.Objects.push_back(StateOf(*object));
  state.Log = game.Undo.KeepLog(game.System.MoveLog);
  state.Steps = game.System.Counters.Steps;
  state.Pushes = game.System.Counters.Pushes;
  return state;
}

void RestoreUndoState(TGame& game, const TUndoState& state) {
  TSystem& system = game.System;
  game.Map.Board = state.Board;
  system.DestroyAllObjects();
  for (const TObjectState& object : state.Objects) PutBack(system, object);
  game.ObjectCount = state.ObjectCount;
  system.MoveLog = MoveLogOf(state);
  // What is logged next goes on from this log.
  game.Undo.LastLog = state.Log;
  game.Undo.LastLogText = system.MoveLog;
  system.Counters.Steps = state.Steps;
  system.Counters.Pushes = state.Pushes;
}

bool operator==(const TUndoState& a, const TUndoState& b) {
  return !BoardChanged(a, b) && a.Objects == b.Objects && MoveLogOf(a) == MoveLogOf(b);
}

bool BoardChanged(const TUndoState& before, const TUndoState& after) {
  return before.Board.Floor != after.Board.Floor || before.Board.Height != after.Board.Height ||
         before.Board.Object != after.Board.Object || before.ObjectCount != after.ObjectCount ||
         before.Steps != after.Steps || before.Pushes != after.Pushes;
}

void RecordUndo(TGame& game, TUndoState before) {
  game.Undo.Done.push_back(std::move(before));
  game.Undo.Undone.clear();
}

bool FinishMoves(TGame& game) {
  TSystem& system = game.System;
  for (int tick = 0; tick < MaxFinishTicks; ++tick) {
    bool moving = false;
    for (int n = 1; n <= game.ObjectCount; ++n) {
      TCharacter* object = system.Character(n);
      if (!object || !object->Moving) continue;
      moving = true;
      object->Step();
      if (object->Removed) system.DestroyObject(n);
    }
    if (game.Map.Cleared) return false;
    if (!moving) break;
  }
  return true;
}

bool UndoMove(TGame& game) {
  if (!Travel(game, game.Undo.Done, game.Undo.Undone)) return false;
  game.System.Counters.Undos += 1;
  return true;
}

bool RedoMove(TGame& game) { return Travel(game, game.Undo.Undone, game.Undo.Done); }

TUndoStep::TUndoStep(TGame& game, bool active) : Game(game) {
  if (active) Before = CaptureUndoState(game);
}

TUndoStep::~TUndoStep() {
  if (Before && BoardChanged(*Before, CaptureUndoState(Game))) RecordUndo(Game, std::move(*Before));
}

void BeginClickUndo(TGame& game) {
  if (!game.Undo.Pending) game.Undo.Pending = CaptureUndoState(game);
}

bool UndoFrame(TGame& game) {
  SettleClick(game);
  TGameHost& host = *game.Host;
  const bool back = KeyPressed(host.KeyState(vk::Back));
  const bool z = KeyPressed(host.KeyState(vk::Z));
  const bool y = KeyPressed(host.KeyState(vk::Y));
  // Down now, or gone down since the last frame: a quick Ctrl+Z between two frames counts.
  const bool control = KeyHeldOrPressed(host.KeyState(vk::Control));
  const bool shift = KeyHeldOrPressed(host.KeyState(vk::Shift));
  if (!back && !z && !y) return false;
  const bool redo = (back && shift) || (control && y);
  const bool undo = !redo && ((back && !shift) || (control && z));
  if (!undo && !redo) return false;
  TUndoHistory& history = game.Undo;
  if (history.Pending) {  // a click walk or push still at its start: nothing to finish
    if (!undo) return false;
    StopClickPlayback(game);
    PutBackAtRest(game, *history.Pending);
    history.Pending.reset();
    game.System.Counters.Undos += 1;
    return true;
  }
  if ((undo ? history.Done : history.Undone).empty()) return false;
  // A click walk being played back ends here; it is taken back as a whole.
  StopClickPlayback(game);
  if (undo)
    UndoMove(game);
  else
    RedoMove(game);
  return true;
}

void RestartStage(TGame& game) {
  TUndoState before = CaptureUndoState(game);
  TUndoHistory kept = std::move(game.Undo);
  game.Map.NextStage -= 1;
  game.Map.LoadStage();
  game.Undo = std::move(kept);
  game.Undo.Pending.reset();
  TUndoState after = CaptureUndoState(game);
  if (BoardChanged(before, after) || MoveLogOf(before) != MoveLogOf(after)) RecordUndo(game, std::move(before));
}

void TurnBoardAndHistory(TGame& game) {
  game.Map.TurnBoard();
  for (TUndoState& state : game.Undo.Done) TurnState(state);
  for (TUndoState& state : game.Undo.Undone) TurnState(state);
  if (game.Undo.Pending) TurnState(*game.Undo.Pending);
}
