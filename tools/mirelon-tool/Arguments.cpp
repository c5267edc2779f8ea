// mirelon-tool's command line: one usage line per command, options after the positional
// arguments, every number checked against its range.
#include "Arguments.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "game/core/CMap.h"
#include "game/core/Hint.h"
#include "game/core/Solver.h"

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
    {"solve", "mirelon-tool solve FILE STAGE [--max-positions N] [--memory SIZE]"},
    {"grade", "mirelon-tool grade FILE STAGE [--max-positions N] [--memory SIZE] [--samples N] [--seed N]"},
    {"audit", "mirelon-tool audit FILE [STAGE] [--json] [--max-positions N] [--memory SIZE]"},
    {"verify", "mirelon-tool verify FILE SOLUTIONS LEVEL"},
    {"hint", "mirelon-tool hint FILE STAGE COMMANDS [--max-positions N] [--memory SIZE]"},
    {"shot",
     "mirelon-tool shot FILE STAGE OUT.png [--size 640|800] [--depth 8|16|24|32] [--menu] [--edit] [--hover COL,ROW]"},
};

constexpr const char* UsageNotes =
    "FILE is a stage-set file (.mdf) or an old stage file (.map); STAGE is 1..15;\n"
    "COMMANDS uses 8 2 4 6 (column + 1, column - 1, row - 1, row + 1), k j h l to only turn that\n"
    "way (as a click on a cell the figure cannot enter ends), # to push, $ to end (the move log,\n"
    "AutoGrap.Txt, holds such lines);\n"
    "replay and hint also take u to undo and r to redo the last command that moved something.\n"
    "solve prints a command string with the fewest pushes, then the fewest steps, that\n"
    "clears the stage at every walk frame from 1 to 40 (exit status 3: no solution, or none\n"
    "found within the search's budget: the message names the limit it reached).\n";

constexpr const char* MoreNotes =
    "verify plays every stage's line of the solution file SOLUTIONS for LEVEL (1..5, or 0\n"
    "for a stage-set file's own solutions) at walk frames 1 to 40 (exit status 3: a stage\n"
    "did not clear).\n"
    "grade prints one JSON line of measures: fewest pushes and steps, the push-positions\n"
    "reachable from the start (explored up to 300000 of them and 1G, or the budget given:\n"
    "--max-positions and --memory hold for the solver and the exploration alike; \"complete\"\n"
    "says whether all were), the dead ones (from which no win can be reached), random pushing's\n"
    "wins out of --samples runs (10000, at most 100 pushes each, choices from --seed, 1),\n"
    "the first pushes and how many of them keep the stage winnable, and the difficulty:\n"
    "8 per push + steps / 4 + 4 log2(positions + 1) + dead percent / 4\n"
    "+ 6 log2((samples + 1) / (wins + 1)) + 20 (first - winnable first) / first;\n"
    "then the measures of insight along a fewest-push plan (the decisions, traps and their\n"
    "depth, forced, repeated and chore pushes, the plans of at most the fewest pushes + 1,\n"
    "1000 runs of a careful player) and the insight score built from them.\n"
    "audit checks a stage, or every stage of FILE without STAGE, and prints one line per finding\n"
    "(--json: one JSON line per stage): a block, marked cell or inner water cell that can be\n"
    "taken away (a block lifted off, the floor made ground) leaving the fewest pushes and steps\n"
    "as they were; land (a floor the figure may stand on, at ground level or where she can walk\n"
    "from her start) that neither the figure nor a block ever reaches in any push-position\n"
    "(explored up to 300000 of them and 1G: --max-positions and --memory hold for the solver\n"
    "and the exploration alike); a toilet, pile or block not drawn whole in the first frame at\n"
    "640 x 480. Exit status 0: nothing found; 1: a finding; 3: a stage without a solution, or\n"
    "one the solver could not settle within its budget.\n"
    "hint plays COMMANDS on the stage and prints the next push of a fewest-pushes solution as\n"
    "JSON: the block (object number), its cell, the direction digit and the pushes left, or\n"
    "{\"dead\": true} when the stage can no longer be won (exit status 3: search limit reached).\n"
    "mirelon-tool --help (or -h) prints this text, mirelon-tool --version the tool's version.\n";

}  // namespace

