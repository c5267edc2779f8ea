// The hint, the lost-stage warning and the editor's check: the solver run beside the frames.
#include "game/core/Hint.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>

#include "game/core/Game.h"

TSolverBoard BoardOfGame(const TGame& game) {
  TSolverBoard board;
  board.Floor = game.Map.Board.Floor;
  board.Height = game.Map.Board.Height;
  if (const TPerson* figure = game.System.Player()) board.Figure = CellIndex(figure->Col, figure->Row);
  for (int n = 1; n <= MaxObjects; ++n) {
    if (n == game.System.PlayerNumber) continue;
    if (const TCharacter* block = game.System.Character(n)) board.Blocks.push_back(CellIndex(block->Col, block->Row));
  }
  std::sort(board.Blocks.begin(), board.Blocks.end());
  return board;
}

std::vector<bool> FigureReach(const TSolverBoard& board) {
  std::vector<bool> reach(CellCount, false), block(CellCount, false);
  for (int cell : board.Blocks)
    if (cell >= 0 && cell < CellCount) block[static_cast<std::size_t>(cell)] = true;
  if (board.Figure < 0 || board.Figure >= CellCount) return reach;
  std::vector<int> queue{board.Figure};
  reach[static_cast<std::size_t>(board.Figure)] = true;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    int from = queue[i];
    for (int d = 0; d < DirectionCount; ++d) {
      int col = from % BoardSize + DirectionDelta[d][0], row = from / BoardSize + DirectionDelta[d][1];
      if (col < 0 || col >= BoardSize || row < 0 || row >= BoardSize) continue;
      auto to = static_cast<std::size_t>(CellIndex(col, row));
      if (reach[to] || block[to] || board.Height[to] > board.Height[static_cast<std::size_t>(from)]) continue;
      if (!FloorRules(board.Floor[to]).FigureMayEnter) continue;
      reach[to] = true;
      queue.push_back(static_cast<int>(to));
    }
  }
  return reach;
}

bool SamePosition(const TSolverBoard& a, const TSolverBoard& b) {
  if (a.Floor != b.Floor || a.Height != b.Height || a.Blocks != b.Blocks) return false;
  if (a.Figure == b.Figure) return true;
  if (b.Figure < 0 || b.Figure >= CellCount || a.Figure < 0 || a.Figure >= CellCount) return false;
  // The figure may step down and not up again: each must reach the other.
  return FigureReach(a)[static_cast<std::size_t>(b.Figure)] && FigureReach(b)[static_cast<std::size_t>(a.Figure)];
}

TAnalysis AnalysePosition(const TSolverBoard& board, const TSolverLimits& limits) {
  TAnalysis analysis;
  auto started = std::chrono::steady_clock::now();
  TSolveResult result = Solve(board, limits);
  analysis.Milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  analysis.Status = result.Status;
  analysis.Pushes = result.Pushes;
  analysis.Steps = result.Steps;
  analysis.Positions = result.Positions;
  analysis.StoppedBy = result.StoppedBy;
  analysis.Kept = result.Kept;
  analysis.BytesPerKept = result.BytesPerKept;
  analysis.Plan = result.Plan;
  analysis.Toilet = result.Toilet;
  if (result.Status == ssSolved && !result.Plan.empty()) {
    result.Plan.resize(1);
    std::vector<TPushOutcome> outcomes = PlanOutcomes(board, result);
    if (!outcomes.empty()) {
      analysis.HasPush = true;
      analysis.First = result.Plan.front();
      analysis.Slide = outcomes.front();
    }
  }
  return analysis;
}

TSolverLimits HintLimits() {
  TSolverLimits limits;
  limits.MaxPositions = 6'000'000;
  limits.MaxBytes = std::size_t{384} << 20;
  return limits;
}

// --- The worker.

struct TAnalyser::TShared {
  std::mutex Lock;
  std::condition_variable Changed;
  bool Stop = false;
  std::uint64_t Question = 0;  // the number of the last question
  std::uint64_t Answered = 0;  // the number of the last question answered (or forgotten)
  bool Waiting = false;        // a question not yet taken by the worker
  TSolverBoard Board;
  TSolverLimits Limits;
  std::shared_ptr<std::atomic<bool>> Cancel;  // of the search that runs
  std::atomic<std::size_t> Progress{0};       // its positions so far
  std::optional<TAnalysis> Answer;
  std::thread Worker;

