// mirelon-tool: the game's rules on the command line, for stage designers and CI.
#include <algorithm>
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

// One usage line per command; a usage error shows the line of its command only.
struct TCommandUsage {
  const char* Name;
  const char* Line;
};
constexpr TCommandUsage CommandUsages[] = {
    {"replay", "mirelon-tool replay FILE STAGE COMMANDS [--walk-frame N] [--max-frames N]"},
    {"path", "mirelon-tool path FILE STAGE COL ROW"},
    {"convert", "mirelon-tool convert IN OUT"},
    {"solve", "mirelon-tool solve FILE STAGE [--max-positions N]"},
    {"verify", "mirelon-tool verify FILE SOLUTIONS LEVEL"},
    {"shot",
     "mirelon-tool shot FILE STAGE OUT.png [--size 640|800] [--depth 8|16|24|32] [--menu] [--edit] [--hover COL,ROW]"},
};

constexpr const char* UsageNotes =
    "FILE is a stage-set file (.mdf) or an old stage file (.map); STAGE is 1..15;\n"
    "COMMANDS uses 8 2 4 6 (column + 1, column - 1, row - 1, row + 1), # to push, $ to end.\n"
    "solve prints a command string with the fewest pushes, then the fewest steps, that\n"
    "clears the stage at every walk frame from 1 to 40 (exit status 3: no solution).\n"
    "verify plays every stage's line of the solution file SOLUTIONS for LEVEL (1..5)\n"
    "at walk frames 1 to 40 (exit status 3: a stage did not clear).\n";

// The whole usage: every command's line and the notes.
std::string FullUsage() {
  std::string text;
  for (const TCommandUsage& usage : CommandUsages) text += (text.empty() ? "usage: " : "       ") + std::string(usage.Line) + "\n";
  return text + UsageNotes;
}

const char* UsageLine(const std::string& command) {
  for (const TCommandUsage& usage : CommandUsages)
    if (command == usage.Name) return usage.Line;
  return nullptr;
}

// A command line the tool cannot take; `Message` names the argument at fault.
struct TUsageError {
  std::string Message;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A whole decimal number within [low, high], or a usage error naming `what`.
int Number(const std::string& text, int low, int high, const char* what) {
  bool digits = !text.empty() && text.size() <= 9;
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  int value = digits ? std::stoi(text) : low - 1;
  if (value < low || value > high)
    throw TUsageError{std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high) + ", not " + Quoted(text)};
  return value;
}

// The positional arguments must number from `least` to `most`.
void Expect(const std::vector<std::string>& args, std::size_t least, std::size_t most) {
  if (args.size() < least) throw TUsageError{"missing arguments"};
  if (args.size() > most) throw TUsageError{"unexpected argument " + Quoted(args[most])};
}

// Options after the positional ones: "--name value" pairs among `known`, or "--flag" alone
// among `flags`. Anything else is a usage error naming it.
struct TOptions {
  std::vector<std::pair<std::string, std::string>> Values;
  std::vector<std::string> Flags;
};
TOptions Options(const std::vector<std::string>& args, std::size_t from, std::initializer_list<const char*> known,
                 std::initializer_list<const char*> flags = {}) {
  TOptions options;
  for (std::size_t i = from; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto is = [&](const char* name) { return arg == name; };
    if (std::any_of(flags.begin(), flags.end(), is)) {
      options.Flags.push_back(arg);
    } else if (std::any_of(known.begin(), known.end(), is)) {
      if (i + 1 >= args.size()) throw TUsageError{"option " + arg + " needs a value"};
      options.Values.emplace_back(arg, args[++i]);
    } else {
      throw TUsageError{(arg.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + Quoted(arg)};
    }
  }
  return options;
}

// A command string of the move digits, "#" and "$" only.
void CheckCommands(const std::string& commands) {
  std::size_t bad = commands.find_first_not_of("8246#$");
  if (bad != std::string::npos)
    throw TUsageError{"COMMANDS may hold only 8 2 4 6 # $, not " + Quoted(commands.substr(bad, 1)) + " at position " +
                      std::to_string(bad + 1)};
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
    std::string whyNot;
    if (session.Map().LoadStageFile(name, &whyNot)) return true;
    std::fprintf(stderr, "%s: %s\n", name.c_str(), whyNot.c_str());
  } catch (const TLoadError& error) {
    std::fprintf(stderr, "%s\n", error.what());
  } catch (const TGameError& error) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
  }
  return false;
}

