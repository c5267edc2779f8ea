// icongen: writes the program's icon at every size of the desktop icon theme, drawn from the
// girl's picture on the sprite sheet.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "Icon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs(
        "usage: icongen SHEET.bmp OUTDIR\n"
        "  writes OUTDIR/tobrelle-N.png for N = 16, 24, 32, 48, 64, 128 and 256\n",
        stderr);
    return 2;
  }
  try {
    platform::BitmapLoad sheet = platform::LoadBitmapFile(argv[1]);
    if (!sheet.bitmap) throw std::runtime_error(sheet.error);
    std::filesystem::create_directories(argv[2]);
    for (int size : icongen::kIconSizes) {
      const auto bytes = imagefile::EncodePng(icongen::DrawIcon(*sheet.bitmap, size));
      const std::string name = std::string(argv[2]) + "/tobrelle-" + std::to_string(size) + ".png";
      std::ofstream file(name, std::ios::binary | std::ios::trunc);
      file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      if (!file.flush()) throw std::runtime_error("cannot write " + name);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "icongen: %s\n", error.what());
    return 1;
  }
  return 0;
}