std::string Printable(const std::string& text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string printable;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      printable += "\\x";
      printable += Hex[byte >> 4];
      printable += Hex[byte & 0xF];
    } else {
      if (c == '\\') printable += '\\';
      printable += c;
    }
  }
  return printable;
}

std::string SizeText(std::size_t bytes) {
  for (auto [shift, unit] : {std::pair{30, "G"}, {20, "M"}, {10, "K"}})
    if (bytes >= (std::size_t{1} << shift) && bytes % (std::size_t{1} << shift) == 0)
      return std::to_string(bytes >> shift) + unit;
  return std::to_string(bytes);
}

namespace {
// The search's budget, from the defaults of the solver and of the game's hint.
std::string BudgetNotes() {
  const TSolverLimits solve, hint = HintLimits();
  return "The budget of solve, grade and hint: --max-positions, the positions the search expands\n"
         "(solve and grade " +
         std::to_string(solve.MaxPositions) + ", hint " + std::to_string(hint.MaxPositions) +
         "), and --memory, the memory it may hold\n"
         "(solve and grade " +
         SizeText(solve.MaxBytes) + ", hint " + SizeText(hint.MaxBytes) +
         "), which bounds the positions it keeps; SIZE is bytes,\n"
         "or a number with K, M or G (KiB, MiB, GiB), from " +
         SizeText(LeastMemory) + " to " + SizeText(MostMemory) +
         ".\n"
         "hint searches as the game's hint does unless told otherwise.\n";
}
}  // namespace

// The whole usage: every command's line and the notes.
std::string FullUsage() {
  std::string text;
  for (const TCommandUsage& usage : CommandUsages)
    text += (text.empty() ? "usage: " : "       ") + std::string(usage.Line) + "\n";
  return text + UsageNotes + BudgetNotes() + MoreNotes;
}

const char* UsageLine(const std::string& command) {
  for (const TCommandUsage& usage : CommandUsages)
    if (command == usage.Name) return usage.Line;
  return nullptr;
}

std::string DescribeUsageError(const TUsageError& error) {
  if (const char* line = UsageLine(error.Command))
    return "mirelon-tool " + error.Command + ": " + error.Message + "\nusage: " + line + "\n";
  return (error.Message.empty() ? std::string() : "mirelon-tool: " + error.Message + "\n") + FullUsage();
}

namespace {

// A fault found while reading one command's arguments; ParseToolArguments adds the command.
struct TFault {
  std::string Message;
};

// An argument echoed in a message: between double quotes, escaped as Printable, a quote in it
// written \".
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : Printable(text)) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// A file name the command needs: an empty one is refused here, before any file is looked at.
void RequireName(const std::string& name, const char* what) {
  if (name.empty()) throw TFault{std::string("the ") + what + " name is empty"};
}

// A whole decimal number within [low, high], or a usage error naming `what`.
int Number(const std::string& text, int low, int high, const char* what) {
  bool digits = !text.empty() && text.size() <= 9;
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  int value = digits ? std::stoi(text) : low - 1;
  if (value < low || value > high)
    throw TFault{std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high) + ", not " + Quoted(text)};
  return value;
}

// A memory size: bytes, or a number with K, M or G (KiB, MiB, GiB), from LeastMemory to MostMemory.
std::size_t Size(const std::string& text, const char* what) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  std::string unit = text.substr(digits);
  int shift = unit.empty()                 ? 0
              : unit == "K" || unit == "k" ? 10
              : unit == "M" || unit == "m" ? 20
              : unit == "G" || unit == "g" ? 30
                                           : -1;
  std::size_t value = 0;
  bool fits = digits > 0 && digits <= 12 && shift >= 0;
  if (fits) value = static_cast<std::size_t>(std::stoull(text.substr(0, digits)));
  if (!fits || value > (MostMemory >> shift) || (value << shift) < LeastMemory)
    throw TFault{std::string(what) + " must be a size from 16M to 64G (bytes, or a number with K, M or G), not " +
                 Quoted(text)};
  return value << shift;
}

