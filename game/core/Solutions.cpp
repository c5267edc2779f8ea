// Command-string playback, stored solutions ("AutoSol.Txt") and the move log ("AutoGrap.Txt").
//
// Solution file: text lines (CR LF or LF). For each built-in level n a header
// line "[n]", then one line per stage 1, 2, 3, ... Empty lines are not counted.
// A line is plain command characters, or "!" and the compressed form.
//
// Move-log file: two lines per dump, "<stage>" and the commands played since the
// stage was loaded (keys, click walks and pushes, a solution shown) followed by "$".
#include "game/core/Solutions.h"

#include <filesystem>

#include "game/core/CMap.h"
#include "game/core/Direction.h"
#include "game/core/Errors.h"
#include "game/core/FileSave.h"
#include "game/core/Game.h"
#include "game/core/GameHost.h"
#include "game/core/Keys.h"
#include "game/core/Notice.h"
#include "platform/Files.h"

namespace {
constexpr std::size_t MaxExpansion = 255;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A line "[n]" with a decimal n: the start of a level's section.
bool IsSectionHeader(const std::string& line) {
  if (line.size() < 3 || line.front() != '[' || line.back() != ']') return false;
  for (std::size_t i = 1; i + 1 < line.size(); ++i)
    if (!IsDigit(line[i])) return false;
  return true;
}
}  // namespace

std::string ExpandSolution(const std::string& line) {
  std::string result;
  std::size_t i = 1;  // after the leading "!"
  while (i < line.size() && result.size() < MaxExpansion) {
    char c = line[i];
    std::size_t count = 1;
    if (IsDigit(c)) {
      if (i + 1 >= line.size() || !IsDigit(line[i + 1])) break;  // outside the format: cut here
      count = static_cast<std::size_t>(line[i + 1] - '0');
      i += 2;
    } else {
      i += 1;
    }
    result.append(std::min(count, MaxExpansion - result.size()), c);
  }
  return result;
}

std::string TSolutionFile::Line(std::uint32_t level, int stage) const {
  std::string header = "[";  // built in steps: GCC 12 misreads a chain of + here (-Wrestrict)
  header += std::to_string(level);
  header += ']';
  auto section = Sections.find(header);
  if (section == Sections.end() || stage < 1 || static_cast<std::size_t>(stage) > section->second.size()) return {};
  const std::string& line = section->second[static_cast<std::size_t>(stage) - 1];
  return line[0] == '!' ? ExpandSolution(line) : line;
}

TSolutionFile ReadSolutionFile(const std::string& fileName) {
  platform::FileRead file = platform::ReadRegularFile(fileName, MaxSolutionFileBytes);
  if (!file) throw TLoadError(fileName, file.error);
  TSolutionFile solutions;
  std::vector<std::string>* section = nullptr;  // where the lines go; none before the first header
  std::size_t start = 0;
  while (start < file.bytes.size()) {
    std::size_t end = start;
    while (end < file.bytes.size() && file.bytes[end] != '\n') ++end;
    if (end - start > MaxSolutionLineBytes)
      throw TLoadError(fileName, "a line longer than " + std::to_string(MaxSolutionLineBytes) + " bytes",
                       static_cast<std::int64_t>(start));
    std::string line(file.bytes.begin() + static_cast<std::ptrdiff_t>(start),
                     file.bytes.begin() + static_cast<std::ptrdiff_t>(end));
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsSectionHeader(line)) {
      // A header seen again opens no second section: its lines belong to nobody.
      auto [at, fresh] = solutions.Sections.try_emplace(line);
      section = fresh ? &at->second : nullptr;
    } else if (section && !line.empty()) {
      section->push_back(std::move(line));
    }
  }
  return solutions;
}

std::string ReadSolution(const std::string& fileName, std::uint32_t level, int stage) {
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return {};
  return ReadSolutionFile(fileName).Line(level, stage);
}

void AppendMoveLog(const std::string& fileName, int stage, const std::string& moveLog) {
  std::string entry = "<";
  entry += std::to_string(stage);
  entry += ">\r\n";
  entry += moveLog;
  entry += "$\r\n";
  AppendToFile(fileName, entry.data(), entry.size());
}

void TSystem::PlaybackStep() {
  TGameHost& host = *Game->Host;
  if (KeyPressed(host.KeyState(vk::Escape)) || KeyPressed(host.KeyState(vk::RButton))) {
    ReplayOn = 0;
    return;
  }
  if (CommandWait > 0) {
    --CommandWait;
    return;
  }
  TPerson* figure = Player();
  if (figure && figure->Moving) {
    figure->Step();
    return;
  }
  CommandPos += 1;
  RunCommand(CommandPos <= static_cast<std::int32_t>(Commands.size()) ? Commands[CommandPos - 1] : '$', csPlayback);
}

// Every command that reaches the figure is logged, whoever gave it (the keys, a click's walk or
// push, a solution shown), so that the log played back leads to the same board.
void TSystem::RunCommand(char command, TCommandSource source) {
  const bool live = source == csKeys;
  TPerson* figure = Player();
  if (command == '$') {
    ReplayOn = 0;
  } else if (std::optional<TDirection> direction = DirectionOfDigit(command)) {
    if (figure) {
      TPoint delta = DeltaOf(*direction);
      TPoint from{figure->Col, figure->Row};
      figure->TryMove(delta.X, delta.Y);
      // At a walk frame of 1 the move has ended already.
      if (figure->Moving || figure->Col != from.X || figure->Row != from.Y) ++Counters.Steps;
    }
    MoveLog += command;
  } else if (std::optional<TDirection> turn = DirectionOfTurn(command)) {
    if (figure) figure->FaceToward(DeltaOf(*turn).X, DeltaOf(*turn).Y);
    MoveLog += command;
  } else if (command == '#') {
    if (TCharacter* object = ObjectInFront()) {
      if (live && Game->Options.SoundOn) Game->Host->PlaySound("Push.Wav");
      TPoint delta = figure->FacingDelta();
      object->TryMove(delta.X, delta.Y);
      if (object->Moving) ++Counters.Pushes;
    }
    MoveLog += command;
    if (!live) CommandWait = Game->WalkFrame + 1;
  }
}

void TSystem::ShowSolution() {
  if (Game->SelectedLevel < 1 || Game->SelectedLevel > 5) return;
  std::string fileName = ProgramDirectory() + "AutoSol.Txt";
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return;
  // The file is read before the stage is touched: a broken one leaves the stage in play as it
  // was, and the screen says what failed.
  TSolutionFile solutions;
  try {
    solutions = ReadSolutionFile(fileName);
  } catch (const TLoadError& error) {
    PostNotice(*Game, UnreadableSolutionNotice(error));
    return;
  }
  TMap& map = Game->Map;
  map.NextStage -= 1;
  map.LoadStage();
  ReplayOn = 1;
  CommandPos = 0;
  CommandWait = 0;
  Commands = solutions.Line(map.Level, map.NextStage - 1);
  Commands += '$';
  Counters.SolutionShown = 1;
}
