// Scratch folders and file helpers of the launcher tests.
#include "Fixtures.h"

#include "tests/common/ScratchFolder.h"

#include <unistd.h>
#include <fstream>
#include <iterator>

TScratchDir::TScratchDir() : Dir(testfs::MakeUniqueFolder("launcher-test")), Previous(std::filesystem::current_path()) {
  std::filesystem::current_path(Dir);
}

TScratchDir::~TScratchDir() {
  std::filesystem::current_path(Previous);
  std::error_code ec;
  std::filesystem::remove_all(Dir, ec);
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