// The positional arguments must number from `least` to `most`.
void Expect(const std::vector<std::string>& args, std::size_t least, std::size_t most) {
  if (args.size() < least) throw TFault{"missing arguments"};
  if (args.size() > most) throw TFault{"unexpected argument " + Quoted(args[most])};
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
      if (i + 1 >= args.size()) throw TFault{"option " + arg + " needs a value"};
      options.Values.emplace_back(arg, args[++i]);
    } else {
      throw TFault{(arg.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + Quoted(arg)};
    }
  }
  return options;
}

// A command string of the move digits, the turns, "#" and "$", and of the characters in `more`.
void CheckCommands(const std::string& commands, const std::string& more = "") {
  std::size_t bad = commands.find_first_not_of("8246kjhl#$" + more);
  if (bad == std::string::npos) return;
  std::string allowed = "8 2 4 6 k j h l # $";
  for (char c : more) allowed += std::string(" ") + c;
  throw TFault{"COMMANDS may hold only " + allowed + ", not " + Quoted(commands.substr(bad, 1)) + " at position " +
               std::to_string(bad + 1)};
}

void ReadReplay(const std::vector<std::string>& args, TToolRequest& request) {
  Expect(args, 3, args.size());
  request.Stage = Number(args[1], 1, StageCount, "STAGE");
  CheckCommands(args[2], "ur");
  request.Second = args[2];
  for (const auto& [name, value] : Options(args, 3, {"--walk-frame", "--max-frames"}).Values) {
    if (name == "--walk-frame")
      request.WalkFrame = Number(value, 1, 1000, "--walk-frame");
    else
      request.MaxFrames = Number(value, 1, 100000000, "--max-frames");
  }
}

// Reads --max-positions or --memory, the search's budget; false for another option.
bool ReadBudget(const std::string& name, const std::string& value, TToolRequest& request) {
  if (name == "--max-positions")
    request.MaxPositions = static_cast<std::size_t>(Number(value, 1, 100000000, "--max-positions"));
  else if (name == "--memory")
    request.Memory = Size(value, "--memory");
  else
    return false;
  return true;
}

void ReadHint(const std::vector<std::string>& args, TToolRequest& request) {
  Expect(args, 3, args.size());
  request.Stage = Number(args[1], 1, StageCount, "STAGE");
  CheckCommands(args[2], "ur");
  request.Second = args[2];
  for (const auto& [name, value] : Options(args, 3, {"--max-positions", "--memory"}).Values)
    ReadBudget(name, value, request);
}

void ReadPath(const std::vector<std::string>& args, TToolRequest& request) {
  Expect(args, 4, 4);
  request.Stage = Number(args[1], 1, StageCount, "STAGE");
  request.Col = Number(args[2], 0, BoardSize - 1, "COL");
  request.Row = Number(args[3], 0, BoardSize - 1, "ROW");
}

void ReadConvert(const std::vector<std::string>& args, TToolRequest& request) {
  Expect(args, 2, 2);
  RequireName(args[1], "output");
  request.Second = args[1];
}

void ReadSolve(const std::vector<std::string>& args, TToolRequest& request) {
  Expect(args, 2, args.size());
  request.Stage = Number(args[1], 1, StageCount, "STAGE");
  for (const auto& [name, value] : Options(args, 2, {"--max-positions", "--memory"}).Values)
    ReadBudget(name, value, request);
}

void ReadVerify(const std::vector<std::string>& args, TToolRequest& request) {
  Expect(args, 3, 3);
  RequireName(args[1], "solution file");
  request.Second = args[1];
  request.Level = Number(args[2], 0, 5, "LEVEL");
}

