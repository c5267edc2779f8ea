// The player's progress: which stages of the built-in levels were cleared, with the best
// steps and the best pushes of each, and the file it is kept in between runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TGame;

constexpr int ProgressLevels = 5;  // the built-in levels 1..5; the user's own set is not kept
constexpr int ProgressStages = 15;

// A stage cleared in play, as the game hands it to the launcher.
struct TClearedStage {
  std::int32_t Level = 0;
  std::int32_t Stage = 0;
  std::int32_t Steps = 0;
  std::int32_t Pushes = 0;
  friend bool operator==(const TClearedStage&, const TClearedStage&) = default;
};

// What a game leaves for the launcher besides the stage set: the stages cleared (in order) and
// whether the level's ending was shown.
struct TGameResults {
  std::vector<TClearedStage> Cleared;
  bool LevelEnded = false;
};

// The best of one stage; the fewest steps and the fewest pushes may come from different games.
struct TStageBest {
  bool Cleared = false;
  std::int32_t Steps = 0;
  std::int32_t Pushes = 0;
  friend bool operator==(const TStageBest&, const TStageBest&) = default;
};

class TProgress {
 public:
  // Keeps a clear: marks the stage and lowers its best steps and pushes. Levels and stages out
  // of range are ignored. Returns whether anything changed.
  bool Record(const TClearedStage& cleared);
  // The best of level 1..5, stage 1..15 (an uncleared, empty entry out of range).
  TStageBest Best(int level, int stage) const;
  // How many stages of the level are cleared.
  int ClearedCount(int level) const;
  // The file's text (see Progress.cpp for the format).
  std::string Text() const;
  friend bool operator==(const TProgress&, const TProgress&) = default;

 private:
  std::array<std::array<TStageBest, ProgressStages>, ProgressLevels> Stages{};
};

// A progress file read: what could be read of it, and why the rest could not (empty when the
// whole file was read, or when there was none).
struct TProgressRead {
  TProgress Progress;
  std::string Error;
  // Not a progress file at all: nothing of it was taken.
  bool Foreign = false;
};

// Reads a progress file's text; `name` names it in the error.
TProgressRead ReadProgressText(const std::string& text, const std::string& name);
// Reads the file; a file that does not exist is an empty progress without an error.
TProgressRead LoadProgressFile(const std::string& path);
// Writes the file whole or not at all (its folder is made when missing); TFileError on failure.
void SaveProgressFile(const std::string& path, const TProgress& progress);
// Moves a file that could not be read out of the way, to PATH.bad (or PATH.bad2, ... when that
// is taken), so that writing the progress anew loses nothing of it. Returns the new name, or
// an empty string when it could not be moved.
std::string KeepUnreadableFile(const std::string& path);

// Called by the driver when a stage is cleared in play: a built-in level's stage whose solution
// was not shown is added to game.Results.
void RecordClearedStage(TGame& game);
