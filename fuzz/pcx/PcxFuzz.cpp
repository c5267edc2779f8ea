// Fuzz target: any bytes as a PCX picture for the title window's loader.
//
// The input is the file. It is loaded twice: at the frame's corner, drawn at once and then shown
// when the file's length is a multiple of 64 (drawing the whole frame pixel by pixel, as the title
// window does, costs twenty loads);
// and placed at the offsets written in its header's resolution fields (bytes 12-15, which the
// loader does not read otherwise), so that the fuzzer also moves pictures over the frame's edges.
// The loader may beep, report or throw its read error (only for a file shorter than its palette
// block), and nothing else.
#include <QImage>
#include <cstdint>
#include <string>

#include "fuzz/common/FuzzSupport.h"
#include "game/launcher/ImageSub.h"

namespace {
constexpr std::size_t PaletteBlock = 769;

std::uint16_t Word(const std::uint8_t* data, std::size_t size, std::size_t at) {
  return at + 1 < size ? static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8)) : 0;
}

void Load(const std::string& path, std::size_t size, std::uint16_t x, std::uint16_t y, bool drawNow) {
  static QImage image(FrameWidth, FrameHeight, QImage::Format_RGB32);
  TImageSub loader(&image);
  int reports = 0;
  loader.Report.Beep = [&] { ++reports; };
  loader.Report.Message = [&](const std::string&) { ++reports; };
  try {
    loader.LoadPcx(path, x, y, drawNow);
  } catch (const TPcxReadError&) {
    fuzz::Require(size < PaletteBlock, "a file holding its palette block throws the read error");
    return;
  }
  if (drawNow) loader.Show();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string path = fuzz::WriteScratch("input.PCX", data, size);
  Load(path, size, 0, 0, size % 64 == 0);
  Load(path, size, Word(data, size, 12), Word(data, size, 14), false);
  return 0;
}