  void Run() {
    std::unique_lock<std::mutex> lock(Lock);
    for (;;) {
      Changed.wait(lock, [this] { return Stop || Waiting; });
      if (Stop) return;
      Waiting = false;
      std::uint64_t question = Question;
      TSolverBoard board = Board;
      TSolverLimits limits = Limits;
      auto cancel = std::make_shared<std::atomic<bool>>(false);
      Cancel = cancel;
      limits.Cancel = cancel.get();
      Progress.store(0);
      limits.Progress = &Progress;
      lock.unlock();
      std::optional<TAnalysis> answer;
      try {
        answer = AnalysePosition(board, limits);
      } catch (const std::exception&) {
        answer = TAnalysis{};  // a board the solver refuses: nothing known
        answer->Status = ssLimitReached;
      }
      if (cancel->load()) answer.reset();
      lock.lock();
      Cancel.reset();
      if (question == Question && answer) {
        Answer = std::move(answer);
        Answered = question;
      }
      Changed.notify_all();
    }
  }
};

TAnalyser::TAnalyser() : Shared(std::make_shared<TShared>()) {}

TAnalyser::~TAnalyser() {
  {
    std::lock_guard<std::mutex> lock(Shared->Lock);
    Shared->Stop = true;
    if (Shared->Cancel) Shared->Cancel->store(true);
  }
  Shared->Changed.notify_all();
  if (Shared->Worker.joinable()) Shared->Worker.join();
}

void TAnalyser::Ask(const TSolverBoard& board, const TSolverLimits& limits) {
  {
    std::lock_guard<std::mutex> lock(Shared->Lock);
    ++Shared->Question;
    Shared->Board = board;
    Shared->Limits = limits;
    Shared->Waiting = true;
    Shared->Answer.reset();
    Shared->Progress.store(0);
    if (Shared->Cancel) Shared->Cancel->store(true);
    if (!Shared->Worker.joinable()) Shared->Worker = std::thread([shared = Shared.get()] { shared->Run(); });
  }
  Shared->Changed.notify_all();
}

void TAnalyser::Forget() {
  std::lock_guard<std::mutex> lock(Shared->Lock);
  ++Shared->Question;
  Shared->Answered = Shared->Question;
  Shared->Waiting = false;
  Shared->Answer.reset();
  if (Shared->Cancel) Shared->Cancel->store(true);
}

std::optional<TAnalysis> TAnalyser::Take() {
  std::lock_guard<std::mutex> lock(Shared->Lock);
  std::optional<TAnalysis> answer = std::move(Shared->Answer);
  Shared->Answer.reset();
  return answer;
}

std::size_t TAnalyser::Progress() const { return Shared->Progress.load(std::memory_order_relaxed); }

bool TAnalyser::Wait(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(Shared->Lock);
  return Shared->Changed.wait_for(lock, timeout, [this] { return Shared->Answered == Shared->Question; });
}

// --- The hint state of a game.

THintState& THintState::operator=(const THintState& other) {
  if (this == &other) return *this;
  if (Analyser) Analyser->Forget();
  Asked = false;
  Analysed = {};
  Answer.reset();
  Searched = 0;
  StageKey = -1;
  HaveStart = CheckingStart = false;
  StartBoard = {};
  StartState = ssUnknown;
  Wanted = Shown = NoHint = false;
  MarkBlock = 0;
  MarkPath.clear();
  ShownAt.clear();
  Check = ecNone;
  Checked = {};
  return *this;
}

