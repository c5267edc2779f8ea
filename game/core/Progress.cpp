// The progress file and the record of cleared stages.
//
// The file is text in UTF-8 without a byte order mark, lines ended by LF (a CR before it is
// allowed):
//   line 1: "Tobrelle progress 1" (anything else: not a progress file, nothing of it is taken)
//   then one line per cleared stage: LEVEL STAGE STEPS PUSHES, decimal, separated by single
//   blanks; LEVEL 1..5, STAGE 1..15, STEPS and PUSHES 0..9999999 (the best of each).
// Empty lines and lines beginning with "#" are skipped. A line that breaks these rules is
// reported (the first one, by number) and skipped; the lines that can be read are kept. A stage
// named twice keeps the best of both. The file is at most 64 KiB.
//
// Every run of the program writes the whole file at each clear, after reading it again and
// merging, under an advisory lock (flock) on the empty file "progress.txt.lock" beside it.
#include "game/core/Progress.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "game/core/CMap.h"
#include "game/core/Errors.h"
#include "game/core/FileSave.h"
#include "game/core/Game.h"
#include "platform/Files.h"

namespace {
const std::string Header = "Tobrelle progress 1";
constexpr std::int32_t MaxCount = 9999999;
constexpr std::size_t MaxFileSize = 64 * 1024;

bool InRange(int level, int stage) {
  return level >= 1 && level <= ProgressLevels && stage >= 1 && stage <= ProgressStages;
}

// A decimal number of at most 7 digits, or -1.
std::int32_t Number(const std::string& word) {
  if (word.empty() || word.size() > 7 ||
      !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return std::stoi(word);
}

// One record line; false when it breaks the format.
bool ReadLine(const std::string& line, TClearedStage& out) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (true) {
    std::size_t blank = line.find(' ', start);
    words.push_back(line.substr(start, blank - start));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  if (words.size() != 4) return false;
  std::int32_t values[4];
  for (int i = 0; i < 4; ++i)
    if ((values[i] = Number(words[static_cast<std::size_t>(i)])) < 0) return false;
  out = {values[0], values[1], values[2], values[3]};
  return InRange(out.Level, out.Stage);
}

}  // namespace

bool TProgress::Record(const TClearedStage& cleared) {
  if (!InRange(cleared.Level, cleared.Stage) || cleared.Steps < 0 || cleared.Pushes < 0) return false;
  TStageBest& best = Stages[static_cast<std::size_t>(cleared.Level - 1)][static_cast<std::size_t>(cleared.Stage - 1)];
  TStageBest before = best;
  std::int32_t steps = std::min(cleared.Steps, MaxCount), pushes = std::min(cleared.Pushes, MaxCount);
  best.Steps = best.Cleared ? std::min(best.Steps, steps) : steps;
  best.Pushes = best.Cleared ? std::min(best.Pushes, pushes) : pushes;
  best.Cleared = true;
  return !(best == before);
}

bool TProgress::Merge(const TProgress& other) {
  bool changed = false;
  for (int level = 1; level <= ProgressLevels; ++level)
    for (int stage = 1; stage <= ProgressStages; ++stage) {
      const TStageBest best = other.Best(level, stage);
      if (best.Cleared) changed = Record({level, stage, best.Steps, best.Pushes}) || changed;
    }
  return changed;
}

TStageBest TProgress::Best(int level, int stage) const {
  if (!InRange(level, stage)) return {};
  return Stages[static_cast<std::size_t>(level - 1)][static_cast<std::size_t>(stage - 1)];
}

int TProgress::ClearedCount(int level) const {
  int count = 0;
  for (int stage = 1; stage <= ProgressStages; ++stage) count += Best(level, stage).Cleared ? 1 : 0;
  return count;
}

std::string TProgress::Text() const {
  std::string text = Header + "\n";
  for (int level = 1; level <= ProgressLevels; ++level)
    for (int stage = 1; stage <= ProgressStages; ++stage) {
      TStageBest best = Best(level, stage);
      if (!best.Cleared) continue;
      text += std::to_string(level) + " " + std::to_string(stage) + " " + std::to_string(best.Steps) + " " +
              std::to_string(best.Pushes) + "\n";
    }
  return text;
}

TProgressRead ReadProgressText(const std::string& text, const std::string& name) {
  TProgressRead read;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1) {
      if (line == Header) continue;
      read.Foreign = true;
      read.Error = name + ": not a progress file";
      return read;
    }
    if (line.empty() || line[0] == '#') continue;
    TClearedStage cleared;
    if (ReadLine(line, cleared)) {
      read.Progress.Record(cleared);
    } else if (read.Error.empty()) {
      read.Error = name + ": line " + std::to_string(number) + " is not LEVEL STAGE STEPS PUSHES";
    }
  }
  if (number == 0) {
    read.Foreign = true;
    read.Error = name + ": empty, not a progress file";
  }
  return read;
}

TProgressRead LoadProgressFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !ec) return {};
  TProgressRead read;
  // Read without waiting on a FIFO and without taking more than a progress file can hold.
  platform::FileRead file = platform::ReadRegularFile(path, MaxFileSize);
  if (!file) {
    read.Foreign = true;
    read.Error = path + ": " + file.error;
    return read;
  }
  return ReadProgressText(std::string(file.bytes.begin(), file.bytes.end()), path);
}

void SaveProgressFile(const std::string& path, const TProgress& progress) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::string text = progress.Text();
  SaveFileWhole(path, text.data(), text.size());
}

std::string KeepUnreadableFile(const std::string& path) {
  std::error_code ec;
  for (int n = 1; n <= 100; ++n) {
    std::string kept = path + ".bad" + (n == 1 ? std::string() : std::to_string(n));
    if (std::filesystem::exists(kept, ec) || ec) continue;
    std::filesystem::rename(path, kept, ec);
    return ec ? std::string() : kept;
  }
  return {};
}

TProgressSave MergeIntoProgressFile(const std::string& path, const TProgress& progress, int lockMilliseconds) {
  TProgressSave save;
  save.Merged = progress;
  if (path.empty()) {
    save.Error = "no progress file";
    return save;
  }
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);  // a failure shows in the write
  const TLockFile lock(path + ".lock", lockMilliseconds);
  save.LockError = lock.Error;
  const TProgressRead read = LoadProgressFile(path);
  save.Merged.Merge(read.Progress);
  save.ReadError = read.Error;
  if (!read.Error.empty()) {
    save.KeptAside = KeepUnreadableFile(path);
    if (save.KeptAside.empty() && (std::filesystem::exists(path, ec) || ec)) {
      save.Error = read.Error + "; it could not be moved aside";
      return save;
    }
  }
  try {
    SaveProgressFile(path, save.Merged);
    save.Written = true;
  } catch (const TFileError& error) {
    save.Error = error.what();
  }
  return save;
}

void RecordClearedStage(TGame& game) {
  const TMap& map = game.Map;
  const TStageCounters& counters = game.System.Counters;
  if (game.Options.EditMode || counters.SolutionShown) return;
  const int level = static_cast<int>(map.Level), stage = static_cast<int>(map.NextStage) - 1;
  if (!InRange(level, stage)) return;
  const TClearedStage cleared{level, stage, counters.Steps, counters.Pushes};
  game.Results.Cleared.push_back(cleared);
  if (game.KeepClear) game.KeepClear(cleared);
}
