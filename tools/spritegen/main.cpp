// spritegen: writes the game's sprite sheet VIMB1 as a bitmap file, and previews of it on request.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "BmpWriter.h"
#include "Scene.h"
#include "Sheet.h"

namespace {

constexpr const char* kUsage =
    "usage: spritegen [OUT.bmp] [--png SHEET.png] [--scene SCENE.png] [--scale N]\n"
    "  OUT.bmp      the sprite sheet (640 x 480, 256 colours)\n"
    "  --png        an enlarged preview of the sheet, transparent pixels as a checker\n"
    "  --scene      a sample board drawn from the sheet as the game draws it\n"
    "  --scale N    enlargement of the previews, 1 to 8 (default 2)\n"
    "  --crop X,Y,W,H  show only this rectangle (unenlarged pixels) in the previews\n"
    "  --pose N     the girl's picture in the sample board, 0 to 11 (facing x 3 + frame)\n";

struct Options {
  std::string bmp, png, scene;
  int scale = 2;
  int pose = 0;  // the girl's picture in the sample board
  int crop[4] = {0, 0, 0, 0};
};

/// The previewed rectangle of a picture, when one was asked for.
spritegen::RgbaImage Cropped(const spritegen::RgbaImage& image, const Options& options) {
  if (options.crop[2] <= 0 || options.crop[3] <= 0) return image;
  const int s = options.scale;
  spritegen::RgbaImage out(options.crop[2] * s, options.crop[3] * s);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const int sx = x + options.crop[0] * s, sy = y + options.crop[1] * s;
      if (sx >= image.width || sy >= image.height) continue;
      const auto* p = &image.pixels[(static_cast<std::size_t>(sy) * image.width + sx) * 4];
      out.Set(x, y, p[0], p[1], p[2], p[3]);
    }
  return out;
}

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--png" && hasValue)
      options.png = argv[++i];
    else if (arg == "--scene" && hasValue)
      options.scene = argv[++i];
    else if (arg == "--scale" && hasValue)
      options.scale = std::atoi(argv[++i]);
    else if (arg == "--pose" && hasValue)
      options.pose = std::atoi(argv[++i]);
    else if (arg == "--crop" && hasValue)
      std::sscanf(argv[++i], "%d,%d,%d,%d", &options.crop[0], &options.crop[1], &options.crop[2], &options.crop[3]);
    else if (!arg.empty() && arg[0] != '-' && options.bmp.empty())
      options.bmp = arg;
    else
      return false;
  }
  const bool anyOutput = !options.bmp.empty() || !options.png.empty() || !options.scene.empty();
  return anyOutput && options.scale >= 1 && options.scale <= 8 && options.pose >= 0 && options.pose < 12;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  using namespace spritegen;
  try {
    const Image sheet = BuildSheet();
    if (!options.bmp.empty()) WriteFile(options.bmp, EncodeBmp(sheet, Palette()));
    if (!options.png.empty()) WriteFile(options.png, EncodePng(Cropped(Preview(sheet, options.scale), options)));
    if (!options.scene.empty()) {
      const RgbaImage scene = ComposeScene(sheet, options.scale, 0, options.pose);
      WriteFile(options.scene, EncodePng(Cropped(scene, options)));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "spritegen: %s\n", error.what());
    return 1;
  }
  return 0;
}
