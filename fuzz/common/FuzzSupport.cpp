// Helpers shared by the fuzz targets.
#include "fuzz/common/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fuzz {

namespace {
void RemoveScratch();

std::string MakeScratch() {
  std::string base = std::filesystem::temp_directory_path().string();
  std::string pattern = base + "/tobrelle-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) Fail("cannot make a scratch folder in " + base);
  std::atexit(RemoveScratch);
  return pattern + "/";
}

void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(ScratchDir(), ec);
}
}  // namespace

// Never destroyed, so that the exit handler that removes the folder still finds its name.
const std::string& ScratchDir() {
  static const std::string* dir = new std::string(MakeScratch());
  return *dir;
}

std::string WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::string path = ScratchDir() + name;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  file.close();
  if (!file) Fail("cannot write the scratch file " + path);
  return path;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void Fail(std::string_view what) {
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace fuzz
