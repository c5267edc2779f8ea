// Leaving the stage editor: a board with edits that were not stored is kept or dropped only when
// the player says which, on every way out of the game window.
#pragma once

#include <cstdint>

class TGame;

// Where a way out of the editor stands.
enum TLeaving : std::uint8_t {
  lvNone,     // nothing asked
  lvAsks,     // the leave question is open
  lvStoring,  // "store and leave" was chosen: the store waits for its check or asks about an unsolvable board
};

// The leave question's items, in this order; Escape and the right button stay too.
enum TLeaveAnswer : std::uint8_t { laStay = 0, laStoreAndLeave = 1, laLeave = 2, laStayItem = 3 };

// Whether the editor's board holds edits that leaving would lose: it differs from its stage in the
// set and from the board as the stage was put on it. Always false in play.
bool HasUnstoredEdits(const TGame& game);
// A way out of the game window (F12, the close box, the menu's end item): true when the window may
// close now (in play, or nothing would be lost). Otherwise the leave question opens, over any menu
// that was open (a store question open or a store waiting for its check is given up), and false; the
// answer closes the window or not. While the question is open, asking again only keeps it open.
bool MayLeaveGame(TGame& game);
// The leave question's answer (the item chosen, 0 for cancel); false when it was not open.
// Storing goes the way of the edit menu's store item, its question about an unsolvable board
// included; the window closes once the board is stored, and a store refused there stays.
bool AnswerLeaveQuestion(TGame& game, int item);
// Once per frame after the editor's check, and after the store question's answer: a store
// chosen for leaving that has ended closes the window when nothing is left to lose; one that was
// refused, or edited over while it waited, leaves the player in the editor.
void UpdateLeaving(TGame& game);
// When no one can answer (the program is ending): the edits that were not stored are stored into
// the set, as "store and leave" would, without the check.
void StoreBeforeLeaving(TGame& game);

// Defined by the board view: opens the leave question's menu (the game state becomes the menu's).
void OpenLeaveQuestion(TGame& game);

// The question's texts, as UTF-8.
namespace leavetext {
constexpr const char* Question = "저장하지 않은 편집이 있어요. 어떻게 할까요?";
constexpr const char* StoreAndLeave = "저장하고 끝내자";
constexpr const char* Leave = "저장하지 않고 끝내자";
constexpr const char* Stay = "계속 편집하자";
}  // namespace leavetext
