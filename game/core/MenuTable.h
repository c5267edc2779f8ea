// The in-game menu's items: for the play menu and the editor menu, each item's text and the
// command the game driver runs when it is chosen.
#pragma once

#include <array>
#include <cstdint>

enum TMenuCommand : std::uint8_t {
  mcRestartStage,   // the stage in play again from its start
  mcNextStage,      // on to the next stage of the set
  mcPreviousStage,  // back to the stage before
  mcTurnBoard,      // the board a quarter turn
  mcShowSolution,   // the stage from its start, played by its stored solution
  mcStoreStage,     // the board as it stands into the set
  mcEndGame,        // close the game
};

struct TMenuEntry {
  const char* Text;  // UTF-8; shown in Wansung
  TMenuCommand Command;
};

constexpr int MenuEntryCount = 5;
using TMenuTable = std::array<TMenuEntry, MenuEntryCount>;

constexpr TMenuTable PlayMenu = {{
    {"이번 판 처음부터 다시", mcRestartStage},
    {"다음 판으로 워~~프 !", mcNextStage},
    {"시점을 한번 바꿔보자", mcTurnBoard},
    {"흐흘.. 해답이나 볼까나", mcShowSolution},
    {"지겹다.. 이젠 그만하자", mcEndGame},
}};

constexpr TMenuTable EditMenu = {{
    {"이번 판 처음 위치대로", mcRestartStage},
    {"이전 판으로 워~~프 !", mcPreviousStage},
    {"다음 판으로 워~~프 !", mcNextStage},
    {"< 이번 판 저장 하자 >", mcStoreStage},
    {"흘흘.. 편집을 끝내자.", mcEndGame},
}};

// The menu of the play or of the editor.
constexpr const TMenuTable& MenuTable(bool editMode) { return editMode ? EditMenu : PlayMenu; }
