// A small board drawn from the sheet the way the game draws it, to judge how the pictures fit.
#pragma once

#include "Canvas.h"
#include "tools/imagefile/PngWriter.h"

namespace spritegen {

using imagefile::EncodePng;
using imagefile::RgbaImage;

/// A 640 x 480 frame of a sample board (every floor kind, a raised area, blocks, the girl, a pile,
/// a toilet, both hover boxes, the pointer and the caption bar), enlarged `scale` times.
/// `pileFrame` picks the pile picture and `figurePicture` the girl's (facing x 3 + walk frame).
RgbaImage ComposeScene(const Image& sheet, int scale, int pileFrame = 0, int figurePicture = 0);

}  // namespace spritegen
