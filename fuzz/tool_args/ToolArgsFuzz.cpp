// Fuzz target: the stage tool's command line.
//
// The input is the arguments after the program's name, separated by zero bytes. The command line
// is read into a request and never carried out. A request must hold only values in their ranges;
// a refusal must name its fault and, for a known command, show that command's usage line.
#include <cstdint>
#include <string>
#include <vector>

#include "Arguments.h"
#include "fuzz/common/FuzzSupport.h"
#include "game/core/CMap.h"

namespace {
bool Within(int value, int low, int high) { return value >= low && value <= high; }

void CheckRequest(const TToolRequest& request) {
  fuzz::Require(Within(request.Stage, 1, StageCount), "a stage outside 1..15 is taken");
  fuzz::Require(Within(request.Col, 0, BoardSize - 1) && Within(request.Row, 0, BoardSize - 1),
                "a cell off the board is taken");
  fuzz::Require(Within(request.Level, 1, 5), "a level outside 1..5 is taken");
  fuzz::Require(Within(request.WalkFrame, 1, 1000), "a walk frame outside 1..1000 is taken");
  fuzz::Require(request.MaxPositions >= 1, "a search of no positions is taken");
  const bool playsCommands = request.Command == "replay" || request.Command == "hint";
  fuzz::Require(!playsCommands || request.Second.find_first_not_of("8246#$ur") == std::string::npos,
                "commands with other characters are taken");
  int depth = request.Shot.Depth;
  fuzz::Require(depth == 8 || depth == 16 || depth == 24 || depth == 32, "a colour depth outside 8/16/24/32");
}

void CheckRefusal(const TUsageError& error) {
  std::string text = DescribeUsageError(error);
  fuzz::Require(text.find("usage: mirelon-tool") != std::string::npos, "a refusal shows no usage");
  if (UsageLine(error.Command))
    fuzz::Require(!error.Message.empty() && text.find('\n') + 1 < text.size(), "a refusal names no fault");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments;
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
    CheckRequest(ParseToolArguments(arguments));
  } catch (const TUsageError& error) {
    CheckRefusal(error);
  }
  return 0;
}
