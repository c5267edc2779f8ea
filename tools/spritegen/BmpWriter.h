// Writes a palette picture as an uncompressed 8-bit Windows bitmap file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"

namespace spritegen {

/// The complete file bytes of `image` with `palette` (layout documented in BmpWriter.cpp).
std::vector<std::uint8_t> EncodeBmp(const Image& image, const std::array<Rgb, 256>& palette);

/// Writes bytes to a file; throws std::runtime_error naming the file when it cannot be written.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace spritegen
