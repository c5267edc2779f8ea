// mirelon-tool: the game's rules on the command line, for stage designers and CI.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Arguments.h"
#include "Shot.h"
#include "game/core/Audit.h"
#include "game/core/Errors.h"
#include "game/core/Grade.h"
#include "game/core/HeadlessSession.h"
#include "game/core/Hint.h"
#include "game/core/Replay.h"
#include "game/core/Solutions.h"
#include "game/core/Solver.h"

namespace {

bool HasStageExtension(const std::string& name) {
  auto dot = name.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == "mdf" || ext == "map";
}

// Loads a stage file into the session's set; on failure says why and returns false.
bool Load(THeadlessSession& session, const std::string& name) {
  if (!HasStageExtension(name)) {
    std::fprintf(stderr, "%s: not a stage file (the name must end in .mdf or .map)\n", Printable(name).c_str());
    return false;
  }
  try {
    std::string whyNot;
    if (session.Map().LoadStageFile(name, &whyNot)) return true;
    std::fprintf(stderr, "%s: %s\n", Printable(name).c_str(), Printable(whyNot).c_str());
  } catch (const TLoadError& error) {
    std::fprintf(stderr, "%s\n", Printable(error.what()).c_str());
  } catch (const TGameError& error) {
    std::fprintf(stderr, "%s: %s\n", Printable(name).c_str(), Printable(error.what()).c_str());
  }
  return false;
}

int Replay(const TToolRequest& request) {
  THeadlessSession session;
  if (!Load(session, request.File)) return 1;
  session.Game().WalkFrame = request.WalkFrame;
  TReplayResult result = ReplayStage(session, request.Stage, request.Second, request.MaxFrames);
  std::printf("%s\n", DescribeBoard(session, result).c_str());
  return 0;
}

int Path(const TToolRequest& request) {
  THeadlessSession session;
  if (!Load(session, request.File)) return 1;
  session.Map().NextStage = request.Stage;
  session.Map().LoadStage();
  TPerson* figure = session.Figure();
  std::printf("%s\n", session.Map().FindWalkPath(figure->Col, figure->Row, request.Col, request.Row).c_str());
  return 0;
}

int Convert(const TToolRequest& request) {
  THeadlessSession session;
  if (!Load(session, request.File)) return 1;
  try {
    session.Map().SaveStageFile(request.Second);
    return 0;
  } catch (const TGameError& error) {
    std::fprintf(stderr, "%s\n", Printable(error.what()).c_str());  // the text names the file and the reason
  }
  return 1;
}

// The walk frames as a short list: "1-40", "3, 7-9".
std::string FrameList(const std::vector<int>& frames) {
  std::string text;
  for (std::size_t i = 0; i < frames.size();) {
    std::size_t j = i;
    while (j + 1 < frames.size() && frames[j + 1] == frames[j] + 1) ++j;
    if (!text.empty()) text += ", ";
    text += std::to_string(frames[i]);
    if (j > i) {
      text += '-';
      text += std::to_string(frames[j]);
    }
    i = j + 1;
  }
  return text;
}

std::string PositionCount(std::size_t n) { return std::to_string(n) + (n == 1 ? " position" : " positions"); }

// A command's own budget with what the line gave.
TSolverLimits Budget(TSolverLimits limits, const TToolRequest& request) {
  if (request.MaxPositions) limits.MaxPositions = *request.MaxPositions;
  if (request.Memory) limits.MaxBytes = *request.Memory;
  return limits;
}

// The limit that stopped a search, what it had done, and the option that lets it go further.
std::string LimitReached(TSolveLimit stoppedBy, std::size_t positions, std::size_t kept, std::size_t bytesPerKept,
                         const TSolverLimits& limits) {
  const std::string searched = PositionCount(positions) + " searched";
  switch (stoppedBy) {
    case slPositions:
      return "the position limit of " + std::to_string(limits.MaxPositions) + " (" + searched +
             "); a larger --max-positions searches further";
    case slMemory:
      return "the memory limit of " + SizeText(limits.MaxBytes) + " (" + searched + ", " + std::to_string(kept) +
             " kept at " + std::to_string(bytesPerKept) + " bytes each); a larger --memory searches further";
    case slKeptCeiling:
      return "the " + std::to_string(KeptCeiling) + " positions a search can keep (" + searched +
             "); no option raises it";
    case slNone:
    case slCancelled: break;
  }
  return "its budget (" + searched + ")";
}
std::string LimitReached(const TSolveResult& result, const TSolverLimits& limits) {
  return LimitReached(result.StoppedBy, result.Positions, result.Kept, result.BytesPerKept, limits);
}

int Solve(const TToolRequest& request) {
  const int stage = request.Stage;
  const TSolverLimits limits = Budget(TSolverLimits{}, request);
  THeadlessSession session;
  if (!Load(session, request.File)) return 1;
  TSolverBoard board = BoardOfStage(session, stage);
  auto started = std::chrono::steady_clock::now();
  TSolveResult result = Solve(board, limits);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  if (result.Status == ssNoSolution) {
    std::printf("stage %d: no solution (all %s searched)\n", stage, PositionCount(result.Positions).c_str());
    return 3;
  }
  if (result.Status == ssLimitReached) {
    std::printf("stage %d: no solution found within %s\n", stage, LimitReached(result, limits).c_str());
    return 3;
  }
  std::string commands = PlanCommands(board, result);
  std::vector<int> failing = commands.empty() ? std::vector<int>{} : FailingWalkFrames(session, stage, commands);
  if (commands.empty() || !failing.empty()) {
    std::fprintf(stderr, "stage %d: the plan of %d pushes does not play at walk frames %s\n", stage, result.Pushes,
                 commands.empty() ? "1-40" : FrameList(failing).c_str());
    return 1;
  }
  std::printf("%s\n", commands.c_str());
  std::printf("pushes %d, steps %d, positions %zu, %.1f ms; stored as %s\n", result.Pushes, result.Steps,
              result.Positions, ms, SolutionLine(commands).c_str());
  return 0;
}

int Verify(const TToolRequest& request) {
  const int level = request.Level;
  THeadlessSession session;
  if (!Load(session, request.File)) return 1;
  TSolutionFile solutions;
  try {
    solutions = ReadSolutionFile(request.Second);
  } catch (const TLoadError& error) {
    std::fprintf(stderr, "%s\n", Printable(error.what()).c_str());
    return 1;
  }
  std::string header = "[";  // in steps: GCC 12 misreads a chain of + here (-Wrestrict)
  header += std::to_string(level);
  header += ']';
  const auto section = solutions.Sections.find(header);
  if (section == solutions.Sections.end()) {
    // Said once for the file, not once per stage.
    std::fprintf(stderr, "%s: no \"%s\" section: the file holds no solutions for level %d\n",
                 Printable(request.Second).c_str(), header.c_str(), level);
    std::printf("level %d: 0 of %d stages cleared\n", level, StageCount);
    return 3;
  }
  const std::size_t lines = section->second.size();
  int failed = 0;
  for (int stage = 1; stage <= StageCount; ++stage) {
    std::string commands = solutions.Line(static_cast<std::uint32_t>(level), stage);
    if (commands.empty()) {
      if (static_cast<std::size_t>(stage) > lines)
        std::printf("stage %d: no solution line (the \"%s\" section holds %zu)\n", stage, header.c_str(), lines);
      else
        std::printf("stage %d: no solution line (line %d of the \"%s\" section expands to nothing)\n", stage, stage,
                    header.c_str());
      ++failed;
      continue;
    }
    std::vector<int> failing = FailingWalkFrames(session, stage, commands);
    if (failing.empty()) {
      std::printf("stage %d: cleared at walk frames %d-%d\n", stage, FastestWalkFrame, SlowestWalkFrame);
    } else {
      std::printf("stage %d: NOT cleared at walk frames %s\n", stage, FrameList(failing).c_str());
      ++failed;
    }
  }
  std::printf("level %d: %d of %d stages cleared\n", level, StageCount - failed, StageCount);
  return failed == 0 ? 0 : 3;
}

// The next push of a fewest-pushes solution after the commands, as one line of JSON.
int Hint(const TToolRequest& request) {
  THeadlessSession session;
  if (!Load(session, request.File)) return 1;
  TReplayResult played = ReplayStage(session, request.Stage, request.Second, request.MaxFrames);
  if (played.Cleared) {
    std::printf("{\"dead\": false, \"pushes_left\": 0}\n");
    return 0;
  }
  const TSolverLimits limits = Budget(HintLimits(), request);
  TAnalysis analysis = AnalysePosition(BoardOfGame(session.Game()), limits);
  if (analysis.Status == ssLimitReached) {
    std::fprintf(
        stderr, "stage %d: no answer found within %s\n", request.Stage,
        LimitReached(analysis.StoppedBy, analysis.Positions, analysis.Kept, analysis.BytesPerKept, limits).c_str());
    return 3;
  }
  if (analysis.Status == ssNoSolution) {
    std::printf("{\"dead\": true}\n");
    return 0;
  }
  if (!analysis.HasPush) {  // only a walk to a toilet is left
    std::printf("{\"dead\": false, \"pushes_left\": 0}\n");
    return 0;
  }
  int col = analysis.Slide.From % BoardSize, row = analysis.Slide.From / BoardSize;
  std::printf(
      "{\"dead\": false, \"block\": %d, \"col\": %d, \"row\": %d, \"direction\": \"%c\", \"pushes_left\": %d}\n",
      session.Map().GetCell(ObjectLayer, col, row), col, row, DirectionDigit[analysis.First.Direction],
      analysis.Pushes);
  return 0;
}

int Grade(const TToolRequest& request) {
  THeadlessSession session;
  if (!Load(session, request.File)) return 1;
  TGradeLimits limits;
  limits.Solver = Budget(limits.Solver, request);
  if (request.MaxPositions) limits.MaxPositions = *request.MaxPositions;
  if (request.Memory) limits.MaxBytes = *request.Memory;
  limits.Samples = request.Samples;
  limits.Seed = request.Seed;
  TGrade grade = GradeStage(BoardOfStage(session, request.Stage), limits);
  std::printf("%s\n", GradeJson(request.Stage, grade).c_str());
  if (grade.Status == ssLimitReached)
    std::fprintf(stderr, "stage %d: the solver found no solution within %s\n", request.Stage,
                 LimitReached(grade.Solved, limits.Solver).c_str());
  if (grade.Explored == slPositions)
    std::fprintf(stderr,
                 "stage %d: the exploration stopped at the limit of %zu push-positions; a larger "
                 "--max-positions explores further\n",
                 request.Stage, limits.MaxPositions);
  if (grade.Explored == slMemory)
    std::fprintf(stderr,
                 "stage %d: the exploration stopped at the memory limit of %s (%zu push-positions); a "
                 "larger --memory explores further\n",
                 request.Stage, SizeText(limits.MaxBytes).c_str(), grade.Positions);
  return 0;
}

// The audit's solves side by side: at most so many, each holding up to the solver's memory.
constexpr unsigned AuditThreads = 6;

// Each stage's findings, one line each (or its JSON line); the exit status says the worst found.
int Audit(const TToolRequest& request) {
  THeadlessSession session;
  if (!Load(session, request.File)) return 1;
  TAuditLimits limits;
  limits.Solver = Budget(limits.Solver, request);
  if (request.MaxPositions) limits.MaxPositions = *request.MaxPositions;
  if (request.Memory) limits.MaxBytes = *request.Memory;
  limits.Threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, AuditThreads));
  bool found = false, unsettled = false;
  const int first = request.AllStages ? 1 : request.Stage, last = request.AllStages ? StageCount : request.Stage;
  for (int stage = first; stage <= last; ++stage) {
    TAudit audit = AuditStage(BoardOfStage(session, stage), limits);
    found = found || !audit.Idle.empty() || !audit.UnreachedLand.empty() || !audit.OffScreen.empty();
    unsettled = unsettled || audit.Status != ssSolved || !audit.Undecided.empty();
    if (request.Json) {
      std::printf("%s\n", AuditJson(stage, audit).c_str());
      continue;
    }
    std::vector<std::string> lines = AuditLines(audit);
    if (lines.empty())
      std::printf("stage %d: nothing found (%d pushes, %d steps)\n", stage, audit.Pushes, audit.Steps);
    for (const std::string& line : lines) std::printf("stage %d: %s\n", stage, line.c_str());
  }
  return found ? 1 : unsettled ? 3 : 0;
}

int Shot(const TToolRequest& request) {
  std::unique_ptr<THeadlessSession> session = ShotSession(request.Shot);
  if (!Load(*session, request.File)) return 1;
  return TakeShot(*session, request.Shot) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  TToolRequest request;
  try {
    request = ParseToolArguments(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  } catch (const TUsageError& error) {
    std::fputs(DescribeUsageError(error).c_str(), stderr);
    return 2;
  }
  using TRunner = int (*)(const TToolRequest&);
  const std::pair<const char*, TRunner> runners[] = {
      {"replay", Replay}, {"path", Path}, {"convert", Convert}, {"solve", Solve},
      {"verify", Verify}, {"shot", Shot}, {"hint", Hint},       {"grade", Grade},
      {"audit", Audit},
  };
  try {
    for (const auto& [name, run] : runners)
      if (request.Command == name) return run(request);
    if (request.Command == "version")
      std::puts("mirelon-tool " TOBRELLE_VERSION);
    else
      std::fputs(FullUsage().c_str(), stdout);  // "help"
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mirelon-tool: %s\n", Printable(error.what()).c_str());
    return 1;
  }
}