namespace {

// What the player's commands have changed: any change after H hides the hint (and so does a
// new position, however it came).
std::string CommandTrace(const TGame& game) {
  const TSystem& system = game.System;
  std::string trace;
  auto add = [&trace](std::int64_t value) { trace += std::to_string(value) + ','; };
  if (const TPerson* figure = system.Player()) {
    add(figure->Col);
    add(figure->Row);
    add(figure->Facing);
  }
  add(static_cast<std::int64_t>(system.MoveLog.size()));
  add(system.ReplayOn);
  add(system.CommandPos);
  add(game.Map.NextStage);
  add(system.Counters.Steps);
  add(system.Counters.Pushes);
  add(system.Counters.Undos);
  return trace;
}

// No block moves (the figure may walk: it stays in the part of the board it can reach).
bool BlocksAtRest(const TGame& game) {
  for (int n = 1; n <= MaxObjects; ++n) {
    if (n == game.System.PlayerNumber) continue;
    const TCharacter* block = game.System.Character(n);
    if (block && block->Moving) return false;
  }
  return true;
}

TAnalyser& AnalyserOf(THintState& hint) {
  if (!hint.Analyser) hint.Analyser = std::make_unique<TAnalyser>();
  return *hint.Analyser;
}

void Ask(THintState& hint, const TSolverBoard& board) {
  hint.CheckingStart = false;
  hint.Asked = true;
  hint.Analysed = board;
  hint.Answer.reset();
  AnalyserOf(hint).Ask(board, HintLimits());
}

void HideHint(THintState& hint) {
  hint.Shown = false;
  hint.NoHint = false;
  hint.MarkBlock = 0;
  hint.MarkPath.clear();
}

void ShowHint(TGame& game, THintState& hint) {
  const TAnalysis& answer = *hint.Answer;
  hint.Wanted = false;
  HideHint(hint);
  if (answer.Status == ssNoSolution) return;  // the warning says it
  if (answer.Status == ssLimitReached) {
    hint.NoHint = true;
  } else if (answer.HasPush) {
    int cell = answer.Slide.From;
    hint.MarkBlock = game.Map.GetCell(ObjectLayer, cell % BoardSize, cell / BoardSize);
    const int* delta = DirectionDelta[answer.First.Direction];
    for (int at = cell; at != answer.Slide.To;) {
      at = CellIndex(at % BoardSize + delta[0], at / BoardSize + delta[1]);
      hint.MarkPath.push_back(at);
      if (hint.MarkPath.size() > BoardSize) break;  // a slide never crosses more
    }
    hint.Shown = true;
    game.System.Counters.Hints += 1;
  }
  hint.ShownAt = CommandTrace(game);
}

// The search made in the frame when a board is stored: a few milliseconds at most.
TSolverLimits QuickStoreLimits() {
  TSolverLimits limits;
  limits.MaxPositions = 5'000;
  limits.MaxBytes = std::size_t{8} << 20;
  return limits;
}

void UpdateEditorCheck(TGame& game, THintState& hint, const TSolverBoard& board) {
  if (hint.Check == ecNone || hint.Check == ecStoreAsks) return;
  if (!SamePosition(hint.Checked, board)) {  // edited since: the answer is not about this board
    if (hint.Analyser) hint.Analyser->Forget();
    hint.Asked = false;
    hint.Answer.reset();
    hint.Check = ecNone;
    return;
  }
  if (hint.Check == ecStored) return;
  if (!hint.Answer && hint.Analyser) hint.Answer = hint.Analyser->Take();
  if (!hint.Answer) return;
  if (hint.Check == ecStoreWaits) {
    if (hint.Answer->Status == ssNoSolution) {
      hint.Check = ecStoreAsks;
      OpenStoreQuestion(game);
      return;
    }
    StoreEditedStage(game);
    return;
  }
  hint.Check = ecShown;
}

}  // namespace

void UpdateHint(TGame& game) {
  THintState& hint = game.Hint;
  hint.Searched = hint.Analyser ? hint.Analyser->Progress() : 0;
  if (game.Options.EditMode) {
    UpdateEditorCheck(game, hint, BoardOfGame(game));
    return;
  }
  if (hint.Shown || hint.NoHint) {
    if (CommandTrace(game) != hint.ShownAt) HideHint(hint);
  }
  if (hint.Wanted && CommandTrace(game) != hint.ShownAt) hint.Wanted = false;
  if (!BlocksAtRest(game) || !game.System.Player()) return;
  TSolverBoard board = BoardOfGame(game);
  std::int64_t stageKey = std::int64_t{game.Map.Level} * 1000 + game.Map.NextStage;
  if (stageKey != hint.StageKey) {
    hint.StageKey = stageKey;
    hint.HaveStart = false;
    hint.StartState = ssUnknown;
  }
  const TStageCounters& counters = game.System.Counters;
  if (!hint.HaveStart && counters.Steps == 0 && counters.Pushes == 0 && counters.Undos == 0) {
    hint.HaveStart = true;
    hint.StartBoard = board;
  }
  if (!hint.Asked || !SamePosition(hint.Analysed, board)) {
    HideHint(hint);
    Ask(hint, board);
  }
  if (hint.CheckingStart) {
    if (std::optional<TAnalysis> start = AnalyserOf(hint).Take()) {
      hint.CheckingStart = false;
      hint.StartState = start->Status == ssNoSolution ? ssNever : ssWinnable;
    }
  } else if (!hint.Answer) {
    hint.Answer = AnalyserOf(hint).Take();
    if (hint.Answer && hint.Answer->Status == ssSolved) hint.StartState = ssWinnable;
    if (hint.Answer && hint.Answer->Status == ssNoSolution && hint.StartState == ssUnknown && hint.HaveStart) {
      if (SamePosition(hint.StartBoard, board)) {
        hint.StartState = ssNever;
      } else {  // lost now; was it ever won?
        hint.CheckingStart = true;
        AnalyserOf(hint).Ask(hint.StartBoard, HintLimits());
      }
    }
  }
  if (hint.Wanted && hint.Answer) ShowHint(game, hint);
}