int Replay(const std::vector<std::string>& args) {
  Expect(args, 3, args.size());
  int stage = Number(args[1], 1, StageCount, "STAGE");
  CheckCommands(args[2]);
  int walkFrame = 3, maxFrames = 100000;
  for (const auto& [name, value] : Options(args, 3, {"--walk-frame", "--max-frames"}).Values) {
    if (name == "--walk-frame")
      walkFrame = Number(value, 1, 1000, "--walk-frame");
    else
      maxFrames = Number(value, 1, 100000000, "--max-frames");
  }
  THeadlessSession session;
  if (!Load(session, args[0])) return 1;
  WalkFrame = walkFrame;
  TReplayResult result = ReplayStage(session, stage, args[2], maxFrames);
  std::printf("%s\n", DescribeBoard(session, result).c_str());
  return 0;
}

int Path(const std::vector<std::string>& args) {
  Expect(args, 4, 4);
  int stage = Number(args[1], 1, StageCount, "STAGE");
  int col = Number(args[2], 0, BoardSize - 1, "COL");
  int row = Number(args[3], 0, BoardSize - 1, "ROW");
  THeadlessSession session;
  if (!Load(session, args[0])) return 1;
  session.Map().NextStage = stage;
  session.Map().LoadStage();
  TPerson* figure = session.Figure();
  std::printf("%s\n", session.Map().FindWalkPath(figure->Col, figure->Row, col, row).c_str());
  return 0;
}

int Convert(const std::vector<std::string>& args) {
  Expect(args, 2, 2);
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
  Expect(args, 2, args.size());
  int stage = Number(args[1], 1, StageCount, "STAGE");
  TSolverLimits limits;
  for (const auto& option : Options(args, 2, {"--max-positions"}).Values)
    limits.MaxPositions = static_cast<std::size_t>(Number(option.second, 1, 100000000, "--max-positions"));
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
  Expect(args, 3, 3);
  int level = Number(args[2], 1, 5, "LEVEL");
  THeadlessSession session;
  if (!Load(session, args[0])) return 1;
  TSolutionFile solutions;
  try {
    solutions = ReadSolutionFile(args[1]);
  } catch (const TLoadError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  int failed = 0;
  for (int stage = 1; stage <= StageCount; ++stage) {
    std::string commands = solutions.Line(static_cast<std::uint32_t>(level), stage);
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
  Expect(args, 3, args.size());
  TShotOptions options;
  options.Stage = Number(args[1], 1, StageCount, "STAGE");
  options.Output = args[2];
  TOptions given = Options(args, 3, {"--size", "--depth", "--hover"}, {"--menu", "--edit"});
  for (const std::string& flag : given.Flags) (flag == "--menu" ? options.Menu : options.Edit) = true;
  for (const auto& [name, value] : given.Values) {
    if (name == "--hover") {
      auto comma = value.find(',');
      if (comma == std::string::npos) throw TUsageError{"--hover must be COL,ROW, not " + Quoted(value)};
      options.Hover = TPoint{Number(value.substr(0, comma), 0, 16, "--hover's COL"),
                             Number(value.substr(comma + 1), 0, 16, "--hover's ROW")};
    } else if (name == "--size") {
      if (value != "640" && value != "800") throw TUsageError{"--size must be 640 or 800, not " + Quoted(value)};
      options.HighResolution = value == "800";
    } else {
      if (value != "8" && value != "16" && value != "24" && value != "32")
        throw TUsageError{"--depth must be 8, 16, 24 or 32, not " + Quoted(value)};
      options.Depth = std::stoi(value);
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
    if (command.empty() || command == "--help" || command == "-h") {
      std::fputs(FullUsage().c_str(), command.empty() ? stderr : stdout);
      return command.empty() ? 2 : 0;
    }
    std::fprintf(stderr, "mirelon-tool: unknown command %s\n%s", Quoted(command).c_str(), FullUsage().c_str());
    return 2;
  } catch (const TUsageError& error) {
    std::fprintf(stderr, "mirelon-tool %s: %s\nusage: %s\n", command.c_str(), error.Message.c_str(),
                 UsageLine(command));
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mirelon-tool: %s\n", error.what());
    return 1;
  }
}
