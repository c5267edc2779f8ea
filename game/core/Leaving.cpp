// Leaving the stage editor: the question before edits that were not stored are lost.
#include "game/core/Leaving.h"

#include "game/core/Game.h"
#include "game/core/GameHost.h"
#include "game/core/Hint.h"

namespace {
bool SameBoard(const TBoard& board, const TLayerBytes& floor, const TLayerBytes& height, const TLayerBytes& object) {
  return board.Floor == floor && board.Height == height && board.Object == object;
}

void Close(TGame& game) {
  game.Leaving = lvNone;
  game.System.GameState = gsPlay;
  game.Host->CloseGameWindow();
}

// A store on its way (waiting for the search beside the frames, or asking about an unsolvable
// board) is given up: the leave question takes its place.
void GiveUpStore(TGame& game) {
  THintState& hint = game.Hint;
  if (hint.Check == ecStoreAsks) hint.Check = ecShown;
  if (hint.Check != ecStoreWaits) return;
  if (hint.Analyser) hint.Analyser->Forget();
  hint.Asked = false;
  hint.Answer.reset();
  hint.Check = ecNone;
}
}  // namespace

bool HasUnstoredEdits(const TGame& game) {
  if (!game.Options.EditMode) return false;
  const TMap& map = game.Map;
  const int stage = map.NextStage - 1;
  if (stage < 1 || stage > StageCount) return false;
  const TStageRecord& stored = map.Stages[static_cast<std::size_t>(stage)];
  if (SameBoard(map.Board, stored.Floor, stored.Height, stored.Object)) return false;
  const TBoard& loaded = map.LoadedBoard;
  return !SameBoard(map.Board, loaded.Floor, loaded.Height, loaded.Object);
}

bool MayLeaveGame(TGame& game) {
  if (game.Leaving == lvAsks) return false;
  game.Leaving = lvNone;
  if (!HasUnstoredEdits(game)) return true;
  GiveUpStore(game);
  game.System.CloseMenu();
  game.Leaving = lvAsks;
  OpenLeaveQuestion(game);
  return false;
}

bool AnswerLeaveQuestion(TGame& game, int item) {
  if (game.Leaving != lvAsks) return false;
  game.Leaving = lvNone;
  switch (item) {
    case laStoreAndLeave:
      game.Leaving = lvStoring;
      if (StoreStageChecked(game)) StoreEditedStage(game);
      UpdateLeaving(game);
      break;
    case laLeave: Close(game); break;
    default: break;  // stay in the editor
  }
  return true;
}

void UpdateLeaving(TGame& game) {
  if (game.Leaving != lvStoring) return;
  const TEditCheck check = game.Hint.Check;
  if (check == ecStoreWaits || check == ecStoreAsks) return;  // still on its way
  game.Leaving = lvNone;
  if (!HasUnstoredEdits(game)) Close(game);
}

void StoreBeforeLeaving(TGame& game) {
  game.Leaving = lvNone;
  if (HasUnstoredEdits(game)) StoreEditedStage(game);
}
