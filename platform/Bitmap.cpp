// Device-independent bitmaps, memory device contexts and picture loading.
#include "platform/Bitmap.h"

#include "platform/Files.h"

#include "platform/BmpFile.h"

#include <algorithm>

namespace platform {

namespace {

bool GoodSize(int width, int height) {
  return width > 0 && height > 0 && width <= Bitmap::kMaxSide && height <= Bitmap::kMaxSide &&
         std::int64_t(width) * height <= Bitmap::kMaxPixels;
}

// The stored colour of a 16-bit (5-5-5) pixel, as reduced when written.
COLORREF Reduce555(COLORREF colour) {
  return DecodeColour(PixelLayout::Rgb555, EncodeColour(PixelLayout::Rgb555, colour));
}

COLORREF TableColour(std::span<const std::uint8_t> b, std::size_t at) { return RGB(b[at + 2], b[at + 1], b[at]); }

// The index of pixel x in a stored row of 1, 4 or 8 bits: the leftmost pixel is in the high bits.
std::uint8_t RowIndex(const std::uint8_t* row, int x, int bits) {
  int perByte = 8 / bits;
  int shift = 8 - bits * (x % perByte + 1);
  return std::uint8_t((row[x / perByte] >> shift) & ((1 << bits) - 1));
}

COLORREF RowColour(const std::uint8_t* row, int x, int bits) {
  switch (bits) {
    case 16: {
      std::uint32_t value = std::uint32_t(row[2 * x]) | (std::uint32_t(row[2 * x + 1]) << 8);
      return DecodeColour(PixelLayout::Rgb555, value & 0x7FFF);
    }
    case 24: return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: return RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
  }
}

// Builds the bitmap from checked bytes; every offset used lies inside bytes.
std::unique_ptr<Bitmap> Decode(std::span<const std::uint8_t> b, const DibLayout& layout) {
  std::unique_ptr<Bitmap> bitmap;
  if (layout.bitCount <= 8) {
    std::vector<COLORREF> table;
    for (int i = 0; i < layout.colourCount; ++i)
      table.push_back(TableColour(b, layout.tableOffset + 4 * std::size_t(i)));
    bitmap = Bitmap::Indexed(layout.width, layout.height, layout.bitCount, table);
  } else {
    bitmap = Bitmap::Direct(layout.width, layout.height, layout.bitCount);
  }
  for (int stored = 0; stored < layout.height; ++stored) {
    const std::uint8_t* row = b.data() + layout.bitsOffset + std::size_t(stored) * layout.stride;
    int y = layout.topDown ? stored : layout.height - 1 - stored;
    if (layout.bitCount == 8) {
      // One byte per pixel: the stored row is the row of indices.
      std::span<std::uint8_t> indices = bitmap->IndexRow(y);
      std::copy(row, row + indices.size(), indices.begin());
      continue;
    }
    for (int x = 0; x < layout.width; ++x) {
      if (layout.bitCount <= 8)
        bitmap->SetIndex(x, y, RowIndex(row, x, layout.bitCount));
      else
        bitmap->WriteColour(x, y, RowColour(row, x, layout.bitCount));
    }
  }
  return bitmap;
}

BitmapLoad FromCheck(std::span<const std::uint8_t> bytes, DibCheck check) {
  BitmapLoad load;
  if (!check.error.empty())
    load.error = std::move(check.error);
  else
    load.bitmap = Decode(bytes, check.layout);
  return load;
}

}  // namespace

// ---- Bitmap

Bitmap::Bitmap(int width, int height, int bitCount) : width_(width), height_(height), bitCount_(bitCount) {}

Bitmap::~Bitmap() {
  if (selectedInto_) selectedInto_->Select(nullptr);
}

std::unique_ptr<Bitmap> Bitmap::Indexed(int width, int height, int bitCount, const std::vector<COLORREF>& table) {
  if (!GoodSize(width, height) || (bitCount != 1 && bitCount != 4 && bitCount != 8)) return nullptr;
  if (table.empty() || table.size() > (std::size_t(1) << bitCount)) return nullptr;
  std::unique_ptr<Bitmap> bitmap(new Bitmap(width, height, bitCount));
  for (COLORREF colour : table) bitmap->table_.push_back(colour & 0x00FFFFFF);
  bitmap->matcher_.SetTable(bitmap->table_.data(), int(bitmap->table_.size()));
  bitmap->indices_.assign(std::size_t(width) * std::size_t(height), 0);
  return bitmap;
}

std::unique_ptr<Bitmap> Bitmap::Direct(int width, int height, int bitCount) {
  if (!GoodSize(width, height) || (bitCount != 16 && bitCount != 24 && bitCount != 32)) return nullptr;
  std::unique_ptr<Bitmap> bitmap(new Bitmap(width, height, bitCount));
  bitmap->colours_.assign(std::size_t(width) * std::size_t(height), RGB(0, 0, 0));
  return bitmap;
}

COLORREF Bitmap::ReadColour(int x, int y) const {
  if (!IsIndexed()) return colours_[Offset(x, y)];
  std::uint8_t index = indices_[Offset(x, y)];
  return index < table_.size() ? table_[index] : RGB(0, 0, 0);
}

COLORREF Bitmap::WriteColour(int x, int y, COLORREF colour) {
  colour &= 0x00FFFFFF;
  if (IsIndexed()) {
    std::uint8_t index = matcher_.Match(colour);
    indices_[Offset(x, y)] = index;
    return table_[index];
  }
  if (bitCount_ == 16) colour = Reduce555(colour);
  colours_[Offset(x, y)] = colour;
  return colour;
}

std::uint8_t Bitmap::IndexAt(int x, int y) const { return IsIndexed() ? indices_[Offset(x, y)] : 0; }

void Bitmap::SetIndex(int x, int y, std::uint8_t index) {
  if (IsIndexed()) indices_[Offset(x, y)] = index;
}

std::span<const std::uint8_t> Bitmap::IndexRow(int y) const {
  if (!IsIndexed()) return {};
  return std::span<const std::uint8_t>(indices_).subspan(Offset(0, y), std::size_t(width_));
}

std::span<std::uint8_t> Bitmap::IndexRow(int y) {
  if (!IsIndexed()) return {};
  return std::span<std::uint8_t>(indices_).subspan(Offset(0, y), std::size_t(width_));
}

std::unique_ptr<Bitmap> Bitmap::Resized(int width, int height) const {
  std::unique_ptr<Bitmap> copy =
      IsIndexed() ? Indexed(width, height, bitCount_, table_) : Direct(width, height, bitCount_);
  if (!copy) return nullptr;
  for (int y = 0; y < height; ++y) {
    int sy = int((2 * std::int64_t(y) + 1) * height_ / (2 * std::int64_t(height)));
    for (int x = 0; x < width; ++x) {
      int sx = int((2 * std::int64_t(x) + 1) * width_ / (2 * std::int64_t(width)));
      if (IsIndexed())
        copy->indices_[copy->Offset(x, y)] = indices_[Offset(sx, sy)];
      else
        copy->colours_[copy->Offset(x, y)] = colours_[Offset(sx, sy)];
    }
  }
  return copy;
}

// ---- Memory device contexts

DeviceContext::~DeviceContext() {
  if (selected_) selected_->selectedInto_ = nullptr;
}

Bitmap* DeviceContext::Select(Bitmap* bitmap) {
  if (!memory_) return nullptr;
  if (bitmap && bitmap->selectedInto_ && bitmap->selectedInto_ != this) return nullptr;
  Bitmap* previous = selected_;
  if (previous) previous->selectedInto_ = nullptr;
  selected_ = bitmap;
  target_ = bitmap;
  if (bitmap) bitmap->selectedInto_ = this;
  return previous;
}

int GetObject(HBITMAP bitmap, BITMAP* info) {
  if (!bitmap || !info) return 0;
  info->bmType = 0;
  info->bmWidth = bitmap->Width();
  info->bmHeight = bitmap->Height();
  info->bmWidthBytes = std::int32_t(((std::int64_t(bitmap->Width()) * bitmap->BitsPerPixel() + 31) / 32) * 4);
  info->bmPlanes = 1;
  info->bmBitsPixel = std::uint16_t(bitmap->BitsPerPixel());
  return 1;
}

int DeleteObject(HBITMAP bitmap) {
  if (!bitmap || bitmap->SelectedInto()) return 0;
  delete bitmap;
  return 1;
}

HDC CreateCompatibleDC(HDC) { return new DeviceContext(); }

int DeleteDC(HDC dc) {
  if (!dc || !dc->IsMemory()) return 0;
  delete dc;
  return 1;
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) { return dc ? dc->Select(bitmap) : nullptr; }

HBITMAP CreateBitmap(int width, int height, int bitCount, const std::vector<COLORREF>& table) {
  std::unique_ptr<Bitmap> bitmap =
      bitCount <= 8 ? Bitmap::Indexed(width, height, bitCount, table) : Bitmap::Direct(width, height, bitCount);
  return bitmap.release();
}

// ---- Loading

BitmapLoad DecodeBitmapFile(std::span<const std::uint8_t> bytes, const std::string& name) {
  return FromCheck(bytes, CheckBmpFile(bytes, name));
}

BitmapLoad DecodeBitmapResource(std::span<const std::uint8_t> bytes, const std::string& name) {
  return FromCheck(bytes, CheckPackedDib(bytes, name));
}

BitmapLoad LoadBitmapFile(const std::string& path) {
  // Larger than any picture a bitmap may hold: such a file is refused before it is read. A
  // folder, a FIFO or a device is refused at once.
  constexpr std::size_t kMaxFileSize = 256 * 1024 * 1024;
  FileRead file = ReadRegularFile(path, kMaxFileSize);
  if (!file) {
    BitmapLoad load;
    load.error = path + ": " + file.error;
    return load;
  }
  return DecodeBitmapFile(file.bytes, path);
}

HBITMAP LoadImage(HINSTANCE module, const std::string& name, unsigned type, int cx, int cy, unsigned flags) {
  if (type != IMAGE_BITMAP || cx < 0 || cy < 0) return nullptr;
  BitmapLoad load;
  if (flags & LR_LOADFROMFILE) {
    load = LoadBitmapFile(name);
  } else if (module) {
    std::optional<std::span<const std::uint8_t>> resource = module->FindBitmap(name);
    if (resource) load = DecodeBitmapResource(*resource, name);
  }
  if (!load.bitmap) return nullptr;
  int width = cx ? cx : load.bitmap->Width();
  int height = cy ? cy : load.bitmap->Height();
  if (width != load.bitmap->Width() || height != load.bitmap->Height())
    load.bitmap = load.bitmap->Resized(width, height);
  return load.bitmap.release();
}

}  // namespace platform
