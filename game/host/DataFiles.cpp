// Where the program finds its data files, built or installed.
#include "game/host/DataFiles.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A function-local static, so the folder exists at its first use, even one made during static
// initialisation elsewhere.
std::string& DataFolderStore() {
  static std::string dir;
  return dir;
}

// An empty folder stays empty; "/" would send lookups to the root.
std::string WithSlash(std::string dir) { return dir.empty() || dir.back() == '/' ? dir : dir + "/"; }

// The error_code overload reports an unreadable path as no file instead of throwing.
bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

std::string ChooseDataDirectory(const std::string& programDir, const std::string& installedData) {
  std::string own = WithSlash(programDir);
  if (IsFile(fs::path(own) / "Stage1.Map") || installedData.empty()) return own;
  // The ".." parts are folded without touching the disk: "/game/bin/" with "../share" gives
  // "/game/share".
  fs::path shared = (fs::path(own) / installedData).lexically_normal();
  std::error_code ec;
  if (fs::is_directory(shared, ec)) return WithSlash(shared.string());
  return own;
}

void SetDataFolder(const std::string& dir) { DataFolderStore() = WithSlash(dir); }

const std::string& DataFolder() { return DataFolderStore(); }

std::string CurrentOrDataFile(const std::string& name) {
  const std::string& folder = DataFolder();
  if (folder.empty() || name.empty() || name.front() == '/' || IsFile(name)) return name;
  std::string candidate = folder + name;
  return IsFile(candidate) ? candidate : name;
}
