// The hint and the lost-stage warning: the resting position is analysed by the solver beside
// the frames, and the answer says which push comes next on a fewest-pushes way, or that the
// stage can no longer be won. The stage editor asks the same analysis of the board it edits.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Solver.h"

class TGame;

// The position the rules are in: floor kinds (with filled water), heights, the figure's cell and
// the cells of the live blocks in ascending order. A moving object counts on the cell it left.
TSolverBoard BoardOfGame(const TGame& game);

// The cells the figure can walk to from its cell on the board (its own included), as a mask.
std::vector<bool> FigureReach(const TSolverBoard& board);
// Whether two positions have the same answer: the same floor, heights and blocks, and figures
// that can walk to each other's cell.
bool SamePosition(const TSolverBoard& a, const TSolverBoard& b);

// The solver's answer for one position.
struct TAnalysis {
  TSolveStatus Status = ssLimitReached;
  int Pushes = 0;  // pushes still needed (solved)
  int Steps = 0;
  std::size_t Positions = 0;
  TSolveLimit StoppedBy = slNone;  // at a limit: which (see TSolveResult)
  std::size_t Kept = 0;
  std::size_t BytesPerKept = 0;
  double Milliseconds = 0;
  bool HasPush = false;         // solved with at least one push: the first one below
  TPlanPush First;              // where the figure pushes from, and the direction
  TPushOutcome Slide;           // what that push does: the block's cell and where its slide ends
  std::vector<TPlanPush> Plan;  // every push of the plan found (solved)
  int Toilet = -1;              // the toilet the plan ends on, or -1
};

// Analyses the position on the board (the solver with the limits, in the calling thread).
TAnalysis AnalysePosition(const TSolverBoard& board, const TSolverLimits& limits);

// Runs analyses on a worker thread of its own, one at a time: asking again cancels the search
// that runs (through the solver's cancel flag) and the answer of an older question is dropped.
// Ending the analyser stops its search and waits for the worker.
class TAnalyser {
 public:
  TAnalyser();
  ~TAnalyser();
  TAnalyser(const TAnalyser&) = delete;
  TAnalyser& operator=(const TAnalyser&) = delete;

  // Asks about a position; the worker starts at the first question.
  void Ask(const TSolverBoard& board, const TSolverLimits& limits);
  // Forgets the question: a running search is cancelled and its answer dropped.
  void Forget();
  // The answer to the last question once it is there (and only once).
  std::optional<TAnalysis> Take();
  // Waits until the last question is answered (or there is none); false when the time ran out.
  bool Wait(std::chrono::milliseconds timeout);
  // The positions the search of the last question has expanded so far.
  std::size_t Progress() const;

 private:
  struct TShared;
  std::shared_ptr<TShared> Shared;
};

// The searches' budget, run beside the frames: a few seconds and a few hundred megabytes at
// most, which settle a 9 x 9 room of 7 blocks before 4 columns of water (some 2 million
// positions, 150 MB); beyond it a position counts as not analysed (neither a hint nor a warning).
TSolverLimits HintLimits();

// What the editor's check shows and whether the board is being stored.
enum TEditCheck : std::uint8_t {
  ecNone,        // nothing asked
  ecRunning,     // F5 pressed, the answer not yet there
  ecShown,       // the answer is on the screen
  ecStoreWaits,  // storing asked; the store waits for the answer
  ecStoreAsks,   // the board has no solution: the yes/no menu is open
  ecStored,      // the board was stored: the screen says so until it is edited
};

// Whether the stage could be won from its start.
enum TStartState : std::uint8_t { ssUnknown, ssWinnable, ssNever };

// The hint state of one game, kept with the game. A copy of a game gets a fresh one (its own
// analysis of its own board); assigning a game forgets the analysis.
class THintState {
 public:
  THintState() = default;
  THintState(const THintState&) {}
  THintState& operator=(const THintState& other);

  // --- The analysis of the resting position.
  std::unique_ptr<TAnalyser> Analyser;  // made at the first question
  bool Asked = false;
  TSolverBoard Analysed;            // the position asked about last
  std::optional<TAnalysis> Answer;  // its answer, once it came
  std::size_t Searched = 0;         // the positions its search had expanded at the last frame
  // The stage's start: a stage that could never be won (a board without a goal) gets no
  // warning that it can no longer be won.
  std::int64_t StageKey = -1;  // the level and stage the fields below are about
  bool HaveStart = false;      // the start position was seen
  TSolverBoard StartBoard;
  TStartState StartState = ssUnknown;
  bool CheckingStart = false;  // the analyser is asked about the start position

  // --- What the screen shows.
  bool Wanted = false;        // H pressed; the hint shows when the answer comes
  bool Shown = false;         // the marks are on the board
  bool NoHint = false;        // H found no answer within the budget
  int MarkBlock = 0;          // the block to push (object number)
  std::vector<int> MarkPath;  // the cells its slide crosses, the last where it ends
  std::string ShownAt;        // the commands' trace when the hint showed; a change hides it

  // --- The editor's check.
  TEditCheck Check = ecNone;
  TSolverBoard Checked;  // the board the shown check is about
};

// Once per frame in play and in the editor, after the objects moved: asks about a new resting
// position, takes the answer when it came, shows a wanted hint and hides an old one.
void UpdateHint(TGame& game);
// The H key: shows the next push (at once, or when the analysis ends).
void AskHint(TGame& game);
// Whether the position in play is known to be lost (the warning is on the screen).
bool PositionLost(const TGame& game);
// Waits until the analysis of the present position has ended, then takes its answer as the
// next frame would. For tests and tools; false when the time ran out.
bool WaitForAnalysis(TGame& game, std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The editor's F5: analyses the board being edited; the answer shows on the screen.
void CheckEditedBoard(TGame& game);
// The editor's store item: true when the board may be stored now (it has a solution, or the
// search ran out of budget); otherwise the store waits for the analysis or asks first.
bool StoreStageChecked(TGame& game);
// The answer of the store question (the item chosen, 0 for cancel); false when no question
// was open.
bool AnswerStoreQuestion(TGame& game, int item);
// Stores the board being edited into its stage of the set; the screen says so.
void StoreEditedStage(TGame& game);

// Defined by the board view: opens the yes/no menu that asks before an unsolvable board is
// stored (the game state becomes the menu's).
void OpenStoreQuestion(TGame& game);

// The texts the hint and the check show, as UTF-8.
namespace hinttext {
constexpr const char* Lost = "이제 이 판은 풀 수 없어요 — 되돌리기: Backspace";
constexpr const char* NoHint = "너무 어려워서 힌트를 못 찾았어요";
constexpr const char* Checking = "푸는 중...";
// "푸는 중... N만 국면": the search still runs, past N ten-thousands of positions
std::string Searching(std::size_t positions);
constexpr const char* NoSolution = "풀 수 없는 판이에요";
constexpr const char* OutOfBudget = "너무 복잡해서 다 풀어 보지 못했어요";
constexpr const char* StoreQuestion = "풀 수 없는 판이에요. 그래도 저장할까요?";
constexpr const char* StoreNo = "아니, 저장하지 않을래";
constexpr const char* StoreYes = "그래도 저장하자";
constexpr const char* Stored = "이 판을 저장했어요";
constexpr const char* EmptyStage = "이 판은 비어 있어요";
// "밀기 N번, 걸음 M번이면 풀려요"
std::string Solved(int pushes, int steps);
// "표시한 상자부터 N번 밀면 풀려요": with the hint's marks
std::string PushesLeft(int pushes);
}  // namespace hinttext
