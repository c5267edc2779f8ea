// mirelon-tool: the game's rules on the command line, for stage designers and CI.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Errors.h"
#include "game/core/HeadlessSession.h"
#include "game/core/Replay.h"
#include "game/core/Solutions.h"
#include "game/core/Solver.h"
#include "Shot.h"

namespace {

constexpr const char* Usage =
    "usage: mirelon-tool replay FILE STAGE COMMANDS [--walk-frame N] [--max-frames N]\n"
    "       mirelon-tool path FILE STAGE COL ROW\n"
    "       mirelon-tool convert IN OUT\n"
    "       mirelon-tool solve FILE STAGE [--max-positions N]\n"
    "       mirelon-tool verify FILE SOLUTIONS LEVEL\n"
    "       mirelon-tool shot FILE STAGE OUT.png [--size 640|800] [--depth 8|16|24|32] [--menu]\n"
    "                         [--edit] [--hover COL,ROW]\n"
    "FILE is a stage-set file (.mdf) or an old stage file (.map); STAGE is 1..15;\n"
    "COMMANDS uses 8 2 4 6 (column + 1, column - 1, row - 1, row + 1), # to push, $ to end.\n"
    "solve prints a command string with the fewest pushes, then the fewest steps, that\n"
    "clears the stage at every walk frame from 1 to 40 (exit status 3: no solution).\n"
    "verify plays every stage's line of the solution file SOLUTIONS for LEVEL (1..5)\n"
    "at walk frames 1 to 40 (exit status 3: a stage did not clear).\n";

struct TUsageError {};

// A whole decimal number within [low, high], or a usage error.
int Number(const std::string& text, int low, int high) {
  if (text.empty() || text.size() > 9) throw TUsageError{};
  for (char c : text)
    if (c < '0' || c > '9') throw TUsageError{};
  int value = std::stoi(text);
  if (value < low || value > high) throw TUsageError{};
  return value;
}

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
    std::fprintf(stderr, "%s: not a stage file (the name must end in .mdf or .map)\n", name.c_str());
    return false;
  }
  try {
    if (session.Map().LoadStageFile(name)) return true;
    std::fprintf(stderr, "%s: %s\n", name.c_str(), std::strerror(errno ? errno : ENOENT));
  } catch (const TGameError& error) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
  }
  return false;
}

int Replay(const std::vector<std::string>& args) {
  if (args.size() < 3) throw TUsageError{};
  int stage = Number(args[1], 1, StageCount);
  int walkFrame = 3, maxFrames = 100000;
  for (std::size_t i = 3; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) throw TUsageError{};
    if (args[i] == "--walk-frame")
      walkFrame = Number(args[i + 1], 1, 1000);
    else if (args[i] == "--max-frames")
      maxFrames = Number(args[i + 1], 1, 100000000);
    else
      throw TUsageError{};
  }
  THeadlessSession session;
  if (!Load(session, args[0])) return 1;
  WalkFrame = walkFrame;
  TReplayResult result = ReplayStage(session, stage, args[2], maxFrames);
  std::printf("%s\n", DescribeBoard(session, result).c_str());
  return 0;
}

int Path(const std::vector<std::string>& args) {
  if (args.size() != 4) throw TUsageError{};
  int stage = Number(args[1], 1, StageCount);
  int col = Number(args[2], 0, BoardSize - 1);
  int row = Number(args[3], 0, BoardSize - 1);
  THeadlessSession session;
  if (!Load(session, args[0])) return 1;
  session.Map().NextStage = stage;
  session.Map().LoadStage();
  TPerson* figure = session.Figure();
  std::printf("%s\n", session.Map().FindWalkPath(figure->Col, figure->Row, col, row).c_str());
  return 0;
}

int Convert(const std::vector<std::string>& args) {
  if (args.size() != 2) throw TUsageError{};
  THeadlessSession session;
  if (!Load(session, args[0])) return 1;
  try {
    session.Map().SaveStageFile(args[1]);
    return 0;
  } catch (const TGameError& error) {
    std::fprintf(stderr, "%s\n", error.what());  // the text names the file and the reason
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

int Solve(const std::vector<std::string>& args) {
  if (args.size() != 2 && args.size() != 4) throw TUsageError{};
  int stage = Number(args[1], 1, StageCount);
  TSolverLimits limits;
  if (args.size() == 4) {
    if (args[2] != "--max-positions") throw TUsageError{};
    limits.MaxPositions = static_cast<std::size_t>(Number(args[3], 1, 100000000));
  }
  THeadlessSession session;
  if (!Load(session, args[0])) return 1;
  TSolverBoard board = BoardOfStage(session, stage);
  auto started = std::chrono::steady_clock::now();
  TSolveResult result = Solve(board, limits);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  if (result.Status == ssNoSolution) {
    std::printf("stage %d: no solution (all %s searched)\n", stage, PositionCount(result.Positions).c_str());
    return 3;
  }
  if (result.Status == ssLimitReached) {
    std::printf("stage %d: no solution found within the search limit (%s searched)\n", stage,
                PositionCount(result.Positions).c_str());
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

int Verify(const std::vector<std::string>& args) {
  if (args.size() != 3) throw TUsageError{};
  int level = Number(args[2], 1, 5);
  THeadlessSession session;
  if (!Load(session, args[0])) return 1;
  if (!std::ifstream(args[1])) {
    std::fprintf(stderr, "%s: %s\n", args[1].c_str(), std::strerror(errno ? errno : ENOENT));
    return 1;
  }
  int failed = 0;
  for (int stage = 1; stage <= StageCount; ++stage) {
    std::string commands = ReadSolution(args[1], static_cast<std::uint32_t>(level), stage);
    if (commands.empty()) {
      std::printf("stage %d: no solution line\n", stage);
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

int Shot(const std::vector<std::string>& args) {
  if (args.size() < 3) throw TUsageError{};
  TShotOptions options;
  options.Stage = Number(args[1], 1, StageCount);
  options.Output = args[2];
  for (std::size_t i = 3; i < args.size(); ++i) {
    if (args[i] == "--menu") {
      options.Menu = true;
    } else if (args[i] == "--edit") {
      options.Edit = true;
    } else if (args[i] == "--hover" && i + 1 < args.size()) {
      std::string cell = args[++i];
      auto comma = cell.find(',');
      if (comma == std::string::npos) throw TUsageError{};
      options.Hover = TPoint{Number(cell.substr(0, comma), 0, 16), Number(cell.substr(comma + 1), 0, 16)};
    } else if (args[i] == "--size" && i + 1 < args.size()) {
      options.HighResolution = Number(args[++i], 640, 800) == 800;
      if (args[i] != "640" && args[i] != "800") throw TUsageError{};
    } else if (args[i] == "--depth" && i + 1 < args.size()) {
      options.Depth = Number(args[++i], 8, 32);
      if (options.Depth % 8 != 0) throw TUsageError{};
    } else {
      throw TUsageError{};
    }
  }
  std::unique_ptr<THeadlessSession> session = ShotSession(options);
  if (!Load(*session, args[0])) return 1;
  return TakeShot(*session, options) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
  std::string command = argc >= 2 ? argv[1] : "";
  try {
    if (command == "replay") return Replay(args);
    if (command == "path") return Path(args);
    if (command == "convert") return Convert(args);
    if (command == "solve") return Solve(args);
    if (command == "verify") return Verify(args);
    if (command == "shot") return Shot(args);
    throw TUsageError{};
  } catch (const TUsageError&) {
    std::fputs(Usage, stderr);
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mirelon-tool: %s\n", error.what());
    return 1;
  }
}
