// Test helper: builds .bmp files and bitmap resources from a description, byte by byte.
#pragma once

#include "platform/Gdi.h"
#include "tests/common/ScratchFolder.h"

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace testbmp {

/// A picture to write. pixels holds width x height values, top row first: indices for 1, 4 and
/// 8 bits, colours (0x00BBGGRR) for 16, 24 and 32 bits.
struct Picture {
  int width = 1;
  int height = 1;
  int bits = 8;
  bool topDown = false;
  std::vector<platform::COLORREF> table;
  std::optional<std::uint32_t> clrUsed;  ///< default: 0 for a full table, else the table's length
  std::vector<std::uint32_t> pixels;
  std::size_t gap = 0;  ///< bytes between colour table and rows (files only)
  std::uint32_t headerSize = 40;
};

inline void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

inline std::size_t Stride(const Picture& p) { return (std::size_t(p.width) * std::size_t(p.bits) + 31) / 32 * 4; }

/// The information header and the colour table.
inline std::vector<std::uint8_t> HeaderAndTable(const Picture& p) {
  std::vector<std::uint8_t> out;
  std::uint32_t used = p.clrUsed                                                       ? *p.clrUsed
                       : (p.bits <= 8 && p.table.size() == (std::size_t(1) << p.bits)) ? 0
                                                                                       : std::uint32_t(p.table.size());
  Put32(out, p.headerSize);
  Put32(out, std::uint32_t(p.width));
  Put32(out, std::uint32_t(p.topDown ? -p.height : p.height));
  Put16(out, 1);
  Put16(out, std::uint32_t(p.bits));
  Put32(out, 0);  // no compression
  Put32(out, std::uint32_t(Stride(p) * std::size_t(p.height)));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, used);
  Put32(out, 0);
  out.resize(p.headerSize, 0);
  for (platform::COLORREF c : p.table) {
    out.push_back(platform::GetBValue(c));
    out.push_back(platform::GetGValue(c));
    out.push_back(platform::GetRValue(c));
    out.push_back(0);
  }
  return out;
}

/// The pixel rows in stored order, each padded to 4 bytes.
inline std::vector<std::uint8_t> Rows(const Picture& p) {
  std::vector<std::uint8_t> out;
  for (int stored = 0; stored < p.height; ++stored) {
    int y = p.topDown ? stored : p.height - 1 - stored;
    std::vector<std::uint8_t> row(Stride(p), 0);
    for (int x = 0; x < p.width; ++x) {
      std::uint32_t v = p.pixels[std::size_t(y) * std::size_t(p.width) + std::size_t(x)];
      std::uint8_t r = platform::GetRValue(v), g = platform::GetGValue(v), b = platform::GetBValue(v);
      switch (p.bits) {
        case 1:
        case 4:
        case 8: {
          int perByte = 8 / p.bits;
          int shift = 8 - p.bits * (x % perByte + 1);
          row[std::size_t(x / perByte)] |= std::uint8_t(v << shift);
          break;
        }
        case 16: {
          std::uint32_t w = std::uint32_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
          row[2 * std::size_t(x)] = std::uint8_t(w);
          row[2 * std::size_t(x) + 1] = std::uint8_t(w >> 8);
          break;
        }
        default: {
          std::size_t at = std::size_t(x) * std::size_t(p.bits / 8);
          row[at] = b;
          row[at + 1] = g;
          row[at + 2] = r;
        }
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

/// The bitmap as a resource: information header, colour table, rows.
inline std::vector<std::uint8_t> Dib(const Picture& p) {
  std::vector<std::uint8_t> out = HeaderAndTable(p);
  std::vector<std::uint8_t> rows = Rows(p);
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

/// The bitmap as a .bmp file.
inline std::vector<std::uint8_t> File(const Picture& p) {
  std::vector<std::uint8_t> head = HeaderAndTable(p);
  std::vector<std::uint8_t> rows = Rows(p);
  std::vector<std::uint8_t> out{'B', 'M'};
  std::size_t offset = 14 + head.size() + p.gap;
  Put32(out, std::uint32_t(offset + rows.size()));
  Put32(out, 0);
  Put32(out, std::uint32_t(offset));
  out.insert(out.end(), head.begin(), head.end());
  out.resize(out.size() + p.gap, 0xEE);
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

/// A folder of its own under the system's temporary folder, removed again at the end.
class TempFolder {
 public:
  TempFolder() : path_(testfs::MakeUniqueFolder("tobrelle-test")) {}
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  /// Writes bytes to a file of that name in the folder; returns its path.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file.string();
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace testbmp
