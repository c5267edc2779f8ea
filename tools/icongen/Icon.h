// The program's icon: the girl's head and shoulders from the sprite sheet, fitted into a square.
#pragma once

#include <array>

#include "platform/Bitmap.h"
#include "tools/imagefile/PngWriter.h"

namespace icongen {

/// The square sizes the icon is made in (the usual sizes of a desktop icon theme).
constexpr std::array<int, 7> kIconSizes = {16, 24, 32, 48, 64, 128, 256};

/// The icon of size x size pixels drawn from an indexed sprite sheet (index 0 transparent): the
/// head and shoulders of the girl facing the viewer, trimmed to her pixels and centred with a
/// small margin, enlarged by a whole factor where that fills the icon and otherwise scaled by
/// averaging. The same sheet always gives the same pixels. Throws std::runtime_error when the sheet is not an indexed 640 x 480 picture or the
/// girl's picture on it is empty.
imagefile::RgbaImage DrawIcon(const platform::Bitmap& sheet, int size);

}  // namespace icongen
