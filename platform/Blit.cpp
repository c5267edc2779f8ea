// Pixel-copy kernels: plain copies, colour-keyed copies through cached runs, fills and stretching.
#include "platform/Blit.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {

namespace {

// The stored value of the Bytes-byte pixel at p, read in one go (little-endian like LoadPixel).
template <int Bytes>
inline std::uint32_t Load(const std::uint8_t* p) {
  // Only the low Bytes bytes of value are written and the rest stay zero, so bytes 11 22 33 of a
  // 3-byte pixel load as 0x332211. On a big-endian machine the same copy would land in the high
  // bytes, hence the shifting branch.
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t value = 0;
    // Reads exactly Bytes bytes, so the last 3-byte pixel of a buffer is not read past its end.
    std::memcpy(&value, p, Bytes);
    return value;
  } else {
    std::uint32_t value = 0;
    for (int b = 0; b < Bytes; ++b) value |= std::uint32_t(p[b]) << (8 * b);
    return value;
  }
}

// N bytes from one place to another through a register (N a constant: a single move).
template <std::size_t N>
inline void Move(std::uint8_t* to, const std::uint8_t* from) {
  std::uint8_t held[N];
  std::memcpy(held, from, N);
  std::memcpy(to, held, N);
}

// Copies n > 0 bytes. Runs of sprites are short, so they are copied here with a few overlapping
// moves rather than through a library call each; long ones go to memcpy.
inline void CopyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  if (n >= 32) {
    // The first 32 and the last 32 bytes together cover 32 to 64 bytes. For n = 40 the moves write
    // bytes 0 to 31 and 8 to 39; the overlap just stores the same values twice.
    if (n <= 64) {
      Move<16>(to, from);
      Move<16>(to + 16, from + 16);
      Move<16>(to + n - 32, from + n - 32);
      Move<16>(to + n - 16, from + n - 16);
      return;
    }
    if (n <= 128) {
      for (std::size_t i = 0; i < 64; i += 16) Move<16>(to + i, from + i);
      // The last 64 bytes, counted back from the end: for n = 100 the first loop covers 0 to 63
      // and this one 36 to 99.
      for (std::size_t i = n - 64; i < n; i += 16) Move<16>(to + i, from + i);
      return;
    }
    if (n > 512) {
      std::memcpy(to, from, n);
      return;
    }
    // The strict comparison stops with 1 to 32 bytes left, which the two moves after the loop
    // finish by counting back from the end. For n = 130 the loop covers 0 to 127 and the tail 98
    // to 129.
    for (std::size_t i = 0; i + 32 < n; i += 32) {
      Move<16>(to + i, from + i);
      Move<16>(to + i + 16, from + i + 16);
    }
    Move<16>(to + n - 32, from + n - 32);
    Move<16>(to + n - 16, from + n - 16);
  } else if (n >= 16) {
    Move<16>(to, from);
    Move<16>(to + n - 16, from + n - 16);
  } else if (n >= 8) {
    Move<8>(to, from);
    Move<8>(to + n - 8, from + n - 8);
  } else if (n >= 4) {
    Move<4>(to, from);
    Move<4>(to + n - 4, from + n - 4);
  } else if (n >= 2) {
    Move<2>(to, from);
    Move<2>(to + n - 2, from + n - 2);
  } else {
    *to = *from;
  }
}

// Alternates between skipping keyed pixels and extending a run of the others. A row of six pixels
// whose columns 0, 1 and 4 are keyed yields the runs [2, 4) and [5, 6).
template <int Bytes>
void BuildRunsOf(OpaqueRuns& runs, ConstPixelSpan picture, int width, int height, std::uint32_t low,
                 std::uint32_t high) {
  auto keyed = [low, high](const std::uint8_t* p) {
    std::uint32_t value = Load<Bytes>(p);
    return value >= low && value <= high;
  };
  for (int y = 0; y < height; ++y) {
    // Recorded before the row adds its runs, so a fully keyed row has the same start as the row
    // after it and reads as empty.
    runs.rowStart[std::size_t(y)] = std::uint32_t(runs.runs.size());
    const std::uint8_t* row = picture.at + std::ptrdiff_t(y) * picture.pitch;
    int x = 0;
    while (x < width) {
      while (x < width && keyed(row + std::ptrdiff_t(x) * Bytes)) ++x;
      int begin = x;
      while (x < width && !keyed(row + std::ptrdiff_t(x) * Bytes)) ++x;
      // A row ending in keyed pixels leaves begin equal to x, and no empty run is stored. Columns
      // are kept in 16 bits, so width must not exceed 65535.
      if (x > begin) runs.runs.push_back({std::uint16_t(begin), std::uint16_t(x)});
    }
  }
}

}  // namespace

