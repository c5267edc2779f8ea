// Scratch folders of the tests: each made under the temporary folder with a name no other test or
// run can have (mkdtemp), and removed with everything in it (FIFOs too) when the test is done.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testfs {

// Makes a new folder "PREFIX-XXXXXX" under the temporary folder; throws when it cannot.
inline std::filesystem::path MakeUniqueFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder like " + pattern);
  return pattern;
}

class TScratchFolder {
 public:
  explicit TScratchFolder(const std::string& prefix = "tobrelle-test") : Dir(MakeUniqueFolder(prefix)) {}
  ~TScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Dir, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return Dir; }
  std::string File(const std::string& name) const { return (Dir / name).string(); }

 private:
  std::filesystem::path Dir;
};

}  // namespace testfs
