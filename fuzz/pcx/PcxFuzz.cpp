// Fuzz target: any bytes as a PCX picture for the title window's loader.
//
// The input is the file. It is loaded twice: at the frame's corner, drawn at once and then shown
// when the file's length is a multiple of 64 (drawing the whole frame pixel by pixel, as the title
// window does, costs twenty loads);
// and placed at the offsets written in its header's resolution fields (bytes 12-15, which the
// loader does not read otherwise), so that the fuzzer also moves pictures over the frame's edges.
// The loader throws its read error, naming the file, exactly for a file shorter than its palette
// block; otherwise it beeps once exactly for a header that is not an 8-bit PCX; it never reports
// the file missing (it is there), and does nothing else.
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

void Load(const std::string& path, const std::uint8_t* data, std::size_t size, std::uint16_t x, std::uint16_t y,
          bool drawNow) {
  static QImage image(FrameWidth, FrameHeight, QImage::Format_RGB32);
  TImageSub loader(&image);
  int beeps = 0, messages = 0;
  loader.Report.Beep = [&] { ++beeps; };
  loader.Report.Message = [&](const std::string&) { ++messages; };
  bool thrown = false;
  try {
    loader.LoadPcx(path, x, y, drawNow);
  } catch (const TPcxReadError& error) {
    thrown = true;
    fuzz::Require(error.File == path, "the read error does not name the file");
  }
  fuzz::Require(thrown == (size < PaletteBlock), thrown ? "a file holding its palette block throws the read error"
                                                        : "a file shorter than its palette block is read");
  // The file is there, so there is nothing to report but a header that is not an 8-bit PCX.
  fuzz::Require(messages == 0, "a file that is there is reported as not found");
  const bool pcxHeader = size >= 4 && data[0] == 10 && data[3] == 8;
  fuzz::Require(beeps == (thrown || pcxHeader ? 0 : 1), "a beep other than once for a header that is not an 8-bit PCX");
  if (drawNow && !thrown) loader.Show();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string path = fuzz::WriteScratch("input.PCX", data, size);
  Load(path, data, size, 0, 0, size % 64 == 0);
  Load(path, data, size, Word(data, size, 12), Word(data, size, 14), false);
  return 0;
}
