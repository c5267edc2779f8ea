// Reading and writing 8-bit RGB PNG pictures for golden-image tests (through libpng).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jttest {

struct TRgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // red, green, blue per pixel, rows from the top
};

/// Writes the image; false when the file cannot be written.
bool WritePng(const std::string& path, const TRgbImage& image);
/// Reads any PNG as 8-bit RGB; false (and message set) when it cannot be read.
bool ReadPng(const std::string& path, TRgbImage& image, std::string& message);

}  // namespace jttest
