// assetgen: writes the launcher's tunes, push sound and title picture into a folder.
#include <cstdio>
#include <exception>
#include <fstream>
#include <set>
#include <string>

#include "Assets.h"

// Exit status 2 means a missing folder argument or an unknown name; 1 means that making or writing
// an asset failed.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: assetgen DIR [NAME...]\n"
                 "  writes HerMap1.Mid, Nemo1.Mid, HerTecno.Mid, Push.Wav and Title.PCX into DIR\n"
                 "  (only the NAMEs given, when any)\n");
    return 2;
  }
  // With argc == 2 the range is empty, and an empty set selects every asset; repeated names
  // collapse into one.
  std::set<std::string> wanted(argv + 2, argv + argc);
  try {
    // A name the generator does not make is named, not skipped.
    const auto assets = assetgen::MakeAssets();
    std::set<std::string> known;
    for (const auto& asset : assets) known.insert(asset.FileName);
    // All names are checked before the first file is opened, so one misspelled name leaves the
    // folder untouched.
    for (const std::string& name : wanted) {
      if (!known.count(name)) {
        std::fprintf(stderr, "assetgen: no such file to write: \"%s\"\n", name.c_str());
        return 2;
      }
    }
    int written = 0;
    for (const auto& asset : assets) {
      if (!wanted.empty() && !wanted.count(asset.FileName)) continue;
      std::string path = std::string(argv[1]) + "/" + asset.FileName;
      // Binary mode keeps Windows from expanding each 0x0A byte to CR LF.
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(asset.Bytes.data()), static_cast<std::streamsize>(asset.Bytes.size()));
      // A failed open also ends here, because write leaves the stream failed; files written
      // earlier stay.
      if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return 1;
      }
      ++written;
    }
    if (written == 0) {
      std::fprintf(stderr, "assetgen: no such file to write\n");
      return 2;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "assetgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
