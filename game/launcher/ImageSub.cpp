// The PCX loader of the title picture: 8-bit run-length pixels and a 256-entry palette.
//
// The PCX file as read here (little-endian; nothing else of the file is consulted):
//   offset 0     1 byte   manufacturer, must be 10
//   offset 3     1 byte   bits per pixel, must be 8
//   offset 4     4 x u16  Xmin, Ymin, Xmax, Ymax: width = Xmax - Xmin + 1, height = Ymax - Ymin + 1
//                         (16-bit arithmetic; a row is always width bytes, whatever the
//                         bytes-per-line, plane and version fields say)
//   offset 128   ...      pixel data, row after row from the top: a byte 0xC0-0xFF sets a run of
//                         (byte & 0x3F) copies of the next byte (0xC0 sets none), any other byte is
//                         one pixel
//   size - 769   1 byte   12 when a palette follows
//   size - 768   768      256 x (red, green, blue), 8 bits each
// Pixels that would land outside the 640 x 480 frame (a picture too big for its offsets) and the
// part of a run that passes the end of its row are dropped; the next byte starts the next row.
#include "game/launcher/ImageSub.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPainter>

#include "platform/Files.h"

namespace {

constexpr int HeaderSize = 128;
constexpr int PaletteBlock = 769;  // marker byte and 768 palette bytes at the end of the file
constexpr int BlockSize = 2048;    // the pixel data is read in blocks of this size
constexpr std::uint8_t PaletteMarker = 12;
constexpr std::size_t MaxPcxBytes = 64u << 20;

// The decoder's position; it carries over from one block of the file to the next.
struct TDecodeState {
  std::uint16_t Run = 0;
  std::uint16_t Column = 0;
  std::uint16_t Row = 0;
};

// Closes the file on every way out of LoadPcx.
struct TFileCloser {
  std::FILE* File;
  ~TFileCloser() {
    if (File) std::fclose(File);
  }
};

// What the box says of a picture that could not be opened. The carriage return puts the name on
// a line of its own; a file that is there but cannot be a picture also says why, and one past the
// size limit says so with both sizes rather than that it is missing.
std::string CannotOpenMessage(const std::string& fileName, const std::string& whyNot) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(fileName, ec);
  if (!ec && std::filesystem::is_regular_file(fileName, ec) && size > MaxPcxBytes)
    return "PCX 파일이 너무 큽니다: " + std::to_string(size) + " 바이트 (최대 " + std::to_string(MaxPcxBytes) +
           " 바이트).\r( " + fileName + " )";
  std::string what = whyNot == std::strerror(ENOENT) ? fileName : fileName + ": " + whyNot;
  return "PCX 파일을 찾을 수 없습니다.\r( " + what + " )";
}

QRgb ToQRgb(std::uint32_t colour) { return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

}  // namespace

TImageReport DefaultImageReport() {
  TImageReport report;
  report.Beep = [] { QApplication::beep(); };
  report.Message = [](const std::string& message) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(),
                          QString::fromStdString(message));
  };
  return report;
}

TImageSub::TImageSub(QImage* dc) : DC(dc), Report(DefaultImageReport()) {}

void TImageSub::LoadPcx(const std::string& name, std::uint16_t xOffset, std::uint16_t yOffset, bool drawNow) {
  Pixels.fill(0);
  std::string fileName = name.find('.') == std::string::npos ? name + ".PCX" : name;
  // Only a regular file is opened (a FIFO would wait for a writer); no real picture comes near
  // the size limit.
  std::string whyNot;
  TFileCloser file{platform::OpenRegularFile(fileName, MaxPcxBytes, whyNot)};
  if (!file.File) {
    if (Report.Beep) Report.Beep();
    if (Report.Message) Report.Message(CannotOpenMessage(fileName, whyNot));
    return;
  }
  ReadPalette(file.File, fileName);

  std::uint8_t header[HeaderSize] = {};
  if (std::fseek(file.File, 0, SEEK_SET) != 0) throw TPcxReadError(fileName, "cannot seek to the header");
  std::size_t got = std::fread(header, 1, HeaderSize, file.File);
  if (got < 4 || header[0] != 10 || header[3] != 8) {
    if (Report.Beep) Report.Beep();
    return;
  }
  auto word = [&](int at) { return static_cast<std::uint16_t>(header[at] | (header[at + 1] << 8)); };
  auto width = static_cast<std::uint16_t>(word(8) - word(4) + 1);
  auto height = static_cast<std::uint16_t>(word(10) - word(6) + 1);
  Decode(file.File, fileName, width, height, xOffset, yOffset);
  if (drawNow) DrawPixelByPixel();
}

