// Fuzz target: the stage tool's command line.
//
// The input is the arguments after the program's name, separated by zero bytes. The command line
// is read into a request and never carried out. A request must hold only values in their ranges,
// and the values typed on the line where one was typed (the last one for an option given twice),
// the defaults elsewhere (a search's budget: none, so that the command's own holds); a refusal
// must name its fault and show that command's usage line, or the whole usage when there is no
// command or an unknown one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Arguments.h"
#include "fuzz/common/FuzzSupport.h"
#include "game/core/CMap.h"

namespace {
using TArguments = std::vector<std::string>;

// The ranges the usage promises, written out again here as a second opinion on the reader.
constexpr long long LowestLevel = 0;  // a stage-set file's own solutions
constexpr long long HighestLevel = 5;
constexpr long long HighestWalkFrame = 1000;
constexpr long long HighestCount = 100'000'000;  // --max-frames, --max-positions, --samples
constexpr long long HighestSeed = 999'999'999;
constexpr long long LeastMemoryBytes = 16LL << 20;  // --memory 16M
constexpr long long MostMemoryBytes = 64LL << 30;   // --memory 64G

// What a command takes: its positional arguments (FILE first), then options with a value and
// options alone, in any order and number.
struct TShape {
  std::string_view Name;
  std::size_t Positional;
  std::vector<std::string_view> Options;
  std::vector<std::string_view> Flags;
};

const std::vector<TShape>& Shapes() {
  static const std::vector<TShape> shapes = {
      {"replay", 3, {"--walk-frame", "--max-frames"}, {}},
      {"path", 4, {}, {}},
      {"convert", 2, {}, {}},
      {"solve", 2, {"--max-positions", "--memory"}, {}},
      {"grade", 2, {"--max-positions", "--memory", "--samples", "--seed"}, {}},
      {"verify", 3, {}, {}},
      {"hint", 3, {"--max-positions", "--memory"}, {}},
      {"shot", 3, {"--size", "--depth", "--hover"}, {"--menu", "--edit"}},
      // STAGE may be left out (every stage of FILE): see StageTyped.
      {"audit", 1, {"--max-positions", "--memory"}, {"--json"}},
  };
  return shapes;
}

const TShape* ShapeOf(std::string_view command) {
  for (const TShape& shape : Shapes())
    if (shape.Name == command) return &shape;
  return nullptr;
}

bool Among(const std::vector<std::string_view>& names, std::string_view name) {
  for (std::string_view known : names)
    if (known == name) return true;
  return false;
}

// Whether audit's optional STAGE was typed: an argument after FILE that is not an option.
bool StageTyped(const TArguments& arguments) {
  return arguments[0] == "audit" && arguments.size() > 2 && arguments[2].rfind("--", 0) != 0;
}

// The options part of an accepted line, read independently of the tool's reader.
struct TGiven {
  std::vector<std::pair<std::string, std::string>> Values;
  std::vector<std::string> Flags;