void ReadGrade(const std::vector<std::string>& args, TToolRequest& request) {
  Expect(args, 2, args.size());
  request.Stage = Number(args[1], 1, StageCount, "STAGE");
  for (const auto& [name, value] : Options(args, 2, {"--max-positions", "--memory", "--samples", "--seed"}).Values) {
    if (ReadBudget(name, value, request))
      continue;
    else if (name == "--samples")
      request.Samples = Number(value, 0, 100000000, "--samples");
    else
      request.Seed = static_cast<std::uint64_t>(Number(value, 0, 999999999, "--seed"));
  }
}

void ReadAudit(const std::vector<std::string>& args, TToolRequest& request) {
  Expect(args, 1, args.size());
  std::size_t options = 1;
  if (args.size() > 1 && args[1].rfind("--", 0) != 0) {
    request.Stage = Number(args[1], 1, StageCount, "STAGE");
    options = 2;
  } else {
    request.AllStages = true;
  }
  TOptions given = Options(args, options, {"--max-positions", "--memory"}, {"--json"});
  request.Json = !given.Flags.empty();
  for (const auto& [name, value] : given.Values) ReadBudget(name, value, request);
}

void ReadShot(const std::vector<std::string>& args, TToolRequest& request) {
  Expect(args, 3, args.size());
  TShotOptions& options = request.Shot;
  options.Stage = request.Stage = Number(args[1], 1, StageCount, "STAGE");
  RequireName(args[2], "output");
  options.Output = args[2];
  TOptions given = Options(args, 3, {"--size", "--depth", "--hover"}, {"--menu", "--edit"});
  for (const std::string& flag : given.Flags) (flag == "--menu" ? options.Menu : options.Edit) = true;
  for (const auto& [name, value] : given.Values) {
    if (name == "--hover") {
      auto comma = value.find(',');
      if (comma == std::string::npos) throw TFault{"--hover must be COL,ROW, not " + Quoted(value)};
      options.Hover = TPoint{Number(value.substr(0, comma), 0, BoardSize - 1, "--hover's COL"),
                             Number(value.substr(comma + 1), 0, BoardSize - 1, "--hover's ROW")};
    } else if (name == "--size") {
      if (value != "640" && value != "800") throw TFault{"--size must be 640 or 800, not " + Quoted(value)};
      options.HighResolution = value == "800";
    } else {
      if (value != "8" && value != "16" && value != "24" && value != "32")
        throw TFault{"--depth must be 8, 16, 24 or 32, not " + Quoted(value)};
      options.Depth = std::stoi(value);
    }
  }
}

using TReader = void (*)(const std::vector<std::string>&, TToolRequest&);
constexpr std::pair<const char*, TReader> Readers[] = {
    {"replay", ReadReplay}, {"path", ReadPath}, {"convert", ReadConvert}, {"solve", ReadSolve},
    {"verify", ReadVerify}, {"shot", ReadShot}, {"hint", ReadHint},       {"grade", ReadGrade},
    {"audit", ReadAudit},
};

}  // namespace

TToolRequest ParseToolArguments(const std::vector<std::string>& arguments) {
  TToolRequest request;
  if (arguments.empty()) throw TUsageError{};
  request.Command = arguments[0];
  const bool help = request.Command == "--help" || request.Command == "-h";
  if (help || request.Command == "--version") {
    if (arguments.size() > 1) throw TUsageError{{}, "unexpected argument " + Quoted(arguments[1])};
    request.Command = help ? "help" : "version";
    return request;
  }
  std::vector<std::string> args(arguments.begin() + 1, arguments.end());
  for (const auto& [name, read] : Readers) {
    if (request.Command != name) continue;
    try {
      read(args, request);
      RequireName(args[0], request.Command == "convert" ? "input" : "stage file");
    } catch (const TFault& fault) {
      throw TUsageError{request.Command, fault.Message};
    }
    if (!args.empty()) request.File = args[0];
    return request;
  }
  throw TUsageError{{}, "unknown command " + Quoted(request.Command)};
}