// Rebuilds the runs in place and records the key they were made for. The version field is not
// touched here, so keeping it in step with the surface is up to the caller.
void BuildRuns(OpaqueRuns& runs, ConstPixelSpan picture, int width, int height, PixelLayout layout, std::uint32_t low,
               std::uint32_t high) {
  // One entry more than there are rows, so that the last row also finds its end at rowStart[y +
  // 1].
  runs.rowStart.assign(std::size_t(height) + 1, 0);
  runs.runs.clear();
  switch (BytesPerPixel(layout)) {
    case 1: BuildRunsOf<1>(runs, picture, width, height, low, high); break;
    case 2: BuildRunsOf<2>(runs, picture, width, height, low, high); break;
    case 3: BuildRunsOf<3>(runs, picture, width, height, low, high); break;
    default: BuildRunsOf<4>(runs, picture, width, height, low, high); break;
  }
  runs.rowStart[std::size_t(height)] = std::uint32_t(runs.runs.size());
  runs.low = low;
  runs.high = high;
  runs.valid = true;
}

// Shifts runs from picture columns to byte offsets within the rectangle. With left 10, width 20
// and 4 bytes per pixel, the run [5, 15) becomes columns 0 to 5, that is offset 0 and length 20.
// The rectangle must lie inside the picture, as rowStart is read without a check.
void BuildPictureRuns(PictureRuns& picture, const OpaqueRuns& runs, int left, int top, int width, int height,
                      int bytesPerPixel) {
  const int right = left + width;
  picture.spans.clear();
  const OpaqueRuns::Run* all = runs.runs.data();
  for (int y = 0; y < height; ++y) {
    const OpaqueRuns::Run* run = all + runs.rowStart[std::size_t(top + y)];
    const OpaqueRuns::Run* last = all + runs.rowStart[std::size_t(top + y) + 1];
    // Runs are in column order, so the first one starting at or beyond the right edge ends the
    // row.
    for (; run != last && run->begin < right; ++run) {
      if (run->end <= left) continue;
      int begin = std::max<int>(run->begin, left) - left;
      int end = std::min<int>(run->end, right) - left;
      picture.spans.push_back(
          {std::uint32_t(y), std::uint32_t(begin * bytesPerPixel), std::uint32_t((end - begin) * bytesPerPixel)});
    }
  }
}

// The same row and offset apply to both sides, so dest must have room for the whole rectangle the
// spans were cut to.
void CopyPicture(PixelSpan dest, ConstPixelSpan source, const PictureRuns& picture) {
  for (const PictureRuns::Span& span : picture.spans)
    CopyBytes(dest.at + std::ptrdiff_t(span.row) * dest.pitch + span.offset,
              source.at + std::ptrdiff_t(span.row) * source.pitch + span.offset, span.length);
}

void CopyRect(PixelSpan dest, ConstPixelSpan source, int width, int height, int bytesPerPixel) {
  // Counts pixels only, not the pitch, so bytes between the end of one row and the next are left
  // alone.
  std::size_t rowBytes = std::size_t(width) * std::size_t(bytesPerPixel);
  for (int y = 0; y < height; ++y)
    std::memcpy(dest.at + std::ptrdiff_t(y) * dest.pitch, source.at + std::ptrdiff_t(y) * source.pitch, rowBytes);
}

// Clips the runs during the copy, where BuildPictureRuns does it once for reuse. Width must be
// above 0: then each clipped run holds at least one pixel, as CopyBytes requires.
void CopyRuns(PixelSpan dest, ConstPixelSpan source, const OpaqueRuns& runs, int left, int top, int width, int height,
              int bytesPerPixel) {
  const int right = left + width;
  const OpaqueRuns::Run* all = runs.runs.data();
  for (int y = 0; y < height; ++y) {
    const OpaqueRuns::Run* run = all + runs.rowStart[std::size_t(top + y)];
    const OpaqueRuns::Run* last = all + runs.rowStart[std::size_t(top + y) + 1];
    // Skip the runs that end left of the rectangle; a sheet row holds few runs.
    while (run != last && run->end <= left) ++run;
    std::uint8_t* to = dest.at + std::ptrdiff_t(y) * dest.pitch;
    const std::uint8_t* from = source.at + std::ptrdiff_t(y) * source.pitch;
    for (; run != last && run->begin < right; ++run) {
      // Runs count columns from the picture's left edge, but both pointers already stand at the
      // rectangle's, so left is subtracted.
      int begin = std::max<int>(run->begin, left) - left;
      int end = std::min<int>(run->end, right) - left;
      CopyBytes(to + std::ptrdiff_t(begin) * bytesPerPixel, from + std::ptrdiff_t(begin) * bytesPerPixel,
                std::size_t(end - begin) * std::size_t(bytesPerPixel));
    }
  }
}

void FillRect(PixelSpan dest, int width, int height, PixelLayout layout, std::uint32_t value) {
  int bytes = BytesPerPixel(layout);
  std::uint8_t pattern[4];
  // The value is encoded once, and each pixel then takes the first bytes of the pattern.
  StorePixel(layout, pattern, value);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = dest.at + std::ptrdiff_t(y) * dest.pitch;
    if (bytes == 1) {
      std::memset(row, pattern[0], std::size_t(width));
      continue;
    }
    for (int x = 0; x < width; ++x) std::memcpy(row + std::ptrdiff_t(x) * bytes, pattern, std::size_t(bytes));
  }
}