  const std::string* Last(std::string_view name) const {
    const std::string* found = nullptr;
    for (const auto& [option, value] : Values)
      if (option == name) found = &value;
    return found;
  }
  bool Has(std::string_view flag) const {
    for (const std::string& given : Flags)
      if (given == flag) return true;
    return false;
  }
};

TGiven GivenOptions(const TArguments& arguments, const TShape& shape) {
  TGiven given;
  for (std::size_t i = 1 + shape.Positional + (StageTyped(arguments) ? 1 : 0); i < arguments.size();) {
    const std::string& argument = arguments[i];
    if (Among(shape.Flags, argument)) {
      given.Flags.push_back(argument);
      i += 1;
    } else {
      fuzz::Require(Among(shape.Options, argument) && i + 1 < arguments.size(),
                    "a line with an unknown option or one without its value is taken");
      given.Values.emplace_back(argument, arguments[i + 1]);
      i += 2;
    }
  }
  return given;
}

// The number a text spells in decimal digits only; nothing for any other text.
std::optional<long long> Decimal(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The bytes a --memory text spells: decimal digits, then nothing (bytes) or one of K, M, G in
// either case (KiB, MiB, GiB); nothing for any other text.
std::optional<long long> Bytes(std::string_view text) {
  long long unit = 1;
  if (!text.empty()) {
    char last = text.back();
    unit = last == 'K' || last == 'k'   ? 1LL << 10
           : last == 'M' || last == 'm' ? 1LL << 20
           : last == 'G' || last == 'g' ? 1LL << 30
                                        : 1;
    if (unit > 1) text.remove_suffix(1);
  }
  std::optional<long long> count = Decimal(text);
  if (!count || *count > MostMemoryBytes / unit) return std::nullopt;
  return *count * unit;
}

void RequireWithin(long long value, long long low, long long high, const std::string& what) {
  fuzz::Require(value >= low && value <= high,
                what + " outside " + std::to_string(low) + ".." + std::to_string(high) + " is taken");
}

// A value read from the line: the number typed, within its range.
void RequireTyped(long long value, const std::string& typed, long long low, long long high, const std::string& what) {
  std::optional<long long> spelled = Decimal(typed);
  fuzz::Require(spelled && *spelled == value, what + " is not the number typed");
  RequireWithin(value, low, high, what);
}

// Every field in its range, whatever the command.
void CheckRanges(const TToolRequest& request) {
  RequireWithin(request.Stage, 1, StageCount, "a stage");
  RequireWithin(request.Col, 0, BoardSize - 1, "a column");
  RequireWithin(request.Row, 0, BoardSize - 1, "a row");
  RequireWithin(request.Level, LowestLevel, HighestLevel, "a level");
  RequireWithin(request.WalkFrame, 1, HighestWalkFrame, "a walk frame");
  RequireWithin(request.MaxFrames, 1, HighestCount, "a frame limit");
  if (request.MaxPositions)
    RequireWithin(static_cast<long long>(*request.MaxPositions), 1, HighestCount, "a position limit");
  if (request.Memory)
    RequireWithin(static_cast<long long>(*request.Memory), LeastMemoryBytes, MostMemoryBytes, "memory");
  RequireWithin(request.Samples, 0, HighestCount, "a sample count");
  RequireWithin(static_cast<long long>(request.Seed), 0, HighestSeed, "a seed");
  const TShotOptions& shot = request.Shot;
  RequireWithin(shot.Stage, 1, StageCount, "a shot's stage");
  fuzz::Require(shot.Depth == 8 || shot.Depth == 16 || shot.Depth == 24 || shot.Depth == 32,
                "a colour depth outside 8/16/24/32 is taken");
  if (shot.Hover) {
    RequireWithin(shot.Hover->X, 0, BoardSize - 1, "a hovered column");
    RequireWithin(shot.Hover->Y, 0, BoardSize - 1, "a hovered row");
  }
}

void CheckShot(const TToolRequest& request, const TArguments& arguments, const TGiven& given) {
  const TShotOptions& shot = request.Shot;
  const TShotOptions defaults;
  if (request.Command != "shot") {
    fuzz::Require(shot.Stage == defaults.Stage && shot.Output.empty() && shot.Depth == defaults.Depth &&
                      !shot.HighResolution && !shot.Menu && !shot.Edit && !shot.Hover,
                  "a command other than shot sets shot options");
    return;
  }
  fuzz::Require(shot.Stage == request.Stage, "the shot's stage is not the request's");
  fuzz::Require(shot.Output == arguments[3], "OUT.png is not the argument typed");
  fuzz::Require(!shot.Output.empty(), "an empty OUT.png is taken");
  fuzz::Require(shot.Menu == given.Has("--menu") && shot.Edit == given.Has("--edit"),
                "--menu or --edit is not as typed");
  const std::string* size = given.Last("--size");
  fuzz::Require(
      size ? (*size == "640" || *size == "800") && shot.HighResolution == (*size == "800") : !shot.HighResolution,
      "--size is not as typed");
  if (const std::string* depth = given.Last("--depth"))
    RequireTyped(shot.Depth, *depth, 8, 32, "--depth");
  else
    fuzz::Require(shot.Depth == defaults.Depth, "a colour depth is taken that was not typed");
  const std::string* hover = given.Last("--hover");
  fuzz::Require(hover ? shot.Hover.has_value() : !shot.Hover, "--hover is not as typed");
  if (!hover) return;
  std::size_t comma = hover->find(',');
  fuzz::Require(comma != std::string::npos, "--hover without a comma is taken");
  RequireTyped(shot.Hover->X, hover->substr(0, comma), 0, BoardSize - 1, "--hover's COL");
  RequireTyped(shot.Hover->Y, hover->substr(comma + 1), 0, BoardSize - 1, "--hover's ROW");
}

void CheckRequest(const TToolRequest& request, const TArguments& arguments) {
  CheckRanges(request);
  const TToolRequest defaults;
  if (request.Command == "help") {
    fuzz::Require(arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h"),
                  "help is taken for another line");
    fuzz::Require(request.File.empty() && request.Second.empty(), "help holds arguments");
    return;
  }
  if (request.Command == "version") {
    fuzz::Require(arguments.size() == 1 && arguments[0] == "--version", "version is taken for another line");
    fuzz::Require(request.File.empty() && request.Second.empty(), "version holds arguments");
    return;
  }
  const TShape* shape = ShapeOf(request.Command);
  fuzz::Require(shape && arguments[0] == request.Command, "a request for a command that was not typed");
  fuzz::Require(arguments.size() >= 1 + shape->Positional, "a line with arguments missing is taken");
  fuzz::Require(request.File == arguments[1], "FILE is not the argument typed");
  fuzz::Require(!request.File.empty(), "an empty FILE is taken");
  const TGiven given = GivenOptions(arguments, *shape);
  const std::string_view command = request.Command;

  const bool staged = command != "convert" && command != "verify" && (command != "audit" || StageTyped(arguments));
  fuzz::Require(request.AllStages == (command == "audit" && !staged), "every stage is taken, or not, against the line");
  fuzz::Require(request.Json == (command == "audit" && given.Has("--json")), "--json is not as typed");
  if (staged)
    RequireTyped(request.Stage, arguments[2], 1, StageCount, "STAGE");
  else
    fuzz::Require(request.Stage == defaults.Stage, "a stage is taken that was not typed");

  if (command == "path") {
    RequireTyped(request.Col, arguments[3], 0, BoardSize - 1, "COL");
    RequireTyped(request.Row, arguments[4], 0, BoardSize - 1, "ROW");
  } else {
    fuzz::Require(request.Col == defaults.Col && request.Row == defaults.Row, "a cell is taken that was not typed");
  }

  if (command == "verify")
    RequireTyped(request.Level, arguments[3], LowestLevel, HighestLevel, "LEVEL");
  else
    fuzz::Require(request.Level == defaults.Level, "a level is taken that was not typed");

  if (command == "replay" || command == "hint") {
    fuzz::Require(request.Second == arguments[3], "COMMANDS is not the argument typed");
    // Both play their commands through the undoable playback, which takes u and r.
    fuzz::Require(request.Second.find_first_not_of("8246kjhl#$ur") == std::string::npos,
                  "commands with other characters are taken");
  } else if (command == "convert" || command == "verify") {
    fuzz::Require(request.Second == arguments[2], "OUT or SOLUTIONS is not the argument typed");
    fuzz::Require(!request.Second.empty(), "an empty OUT or SOLUTIONS is taken");
  } else {
    fuzz::Require(request.Second.empty(), "a second argument is taken that the command has not");
  }

  auto option = [&](std::string_view name, long long value, long long fallback, long long low, long long high) {
    if (const std::string* typed = given.Last(name))
      RequireTyped(value, *typed, low, high, std::string(name));
    else
      fuzz::Require(value == fallback, std::string(name) + " is not its default when not typed");
  };
  option("--walk-frame", request.WalkFrame, defaults.WalkFrame, 1, HighestWalkFrame);
  option("--max-frames", request.MaxFrames, defaults.MaxFrames, 1, HighestCount);
  // The search's budget: what was typed, or nothing, so that each command's own holds.
  if (const std::string* typed = given.Last("--max-positions")) {
    fuzz::Require(request.MaxPositions.has_value(), "--max-positions is typed but not taken");
    RequireTyped(static_cast<long long>(*request.MaxPositions), *typed, 1, HighestCount, "--max-positions");
  } else {
    fuzz::Require(!request.MaxPositions, "a position limit is taken that was not typed");
  }
  if (const std::string* typed = given.Last("--memory")) {
    std::optional<long long> bytes = Bytes(*typed);
    fuzz::Require(request.Memory && bytes && *bytes == static_cast<long long>(*request.Memory),
                  "--memory is not the size typed");
  } else {
    fuzz::Require(!request.Memory, "a memory budget is taken that was not typed");
  }
  option("--samples", request.Samples, defaults.Samples, 0, HighestCount);
  option("--seed", static_cast<long long>(request.Seed), static_cast<long long>(defaults.Seed), 0, HighestSeed);
  CheckShot(request, arguments, given);
}

void CheckRefusal(const TUsageError& error, const TArguments& arguments) {
  std::string text = DescribeUsageError(error);
  if (const char* line = UsageLine(error.Command)) {
    fuzz::Require(!arguments.empty() && arguments[0] == error.Command, "a refusal for a command that was not typed");
    fuzz::Require(!error.Message.empty(), "a refusal names no fault");
    fuzz::Require(text.find("usage: " + std::string(line) + "\n") != std::string::npos,
                  "a refusal does not show its command's usage line");
    return;
  }
  fuzz::Require(error.Command.empty(), "a refusal for an unknown command names one");
  fuzz::Require(!error.Message.empty() || arguments.empty(), "a refusal names no fault");
  fuzz::Require(text.find(FullUsage()) != std::string::npos, "a refusal without a known command shows no usage");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TArguments arguments;
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (size > 0) arguments.push_back(current);
  try {
    CheckRequest(ParseToolArguments(arguments), arguments);
  } catch (const TUsageError& error) {
    CheckRefusal(error, arguments);
  }
  return 0;
}
