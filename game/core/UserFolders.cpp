#include "game/core/UserFolders.h"

#include <cstdlib>

namespace {

const char* const ProgramFolderName = "Tobrelle";

// An absolute path without its trailing slashes; empty for anything else and for "/" itself.
std::string AbsoluteFolder(const char* value) {
  if (!value || value[0] != '/') return {};
  std::string folder = value;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::string UserDataFolder(const TGetEnv& getEnv) {
  std::string data = AbsoluteFolder(getEnv("XDG_DATA_HOME"));
  if (data.empty()) {
    const std::string home = AbsoluteFolder(getEnv("HOME"));
    if (home.empty()) return {};
    data = home + "/.local/share";
  }
  return data + "/" + ProgramFolderName;
}

std::string UserDataFolder() { return UserDataFolder([](const char* name) { return std::getenv(name); }); }