void AskHint(TGame& game) {
  THintState& hint = game.Hint;
  if (game.Options.EditMode) return;
  HideHint(hint);
  hint.Wanted = true;
  hint.ShownAt = CommandTrace(game);
  UpdateHint(game);
}

bool PositionLost(const TGame& game) {
  const THintState& hint = game.Hint;
  if (game.Options.EditMode || !hint.Asked || !hint.Answer || hint.Answer->Status != ssNoSolution) return false;
  if (hint.StartState != ssWinnable && (hint.HaveStart || hint.StartState == ssNever)) return false;
  return BlocksAtRest(game) && game.System.Player() && SamePosition(hint.Analysed, BoardOfGame(game));
}

bool WaitForAnalysis(TGame& game, std::chrono::milliseconds timeout) {
  THintState& hint = game.Hint;
  if (!game.Options.EditMode) UpdateHint(game);  // ask about the present position, if not yet
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (hint.Asked && (!hint.Answer || hint.CheckingStart)) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !AnalyserOf(hint).Wait(left)) return false;
    if (game.Options.EditMode) break;
    // While something moves no frame takes an answer: it waits in the analyser for the frame that
    // can (and that frame asks anew about the position the move ends in).
    if (!BlocksAtRest(game) || !game.System.Player()) break;
    UpdateHint(game);  // the answer; then perhaps the question about the start
  }
  if (game.Options.EditMode) UpdateHint(game);
  return true;
}

void CheckEditedBoard(TGame& game) {
  THintState& hint = game.Hint;
  if (hint.Check == ecStoreAsks) return;
  hint.Checked = BoardOfGame(game);
  hint.Check = ecRunning;
  Ask(hint, hint.Checked);
}

bool StoreStageChecked(TGame& game) {
  THintState& hint = game.Hint;
  TSolverBoard board = BoardOfGame(game);
  bool known = (hint.Check == ecShown || hint.Check == ecStored) && hint.Answer && SamePosition(hint.Checked, board);
  if (!known) {
    // A small board is answered at once; a larger one is searched beside the frames.
    hint.Checked = board;
    if (hint.Analyser) hint.Analyser->Forget();
    hint.Asked = false;
    hint.Answer = AnalysePosition(board, QuickStoreLimits());
    if (hint.Answer->Status == ssLimitReached) {
      hint.Check = ecStoreWaits;
      Ask(hint, board);
      return false;
    }
    hint.Check = ecShown;
  }
  if (hint.Answer->Status != ssNoSolution) return true;
  hint.Check = ecStoreAsks;
  OpenStoreQuestion(game);
  return false;
}

bool AnswerStoreQuestion(TGame& game, int item) {
  THintState& hint = game.Hint;
  if (hint.Check != ecStoreAsks) return false;
  hint.Check = ecShown;
  if (item == 2) StoreEditedStage(game);
  return true;
}

void StoreEditedStage(TGame& game) {
  game.Map.StoreStage(game.Map.NextStage - 1);
  THintState& hint = game.Hint;
  hint.Check = ecStored;
  hint.Checked = BoardOfGame(game);
}

std::string hinttext::Searching(std::size_t positions) {
  if (positions < 10'000) return Checking;
  return std::string(Checking) + " " + std::to_string(positions / 10'000) + "만 국면";
}

std::string hinttext::PushesLeft(int pushes) { return "표시한 상자부터 " + std::to_string(pushes) + "번 밀면 풀려요"; }

std::string hinttext::Solved(int pushes, int steps) {
  return "밀기 " + std::to_string(pushes) + "번, 걸음 " + std::to_string(steps) + "번이면 풀려요";
}
