// The stage set kept aside at a signal's end, and found again at the next start.
#include "game/core/Recovery.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "game/core/FileSave.h"
#include "platform/Files.h"

namespace {
constexpr std::size_t MaxNameBytes = 4096;  // a path, with room to spare
}

bool SameStageSet(const TStageSet& a, const TStageSet& b) {
  for (int n = 1; n <= StageCount; ++n) {
    const TStageRecord& x = a[static_cast<std::size_t>(n)];
    const TStageRecord& y = b[static_cast<std::size_t>(n)];
    if (MakerString(x) != MakerString(y) || x.Floor != y.Floor || x.Height != y.Height || x.Object != y.Object)
      return false;
  }
  return true;
}

std::string RecoveredSetPath(const std::string& folder) { return folder + "/recovered.mdf"; }
std::string RecoveredFromPath(const std::string& folder) { return folder + "/recovered.from"; }

void KeepRecoveredSet(const std::string& folder, const TStageSet& stages, const std::string& belongsTo) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The set first: a set without its side record still counts, as one that belonged to no file.
  SaveFileWhole(RecoveredSetPath(folder), &stages[1], StageSetSize);
  const std::string line = belongsTo + "\n";
  SaveFileWhole(RecoveredFromPath(folder), line.data(), line.size());
}

TRecoveryFound FindRecoveredSet(const std::string& folder) {
  TRecoveryFound found;
  const std::string path = RecoveredSetPath(folder);
  std::error_code ec;
  if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) return found;
  platform::FileRead set = platform::ReadRegularFile(path, StageSetSize, platform::Oversize::Refuse);
  if (!set || set.bytes.size() != static_cast<std::size_t>(StageSetSize)) {
    found.State = TRecoveryState::Unreadable;
    found.Error = path + ": " +
                  (set ? "not a stage set (" + std::to_string(set.bytes.size()) + " bytes, not " +
                             std::to_string(StageSetSize) + ")"
                       : set.error);
    return found;
  }
  std::memcpy(&found.Stages[1], set.bytes.data(), StageSetSize);
  platform::FileRead from = platform::ReadRegularFile(RecoveredFromPath(folder), MaxNameBytes);
  if (from) {
    found.BelongsTo.assign(from.bytes.begin(), from.bytes.end());
    while (!found.BelongsTo.empty() && (found.BelongsTo.back() == '\n' || found.BelongsTo.back() == '\r'))
      found.BelongsTo.pop_back();
  }
  if (found.BelongsTo.empty()) {
    found.InFile = TStageSet{};  // a set never saved: what a reset leaves
  } else {
    TMap file;
    try {
      if (file.LoadStageFile(found.BelongsTo)) found.InFile = file.Stages;
    } catch (const std::exception&) {
      // A file that cannot be read any more: the recovered set is all there is.
    }
  }
  found.State =
      found.InFile && SameStageSet(*found.InFile, found.Stages) ? TRecoveryState::Same : TRecoveryState::Differs;
  return found;
}

bool RemoveRecoveredSet(const std::string& folder) {
  std::error_code ec, fromEc;
  std::filesystem::remove(RecoveredSetPath(folder), ec);
  std::filesystem::remove(RecoveredFromPath(folder), fromEc);
  return !ec && !fromEc;
}

std::string SetRecoveredSetAside(const std::string& folder) {
  const std::string path = RecoveredSetPath(folder), aside = path + ".bad";
  std::error_code ec;
  std::filesystem::remove(aside, ec);  // a file, or a link: never what one points at
  std::filesystem::rename(path, aside, ec);
  if (ec) return {};
  std::filesystem::remove(RecoveredFromPath(folder), ec);
  return aside;
}
