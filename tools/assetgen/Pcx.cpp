// The PCX encoder.
//
// The file written (little-endian): a 128-byte header (manufacturer 10, version 5, encoding 1,
// 8 bits per pixel, Xmin 0, Ymin 0, Xmax width - 1, Ymax height - 1, 72 dpi both ways, a zero
// 16-colour palette, reserved 0, 1 plane, bytes per line = width (the game's reader takes a row
// as width bytes, so odd widths are not padded), palette type 1, zeros to the end); then each row run-length coded: a run of 2 to 63 equal bytes, or a
// single byte of 0xC0 or above, is the marker 0xC0 + count and the byte, any other byte stands
// for itself; then the marker 12 and the palette as 256 x (red, green, blue).
#include "Pcx.h"

namespace assetgen {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::size_t at, int value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void EncodeRow(std::vector<std::uint8_t>& out, const std::uint8_t* row, int length) {
  int x = 0;
  while (x < length) {
    int run = 1;
    while (x + run < length && run < 63 && row[x + run] == row[x]) ++run;
    if (run > 1 || row[x] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
    out.push_back(row[x]);
    x += run;
  }
}

}  // namespace

std::vector<std::uint8_t> EncodePcx(const IndexedImage& image) {
  const int bytesPerLine = image.Width;
  std::vector<std::uint8_t> out(128, 0);
  out[0] = 10;
  out[1] = 5;
  out[2] = 1;
  out[3] = 8;
  Put16(out, 8, image.Width - 1);
  Put16(out, 10, image.Height - 1);
  Put16(out, 12, 72);
  Put16(out, 14, 72);
  out[65] = 1;
  Put16(out, 66, bytesPerLine);
  Put16(out, 68, 1);
  std::vector<std::uint8_t> row(bytesPerLine, 0);
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) row[x] = image.At(x, y);
    EncodeRow(out, row.data(), bytesPerLine);
  }
  out.push_back(12);
  for (const auto& entry : image.Palette) out.insert(out.end(), entry.begin(), entry.end());
  return out;
}

}  // namespace assetgen
