// The stage set kept aside when the program is ended by a signal (a logout, Ctrl+C) with edits
// not saved to its file, and found again at the next start.
//
// Two files in the user's data folder: "recovered.mdf", a stage-set file (StageFiles.cpp) written
// whole, and "recovered.from", one line of UTF-8 naming the file the set was last loaded from or
// saved to (empty for a set never saved). A recovered set is identical to that file when every
// stage has the same layers and maker name; a set that belonged to no file is compared with the
// empty set.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "game/core/CMap.h"

using TStageSet = std::array<TStageRecord, StageCount + 1>;  // 1..15; entry 0 unused

// Whether two sets hold the same stages: the same layers and maker names (compared by their
// meaningful bytes, so what follows a name's length byte does not count).
bool SameStageSet(const TStageSet& a, const TStageSet& b);

// "FOLDER/recovered.mdf" and "FOLDER/recovered.from".
std::string RecoveredSetPath(const std::string& folder);
std::string RecoveredFromPath(const std::string& folder);

// Keeps the set in the folder (made when missing), each file whole (SaveFileWhole). Throws
// TFileError naming the file and the reason.
void KeepRecoveredSet(const std::string& folder, const TStageSet& stages, const std::string& belongsTo);

// What the folder holds.
enum class TRecoveryState {
  None,        // no recovered set
  Same,        // one identical to the file it belonged to: nothing to offer
  Differs,     // one with edits that file lacks: to be offered
  Unreadable,  // "recovered.mdf" is not a whole stage set (short, foreign, not a regular file)
};
struct TRecoveryFound {
  TRecoveryState State = TRecoveryState::None;
  TStageSet Stages{};               // the recovered set (Same, Differs)
  std::string BelongsTo;            // the file it belonged to, or empty
  std::optional<TStageSet> InFile;  // that file's stages as they are on disk, when it could be read
  std::string Error;                // why it is unreadable (Unreadable)
};
TRecoveryFound FindRecoveredSet(const std::string& folder);

// Removes both files; true when none is left.
bool RemoveRecoveredSet(const std::string& folder);
// Moves an unreadable "recovered.mdf" aside to "recovered.mdf.bad" (replacing an older one) and
// removes "recovered.from"; the new name, or empty when it could not be moved.
std::string SetRecoveredSetAside(const std::string& folder);
