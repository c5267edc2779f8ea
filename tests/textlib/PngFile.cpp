// Reading and writing 8-bit RGB PNG pictures through libpng's simplified interface.
#include "PngFile.h"

#include <png.h>

#include <cstring>

namespace jttest {

bool WritePng(const std::string& path, const TRgbImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.Width);
  png.height = png_uint_32(image.Height);
  png.format = PNG_FORMAT_RGB;
  const int ok = png_image_write_to_file(&png, path.c_str(), 0, image.Pixels.data(), 0, nullptr);
  png_image_free(&png);
  return ok != 0;
}

bool ReadPng(const std::string& path, TRgbImage& image, std::string& message) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    message = png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  image.Width = int(png.width);
  image.Height = int(png.height);
  image.Pixels.assign(PNG_IMAGE_SIZE(png), 0);
  const int ok = png_image_finish_read(&png, nullptr, image.Pixels.data(), 0, nullptr);
  if (ok == 0) message = png.message;
  png_image_free(&png);
  return ok != 0;
}

}  // namespace jttest