void TImageSub::ReadPalette(std::FILE* file, const std::string& name) {
  std::uint8_t block[PaletteBlock];
  if (std::fseek(file, 0, SEEK_END) != 0) throw TPcxReadError(name, "cannot seek to the end");
  long size = std::ftell(file);
  if (size < PaletteBlock)
    throw TPcxReadError(
        name, "read beyond end of file (" + std::to_string(size) + " bytes, shorter than the 769-byte palette block)");
  if (std::fseek(file, size - PaletteBlock, SEEK_SET) != 0 || std::fread(block, 1, PaletteBlock, file) != PaletteBlock)
    throw TPcxReadError(name, "cannot read the palette block", size - PaletteBlock);
  if (block[0] != PaletteMarker) return;  // no palette: the previous one stays
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t* rgb = block + 1 + 3 * i;
    PictureColors[i] = rgb[0] | (rgb[1] << 8) | (static_cast<std::uint32_t>(rgb[2]) << 16);
    for (int k = 0; k < 3; ++k) PicturePalette[i][k] = static_cast<std::uint8_t>(rgb[k] >> 2);
  }
}

void TImageSub::Decode(std::FILE* file, const std::string& name, std::uint16_t width, std::uint16_t height,
                       std::uint16_t xOffset, std::uint16_t yOffset) {
  if (width == 0 || height == 0) return;
  if (std::fseek(file, HeaderSize, SEEK_SET) != 0)
    throw TPcxReadError(name, "cannot seek to the pixel data", HeaderSize);
  auto put = [&](int column, int row, std::uint8_t value) {
    int x = column + xOffset, y = row + yOffset;
    if (column < width && x < FrameWidth && y < FrameHeight)
      Pixels[static_cast<std::size_t>(FrameHeight - 1 - y) * FrameWidth + x] = value;
  };
  // Rows at or below the frame's bottom can change nothing, so reading stops there too.
  const int lastRow = std::min<int>(height, FrameHeight - yOffset);
  TDecodeState s;
  std::uint8_t block[BlockSize];
  while (s.Row < lastRow) {
    std::size_t got = std::fread(block, 1, BlockSize, file);
    if (got == 0) break;  // the data ends early: the rest stays at index 0
    for (std::size_t i = 0; i < got && s.Row < lastRow; ++i) {
      std::uint8_t byte = block[i];
      if (s.Run > 0) {
        for (int k = 0; k < s.Run && s.Column + k < width; ++k) put(s.Column + k, s.Row, byte);
        s.Column = static_cast<std::uint16_t>(std::min<int>(s.Column + s.Run, width));
        s.Run = 0;
      } else if (byte >= 0xC0) {
        s.Run = byte & 0x3F;
      } else {
        put(s.Column, s.Row, byte);
        ++s.Column;
      }
      if (s.Column >= width) {
        s.Column = 0;
        ++s.Row;
      }
    }
  }
}

void TImageSub::DrawPixelByPixel() {
  if (!DC || DC->isNull()) return;
  const int w = std::min(FrameWidth, DC->width()), h = std::min(FrameHeight, DC->height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) DC->setPixel(x, y, ToQRgb(PictureColors[At(x, y)]));
}

void TImageSub::Show() {
  if (!DC || DC->isNull()) return;
  QImage frame(FrameWidth, FrameHeight, QImage::Format_Indexed8);
  QList<QRgb> table(256);
  for (int i = 0; i < 256; ++i)
    table[i] = qRgb(PicturePalette[i][0] * 4, PicturePalette[i][1] * 4, PicturePalette[i][2] * 4);
  frame.setColorTable(table);
  // The frame is stored bottom-up; the image is top-down.
  for (int y = 0; y < FrameHeight; ++y)
    std::memcpy(frame.scanLine(y), &Pixels[static_cast<std::size_t>(FrameHeight - 1 - y) * FrameWidth], FrameWidth);
  QPainter painter(DC);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, frame);
}