namespace {

// The source positions of destination steps first, first + 1, ... (count of them): the source
// pixel under the centre of each destination pixel, (2i + 1) * source / (2 * dest), found by
// integer steps instead of a division per step.
template <typename Visit>
void NearestSteps(int first, int count, int sourceSize, int destSize, Visit visit) {
  // Keeps the position as a whole part and a remainder over 2 * destSize, which must be positive.
  // For 3 source and 5 destination pixels the remainder starts at 3 and grows by 6 against 10,
  // giving positions 0, 0, 1, 2, 2.
  const std::int64_t denominator = 2 * std::int64_t(destSize);
  // Starting from first itself makes a clipped stretch pick the same source pixels as an unclipped
  // one.
  const std::int64_t start = (2 * std::int64_t(first) + 1) * sourceSize;
  std::int64_t position = start / denominator, remainder = start % denominator;
  const std::int64_t stride = 2 * std::int64_t(sourceSize);
  const std::int64_t wholeStep = stride / denominator, partStep = stride % denominator;
  for (int i = 0; i < count; ++i) {
    visit(i, position);
    position += wholeStep;
    remainder += partStep;
    // Remainder and partStep are each below the denominator, so their sum holds it at most once
    // and one subtraction is enough.
    if (remainder >= denominator) {
      remainder -= denominator;
      ++position;
    }
  }
}

template <int Bytes>
void StretchRows(PixelSpan dest, ConstPixelSpan source, const StretchJob& job) {
  const int columns = job.lastColumn - job.firstColumn;
  std::vector<std::uint32_t> offsets(std::size_t(std::max(columns, 0)));
  // Column offsets are the same for every row, so they are worked out once and reused.
  NearestSteps(job.firstColumn, columns, job.sourceWidth, job.destWidth,
               [&](int i, std::int64_t x) { offsets[std::size_t(i)] = std::uint32_t(x * Bytes); });
  const std::size_t rowBytes = std::size_t(columns) * Bytes;
  // Matches no source row, so the first row is read from the source and the copy from the row
  // above cannot reach before dest.
  std::int64_t previous = -1;
  NearestSteps(job.firstRow, job.lastRow - job.firstRow, job.sourceHeight, job.destHeight,
               [&](int j, std::int64_t sourceRow) {
                 std::uint8_t* to = dest.at + std::ptrdiff_t(j) * dest.pitch;
                 // Keyed copies cannot reuse the row above: where pixels are skipped, it shows its
                 // own background, not this row's.
                 if (sourceRow == previous && !job.keyed) {
                   // The same source row again: the row just written is the answer.
                   std::memcpy(to, to - dest.pitch, rowBytes);
                   return;
                 }
                 previous = sourceRow;
                 const std::uint8_t* from = source.at + std::ptrdiff_t(sourceRow) * source.pitch;
                 if (job.keyed) {
                   for (int i = 0; i < columns; ++i, to += Bytes) {
                     std::uint32_t value = Load<Bytes>(from + offsets[std::size_t(i)]);
                     if (value < job.low || value > job.high) Move<Bytes>(to, from + offsets[std::size_t(i)]);
                   }
                 } else {
                   for (int i = 0; i < columns; ++i, to += Bytes) Move<Bytes>(to, from + offsets[std::size_t(i)]);
                 }
               });
}

}  // namespace

// Picks the kernel by pixel size alone, since pixels are moved as stored values and no colour is
// converted.
void StretchRect(PixelSpan dest, ConstPixelSpan source, const StretchJob& job, PixelLayout layout) {
  switch (BytesPerPixel(layout)) {
    case 1: StretchRows<1>(dest, source, job); break;
    case 2: StretchRows<2>(dest, source, job); break;
    case 3: StretchRows<3>(dest, source, job); break;
    default: StretchRows<4>(dest, source, job); break;
  }
}

// Divides afresh for every row and column, using the formula NearestSteps follows by increments,
// so both must change together.
void StretchRectReference(PixelSpan dest, ConstPixelSpan source, const StretchJob& job, PixelLayout layout) {
  const int bytes = BytesPerPixel(layout);
  for (int j = job.firstRow; j < job.lastRow; ++j) {
    std::int64_t sourceRow = (2 * std::int64_t(j) + 1) * job.sourceHeight / (2 * std::int64_t(job.destHeight));
    for (int i = job.firstColumn; i < job.lastColumn; ++i) {
      std::int64_t sourceColumn = (2 * std::int64_t(i) + 1) * job.sourceWidth / (2 * std::int64_t(job.destWidth));
      std::uint32_t value = LoadPixel(
          layout, source.at + std::ptrdiff_t(sourceRow) * source.pitch + std::ptrdiff_t(sourceColumn) * bytes);
      if (job.keyed && value >= job.low && value <= job.high) continue;
      // Steps count from the full destination rectangle, while dest points at its first written
      // pixel, so firstRow and firstColumn are taken off.
      StorePixel(layout,
                 dest.at + std::ptrdiff_t(j - job.firstRow) * dest.pitch + std::ptrdiff_t(i - job.firstColumn) * bytes,
                 value);
    }
  }
}

}  // namespace platform
