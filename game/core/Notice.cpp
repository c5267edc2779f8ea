// The notice over the board: put up, and taken down after its time or at the next command.
#include "game/core/Notice.h"

#include <utility>

#include "game/core/Errors.h"
#include "game/core/Game.h"
#include "game/core/GameHost.h"

namespace {
// What the player's commands change: every command goes into the move log, an undo counts, and
// a stage loaded (restarted, warped to or cleared) starts the log afresh with another number.
std::string NoticeTrace(const TGame& game) {
  const TSystem& system = game.System;
  return std::to_string(system.MoveLog.size()) + ',' + std::to_string(system.Counters.Undos) + ',' +
         std::to_string(system.ReplayOn) + ',' + std::to_string(game.Map.Level) + ',' +
         std::to_string(game.Map.NextStage);
}
}  // namespace

void PostNotice(TGame& game, std::vector<std::string> lines) {
  game.Notice.Lines = std::move(lines);
  game.Notice.Since = game.Host ? game.Host->Now() : 0;
  game.Notice.ShownAt = NoticeTrace(game);
}

void UpdateNotice(TGame& game) {
  TBoardNotice& notice = game.Notice;
  if (!notice.Shown()) return;
  const bool over = game.Host && game.Host->Now() - notice.Since > NoticeMilliseconds;
  if (over || NoticeTrace(game) != notice.ShownAt) notice = {};
}

std::vector<std::string> UnreadableSolutionNotice(const TLoadError& error) {
  std::string reason = error.Reason;
  if (error.Offset != TLoadError::NoOffset) reason += " (at byte " + std::to_string(error.Offset) + ")";
  return {noticetext::SolutionUnreadable, error.File, reason};
}
