// mirelon-tool shot: a stage's first frame drawn by the game's own code, as a PNG.
#include "Shot.h"

#include <cstdio>

#include "Arguments.h"
#include "game/core/Errors.h"
#include "game/core/FileSave.h"
#include "game/core/Keys.h"
#include "game/host/MemoryHost.h"
#include "game/objects/Board.h"
#include "game/objects/System.h"
#include "tools/imagefile/PngWriter.h"

namespace {
platform::PixelLayout LayoutOfDepth(int depth) {
  switch (depth) {
    case 8: return platform::PixelLayout::Palette8;
    case 16: return platform::PixelLayout::Rgb565;
    case 24: return platform::PixelLayout::Rgb24;
    default: return platform::PixelLayout::Rgb32;
  }
}

imagefile::RgbaImage Picture(const TMemoryHost& host) {
  imagefile::RgbaImage image(ScreenWidth, ScreenHeight);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      std::uint32_t colour = host.ShownColour(x, y);
      image.Set(x, y, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    }
  return image;
}
}  // namespace

std::unique_ptr<THeadlessSession> ShotSession(const TShotOptions& options) {
  platform::PixelLayout layout = LayoutOfDepth(options.Depth);
  return std::make_unique<THeadlessSession>([layout] { return std::make_unique<TMemoryHost>(true, layout); });
}

bool TakeShot(THeadlessSession& session, const TShotOptions& options) {
  TGame& game = session.Game();
  game.Options.HighResolution = options.HighResolution;
  game.Options.FullScreen = 1;
  game.Options.EditMode = options.Edit;
  game.SelectedLevel = 0;
  game.SelectedStage = options.Stage;
  try {
    session.Start();
    session.Host().FrameCount = 0;  // no warm-up: the pointer stays off the picture
    if (options.Hover) {
      session.RunFrames(1);  // the view, and so the cell's place, is known after a frame
      TPoint box = CellBoxOrigin(game, options.Hover->X, options.Hover->Y);
      session.Host().MovePointer({box.X + 30, box.Y + 14});
    }
    if (options.Menu) session.Host().Press(vk::Escape);
    session.RunFrames(options.Menu ? 2 : 1);
  } catch (const TGameError& error) {
    std::fprintf(stderr, "mirelon-tool: %s\n", Printable(error.what()).c_str());
    return false;
  }
  std::vector<std::uint8_t> png = imagefile::EncodePng(Picture(static_cast<TMemoryHost&>(session.Host())));
  try {
    SaveFileWhole(options.Output, png.data(), png.size());
  } catch (const TFileError& error) {
    std::fprintf(stderr, "mirelon-tool: %s\n", Printable(error.what()).c_str());
    return false;
  }
  return true;
}
