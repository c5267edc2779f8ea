// Command-string playback, stored solutions ("AutoSol.Txt") and the move log ("AutoGrap.Txt").
//
// Solution file: text lines (CR LF or LF). For each built-in level n a header
// line "[n]", then one line per stage 1, 2, 3, ... Empty lines are not counted.
// A line is plain command characters, or "!" and the compressed form.
//
// Move-log file: two lines per dump, "<stage>" and the keys recorded since the
// stage was loaded followed by "$".
#include "game/core/Solutions.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/core/CMap.h"
#include "game/core/Errors.h"
#include "game/core/GameHost.h"
#include "game/core/Keys.h"
#include "game/objects/System.h"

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

TPoint MoveDelta(char c) {
  switch (c) {
    case '8': return {1, 0};
    case '2': return {-1, 0};
    case '4': return {0, -1};
    default: return {0, 1};  // '6'
  }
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

std::string ReadSolution(const std::string& fileName, std::uint32_t level, int stage) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return {};
  std::string header = "[";
  header += std::to_string(level);
  header += ']';
  std::string line;
  bool inSection = false;
  int count = 0;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inSection) {
      inSection = line == header;
      continue;
    }
    if (line.empty()) continue;
    if (IsSectionHeader(line)) return {};  // the level has fewer stages
    if (++count == stage) return !line.empty() && line[0] == '!' ? ExpandSolution(line) : line;
  }
  return {};
}

void AppendMoveLog(const std::string& fileName, int stage, const std::string& moveLog) {
  std::ofstream file(fileName, std::ios::binary | std::ios::app);
  if (file) file << '<' << stage << ">\r\n" << moveLog << "$\r\n";
  file.flush();
  if (!file) throw TFileError(fileName + ": " + std::strerror(errno ? errno : EIO));
}

void TSystem::PlaybackStep() {
  if (KeyPressed(GameHost->KeyState(vk::Escape)) || KeyPressed(GameHost->KeyState(vk::RButton))) {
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
  char c = CommandPos <= static_cast<std::int32_t>(Commands.size()) ? Commands[CommandPos - 1] : '$';
  switch (c) {
    case '$':
      ReplayOn = 0;
      break;
    case '8': case '2': case '4': case '6':
      if (figure) {
        TPoint delta = MoveDelta(c);
        figure->TryMove(delta.X, delta.Y);
      }
      break;
    case '#':
      if (TCharacter* object = ObjectInFront()) {
        TPoint delta = figure->FacingDelta();
        object->TryMove(delta.X, delta.Y);
      }
      CommandWait = WalkFrame + 1;
      break;
    default:
      break;
  }
}

void TSystem::ShowSolution() {
  if (SelectedLevel < 1 || SelectedLevel > 5) return;
  std::string fileName = ProgramDirectory() + "AutoSol.Txt";
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return;
  GameMap->NextStage -= 1;
  GameMap->LoadStage();
  ReplayOn = 1;
  CommandPos = 0;
  CommandWait = 0;
  Commands = ReadSolution(fileName, GameMap->Level, GameMap->NextStage - 1);
  Commands += '$';
}
