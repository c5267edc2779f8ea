// Pixel-copy kernels: plain copies, colour-keyed copies through cached runs, fills and stretching.
#include "platform/Blit.h"

#include <algorithm>
#include <cstring>

namespace platform {

void BuildRuns(OpaqueRuns& runs, ConstPixelSpan picture, int width, int height, PixelLayout layout,
               std::uint32_t low, std::uint32_t high) {
    int bytes = BytesPerPixel(layout);
    runs.rowStart.assign(std::size_t(height) + 1, 0);
    runs.runs.clear();
    for (int y = 0; y < height; ++y) {
        runs.rowStart[std::size_t(y)] = std::uint32_t(runs.runs.size());
        const std::uint8_t* row = picture.at + std::ptrdiff_t(y) * picture.pitch;
        int x = 0;
        while (x < width) {
            while (x < width) {
                std::uint32_t value = LoadPixel(layout, row + std::ptrdiff_t(x) * bytes);
                if (value < low || value > high) break;
                ++x;
            }
            int begin = x;
            while (x < width) {
                std::uint32_t value = LoadPixel(layout, row + std::ptrdiff_t(x) * bytes);
                if (value >= low && value <= high) break;
                ++x;
            }
            if (x > begin) runs.runs.push_back({std::uint16_t(begin), std::uint16_t(x)});
        }
    }
    runs.rowStart[std::size_t(height)] = std::uint32_t(runs.runs.size());
    runs.low = low;
    runs.high = high;
    runs.valid = true;
}

void CopyRect(PixelSpan dest, ConstPixelSpan source, int width, int height, int bytesPerPixel) {
    std::size_t rowBytes = std::size_t(width) * std::size_t(bytesPerPixel);
    for (int y = 0; y < height; ++y)
        std::memcpy(dest.at + std::ptrdiff_t(y) * dest.pitch, source.at + std::ptrdiff_t(y) * source.pitch, rowBytes);
}

void CopyRuns(PixelSpan dest, ConstPixelSpan source, const OpaqueRuns& runs, int left, int top, int width,
              int height, int bytesPerPixel) {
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
            int begin = std::max<int>(run->begin, left) - left;
            int end = std::min<int>(run->end, right) - left;
            std::memcpy(to + std::ptrdiff_t(begin) * bytesPerPixel, from + std::ptrdiff_t(begin) * bytesPerPixel,
                      std::size_t(end - begin) * std::size_t(bytesPerPixel));
        }
    }
}

void FillRect(PixelSpan dest, int width, int height, PixelLayout layout, std::uint32_t value) {
    int bytes = BytesPerPixel(layout);
    std::uint8_t pattern[4];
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

template <int Bytes>
void StretchRows(PixelSpan dest, ConstPixelSpan source, const StretchJob& job, PixelLayout layout) {
    std::vector<std::ptrdiff_t> columns;
    for (int i = job.firstColumn; i < job.lastColumn; ++i)
        columns.push_back(std::ptrdiff_t((2 * std::int64_t(i) + 1) * job.sourceWidth / (2 * std::int64_t(job.destWidth))) * Bytes);
    for (int j = job.firstRow; j < job.lastRow; ++j) {
        std::ptrdiff_t sourceRow = std::ptrdiff_t((2 * std::int64_t(j) + 1) * job.sourceHeight / (2 * std::int64_t(job.destHeight)));
        const std::uint8_t* from = source.at + sourceRow * source.pitch;
        std::uint8_t* to = dest.at + std::ptrdiff_t(j - job.firstRow) * dest.pitch;
        for (std::ptrdiff_t column : columns) {
            const std::uint8_t* pixel = from + column;
            if (job.keyed) {
                std::uint32_t value = LoadPixel(layout, pixel);
                if (value >= job.low && value <= job.high) {
                    to += Bytes;
                    continue;
                }
            }
            std::memcpy(to, pixel, Bytes);
            to += Bytes;
        }
    }
}

} // namespace

void StretchRect(PixelSpan dest, ConstPixelSpan source, const StretchJob& job, PixelLayout layout) {
    switch (BytesPerPixel(layout)) {
    case 1: StretchRows<1>(dest, source, job, layout); break;
    case 2: StretchRows<2>(dest, source, job, layout); break;
    case 3: StretchRows<3>(dest, source, job, layout); break;
    default: StretchRows<4>(dest, source, job, layout); break;
    }
}

} // namespace platform
