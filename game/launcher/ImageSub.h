// TImageSub: a 256-colour PCX picture in a fixed 640 x 480 frame of palette indices, shown on an image.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include "game/core/Errors.h"

class QImage;

constexpr int FrameWidth = 640;
constexpr int FrameHeight = 480;

// A PCX file that is open but cannot be read far enough: shorter than its palette block, or a
// seek or read that failed. It names the file, what failed and, where known, the byte offset.
class TPcxReadError : public TLoadError {
 public:
  using TLoadError::TLoadError;
};

// How a TImageSub reports a file it cannot use. The defaults sound the desktop's beep and show
// an error box; a window that loads while painting puts its own in (see TTitleForm).
struct TImageReport {
  std::function<void()> Beep;
  std::function<void(const std::string& message)> Message;
};

// The reports a new TImageSub starts with: the desktop's beep and a modal error box.
TImageReport DefaultImageReport();

class TImageSub {
 public:
  // Draws on dc (may be null: then Show and the draw-now path draw nothing). The image is used
  // but never owned. Pixels, palette and colours start at zero.
  explicit TImageSub(QImage* dc);

  // Loads a PCX picture into Pixels at (xOffset, yOffset) of the frame, and its palette when it
  // brings one. A name without "." gets ".PCX"; a relative name is found in the current directory.
  // A file that cannot be opened: beep and Message, nothing loaded. A header that is not an 8-bit
  // PCX: beep only, nothing decoded. A file shorter than 769 bytes, or a failed seek or read,
  // throws TPcxReadError. drawNow also draws the whole frame pixel by pixel with PictureColors.
  void LoadPcx(const std::string& name, std::uint16_t xOffset, std::uint16_t yOffset, bool drawNow);
  // Shows the whole frame on dc at (0, 0) through the 6-bit palette (each component times 4).
  void Show();

  // The palette index of frame pixel (x, y), row 0 at the top.
  std::uint8_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(FrameHeight - 1 - y) * FrameWidth + x]; }

  QImage* DC;
  // Palette indices, rows bottom-up: the first stored row is the bottom line of the frame.
  std::array<std::uint8_t, FrameWidth * FrameHeight> Pixels{};
  // The picture's palette, 6 bits per component (0-63), red, green, blue.
  std::array<std::array<std::uint8_t, 3>, 256> PicturePalette{};
  // The picture's palette at 8 bits as colour values 0x00BBGGRR.
  std::array<std::uint32_t, 256> PictureColors{};
  TImageReport Report;

 private:
  void ReadPalette(std::FILE* file, const std::string& name);
  void Decode(std::FILE* file, const std::string& name, std::uint16_t width, std::uint16_t height,
              std::uint16_t xOffset, std::uint16_t yOffset);
  void DrawPixelByPixel();
};
