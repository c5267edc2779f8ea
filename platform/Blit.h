// Pixel-copy kernels behind Blt and BltFast (private to the platform library).
#pragma once

#include "platform/PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

/// The runs of pixels outside a colour key, row by row, for a whole surface: the keyed copy then
/// moves each run with one block copy instead of testing every pixel.
struct OpaqueRuns {
  struct Run {
    std::uint16_t begin, end;  // columns [begin, end)
  };
  bool valid = false;
  std::uint64_t version = 0;  // the surface version the runs were built from
  std::uint32_t low = 0, high = 0;
  std::vector<std::uint32_t> rowStart;  // runs of row y: [rowStart[y], rowStart[y + 1])
  std::vector<Run> runs;
};

/// The opaque pixels of one source rectangle of a keyed picture, as byte spans: the runs of the
/// whole picture cut to the rectangle once, so that copying it needs no clipping and no walk over
/// empty rows, only one span after another.
struct PictureRuns {
  struct Span {
    std::uint32_t row;             // rows from the rectangle's top
    std::uint32_t offset, length;  // bytes from the rectangle's left edge; length > 0
  };
  std::vector<Span> spans;  // top row first, left to right within a row
};

/// Where pixels are: the first pixel of a rectangle and the bytes from one row to the next.
struct PixelSpan {
  std::uint8_t* at;
  std::ptrdiff_t pitch;
};
struct ConstPixelSpan {
  const std::uint8_t* at;
  std::ptrdiff_t pitch;
};

/// Finds the runs of a width x height picture outside the key range [low, high].
void BuildRuns(OpaqueRuns& runs, ConstPixelSpan picture, int width, int height, PixelLayout layout, std::uint32_t low,
               std::uint32_t high);

/// Cuts the runs to the rectangle (left, top, width x height) of their picture.
void BuildPictureRuns(PictureRuns& picture, const OpaqueRuns& runs, int left, int top, int width, int height,
                      int bytesPerPixel);

/// Copies the opaque spans of a picture rectangle; source points at the rectangle's top-left pixel.
void CopyPicture(PixelSpan dest, ConstPixelSpan source, const PictureRuns& picture);

/// Copies width x height pixels unchanged. The two areas must not overlap.
void CopyRect(PixelSpan dest, ConstPixelSpan source, int width, int height, int bytesPerPixel);

/// Copies the source rectangle (left, top, width x height) through its runs: only pixels outside
/// the key reach dest. source points at pixel (left, top) of the picture the runs describe.
void CopyRuns(PixelSpan dest, ConstPixelSpan source, const OpaqueRuns& runs, int left, int top, int width, int height,
              int bytesPerPixel);

/// Fills width x height pixels with a stored value.
void FillRect(PixelSpan dest, int width, int height, PixelLayout layout, std::uint32_t value);

/// A stretching copy: destination pixel (i, j) of a destWidth x destHeight rectangle takes the source
/// pixel under its centre in a sourceWidth x sourceHeight rectangle. Only destination pixels with i in
/// [firstColumn, lastColumn) and j in [firstRow, lastRow) are written, which is how clipping is done;
/// with keyed, source pixels in [low, high] are skipped. dest points at destination pixel
/// (firstColumn, firstRow), source at the source rectangle's top-left pixel.
struct StretchJob {
  int destWidth, destHeight, sourceWidth, sourceHeight;
  int firstColumn, lastColumn, firstRow, lastRow;
  bool keyed;
  std::uint32_t low, high;
};
void StretchRect(PixelSpan dest, ConstPixelSpan source, const StretchJob& job, PixelLayout layout);

/// The same as StretchRect one pixel at a time through LoadPixel and StorePixel: the plain form the
/// faster kernels are checked against.
void StretchRectReference(PixelSpan dest, ConstPixelSpan source, const StretchJob& job, PixelLayout layout);

}  // namespace platform
