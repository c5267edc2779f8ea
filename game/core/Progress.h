// The player's progress: which stages of the built-in levels were cleared, with the best
// steps and the best pushes of each, and the file it is kept in between runs and shared by runs
// at once.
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
  // Takes in the other's clears: each stage keeps the fewer steps and the fewer pushes of both.
  // Returns whether anything changed.
  bool Merge(const TProgress& other);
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

// What became of a save of the progress into its file.
struct TProgressSave {
  // The file's clears and the ones handed in, the better of each stage: what the file holds now
  // when it was written.
  TProgress Merged;
  bool Written = false;
  // Why it was not written; empty when it was.
  std::string Error;
  // Why the file could not be read whole (what could be read of it is merged); empty when it could.
  std::string ReadError;
  // Where such a file was moved before the write; empty when none was.
  std::string KeptAside;
  // Why the save went on without the lock; empty when it held the lock.
  std::string LockError;
};

// How long a save waits for another run's save to end before it writes without the lock.
constexpr int ProgressLockMilliseconds = 10000;

// Merges progress into the file at path and writes the result whole (SaveProgressFile), so that
// two runs of the program at once never erase each other's clears. Reading, merging and writing
// hold an advisory lock on the file PATH.lock beside it; a lock not had within lockMilliseconds
// (or a lock file that cannot be used) is given up and the save goes on without it, saying why.
// A file that cannot be read whole gives what can be read of it and is moved aside first
// (KeepUnreadableFile); when it cannot be moved, nothing is written. Never throws for a fault of
// the file or its folder: the result says what happened.
TProgressSave MergeIntoProgressFile(const std::string& path, const TProgress& progress,
                                    int lockMilliseconds = ProgressLockMilliseconds);

// Called by the driver when a stage is cleared in play, before the next stage is loaded: a
// built-in level's stage whose solution was not shown is added to game.Results and handed to
// game.KeepClear.
void RecordClearedStage(TGame& game);
