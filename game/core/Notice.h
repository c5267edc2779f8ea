// A notice over the board: what the player is told about a file the game could not use, while
// the stage plays on. The state is kept here; the board view draws it (HintView).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TGame;
class TLoadError;

// How long a notice stays up unless the player gives a command first.
constexpr std::uint32_t NoticeMilliseconds = 5000;

struct TBoardNotice {
  std::vector<std::string> Lines;  // UTF-8, top to bottom; none: no notice
  std::uint32_t Since = 0;         // the host's clock when it went up
  std::string ShownAt;             // the player's commands then (NoticeTrace); a change takes it down

  bool Shown() const { return !Lines.empty(); }
};

// Puts a notice up from now, replacing any that is up.
void PostNotice(TGame& game, std::vector<std::string> lines);
// Once per play frame, before the frame is drawn: takes the notice down once its time is over or
// the player has given a command (a key, a click, an undo) or another stage is in play.
void UpdateNotice(TGame& game);
// The notice of a solution file that could not be read: what failed, the file, the reason.
std::vector<std::string> UnreadableSolutionNotice(const TLoadError& error);

namespace noticetext {
constexpr const char* SolutionUnreadable = "해답 파일을 읽을 수 없어서 해답을 보여 주지 못했어요";
}  // namespace noticetext
