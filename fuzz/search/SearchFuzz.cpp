// Fuzz target: the click-walk search and the solver on a stage from the input.
//
// Input: byte 0 and 1 the column and row a click asks the figure to walk to (each taken modulo 17),
// then 889 bytes of a stage record (a stage-set file's record); shorter inputs are skipped. The
// walk the search proposes must be move digits only, lead to the cell, and, played through the
// playback, take the figure step by step to the last cell before it and then onto it when the
// figure may enter it.
// The solver gets a small budget; a plan it finds must clear the stage when played at any walk
// frame from 1 to 40 (the plan is made for all of them): at one the input's bytes choose.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/common/FuzzSupport.h"
#include "game/core/HeadlessSession.h"
#include "game/core/Replay.h"
#include "game/core/Solver.h"

namespace {
constexpr std::size_t Prefix = 2;
constexpr int MaxFrames = 20000;

THeadlessSession& Session() {
  static THeadlessSession session;  // one for the run, reset for each input
  return session;
}

TPoint Plus(TPoint a, TPoint b) { return {a.X + b.X, a.Y + b.Y}; }

TPoint Delta(char digit) {
  switch (digit) {
    case '8': return {1, 0};
    case '2': return {-1, 0};
    case '4': return {0, -1};
    default: return {0, 1};  // '6'
  }
}

// Every step of a walk but the last is a move the rules allow, so the figure is where the walk
// says before the last press; that press enters the cell when the figure may enter it (else it
// turns or steps aside, by the move rules).
void CheckWalk(THeadlessSession& session, int toCol, int toRow) {
  session.Map().NextStage = 1;
  session.Map().LoadStage();
  TPerson* figure = session.Figure();
  if (!figure) return;
  std::string path = session.Map().FindWalkPath(figure->Col, figure->Row, toCol, toRow);
  fuzz::Require(path.size() <= static_cast<std::size_t>(CellCount), "a walk longer than the board has cells");
  fuzz::Require(path.find_first_not_of("8246") == std::string::npos, "a walk holds other than move digits");
  if (path.empty()) return;
  TPoint last{figure->Col, figure->Row};
  for (std::size_t i = 0; i + 1 < path.size(); ++i) last = Plus(last, Delta(path[i]));
  fuzz::Require(Plus(last, Delta(path.back())) == TPoint{toCol, toRow}, "a walk does not lead to the cell asked for");
  const bool enters = session.Map().FigureCanEnter(last.X, last.Y, toCol, toRow);

  TReplayResult result = ReplayStage(session, 1, path.substr(0, path.size() - 1), MaxFrames);
  if (result.Cleared) return;  // a toilet on the way ends the stage early
  figure = session.Figure();
  fuzz::Require(figure && figure->Col == last.X && figure->Row == last.Y,
                "a proposed walk stops short of its last step");
  if (!enters) return;
  result = ReplayStage(session, 1, path, MaxFrames);
  figure = session.Figure();
  fuzz::Require(result.Cleared || (figure && figure->Col == toCol && figure->Row == toRow),
                "a proposed walk does not end on a cell the figure may enter");
}

// A walk frame from 1 to 40 picked by the input's bytes (FNV-1a).
int PickWalkFrame(const std::uint8_t* data, std::size_t size) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return FastestWalkFrame + static_cast<int>(hash % (SlowestWalkFrame - FastestWalkFrame + 1));
}

void CheckSolver(THeadlessSession& session, int walkFrame) {
  TSolverLimits limits;
  limits.MaxPositions = 2000;
  limits.MaxBytes = std::size_t{4} << 20;
  TSolverBoard board = BoardOfStage(session, 1);
  TSolveResult result = Solve(board, limits);
  if (result.Status != ssSolved) return;
  std::string commands = PlanCommands(board, result);
  if (commands.empty()) return;  // a plan the playback cannot be made to follow is reported, not played
  session.Game().WalkFrame = walkFrame;
  // Each command lasts at most a move or a push's wait, and a slide crosses the board at most once.
  const int frames = static_cast<int>(commands.size() + 2) * (walkFrame + 2) + CellCount * walkFrame;
  fuzz::Require(ReplayStage(session, 1, commands, frames).Cleared,
                "a solver's plan does not clear its stage at walk frame " + std::to_string(walkFrame));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < Prefix + sizeof(TStageRecord)) return 0;
  THeadlessSession& session = Session();
  session.Reset();
  session.Game().SelectedLevel = 0;
  session.Game().SelectedStage = 1;
  std::memcpy(&session.Map().Stages[1], data + Prefix, sizeof(TStageRecord));
  session.Start();
  CheckWalk(session, data[0] % BoardSize, data[1] % BoardSize);
  CheckSolver(session, PickWalkFrame(data, size));
  return 0;
}
