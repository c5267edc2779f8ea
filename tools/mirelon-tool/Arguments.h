// The tool's command line read into a request, apart from carrying it out, so that it can be
// tested and fuzzed on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Geometry.h"

// What `shot` is asked to draw.
struct TShotOptions {
  int Stage = 1;
  std::string Output;
  bool HighResolution = false;  // 800 x 600 instead of 640 x 480
  int Depth = 32;               // 8, 16, 24 or 32 bits per pixel, full screen
  bool Menu = false;            // with the play menu open
  bool Edit = false;            // as the stage editor shows it
  std::optional<TPoint> Hover;  // the pointer on this cell's face
};

// One command line, checked: every number in its range, every option known.
struct TToolRequest {
  std::string Command;  // "replay", "path", "convert", "solve", "verify", "shot", "hint", "grade", "audit",
                        // "help" or "version"
  std::string File;     // FILE, or IN for convert
  std::string Second;   // COMMANDS, OUT or SOLUTIONS
  int Stage = 1;
  int Col = 0, Row = 0;
  int Level = 1;
  int WalkFrame = 3;
  int MaxFrames = 100000;
  // The search's budget where it was typed (solve, grade, hint); unset, each command's own.
  std::optional<std::size_t> MaxPositions;
  std::optional<std::size_t> Memory;  // bytes
  int Samples = 10'000;               // grade: random pushing runs
  std::uint64_t Seed = 1;             // grade: their choices
  bool AllStages = false;             // audit: no STAGE given, every stage of the set
  bool Json = false;                  // audit: one JSON line per stage
  TShotOptions Shot;
};

// The fewest and most bytes --memory takes.
constexpr std::size_t LeastMemory = std::size_t{16} << 20;
constexpr std::size_t MostMemory = std::size_t{64} << 30;

// A command line the tool cannot take. `Command` is the command it was for (empty when there was
// none or it is unknown); `Message` names the argument at fault.
struct TUsageError {
  std::string Command;
  std::string Message;
};

// Reads the arguments after the program's name; throws TUsageError.
TToolRequest ParseToolArguments(const std::vector<std::string>& arguments);

// A text as the tool echoes it: a control character as \xNN (two hex digits) and a backslash
// doubled, so that what was typed never reaches the terminal raw and reads back unambiguously.
std::string Printable(const std::string& text);

// A memory size as --memory takes it: "1G", "384M", "1536K", or bytes.
std::string SizeText(std::size_t bytes);

// The whole usage text: every command's line, then notes.
std::string FullUsage();
// The usage line of one command; null for a command the tool does not know.
const char* UsageLine(const std::string& command);
// What to print for a usage error: the fault and that command's line, or the whole usage.
std::string DescribeUsageError(const TUsageError& error);
