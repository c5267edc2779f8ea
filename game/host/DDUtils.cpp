// Bitmap and palette utilities of the display host.
#include "game/host/DDUtils.h"

#include "platform/Files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace mirelon {

using namespace platform;

namespace {

// Gives a memory device context back on every path.
struct MemoryDC {
  HDC dc = CreateCompatibleDC(nullptr);
  ~MemoryDC() { DeleteDC(dc); }
};

// Deletes a loaded bitmap on every path.
struct LoadedBitmap {
  HBITMAP bitmap;
  ~LoadedBitmap() { DeleteObject(bitmap); }
};

// Gives a surface's device context back on every path.
struct SurfaceDC {
  DirectDrawSurface* surface;
  HDC dc;
  ~SurfaceDC() { surface->ReleaseDC(dc); }
};

// The named bitmap from the program's resources or else from a file; raises when neither loads.
HBITMAP LoadNamedBitmap(const std::string& name, std::int32_t dx, std::int32_t dy) {
  HBITMAP bitmap = LoadImage(ProgramInstance(), name, IMAGE_BITMAP, dx, dy, LR_CREATEDIBSECTION);
  if (!bitmap) bitmap = LoadImage(nullptr, name, IMAGE_BITMAP, dx, dy, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  if (!bitmap) throw std::runtime_error("Unable to load bitmap " + name);
  return bitmap;
}

std::uint32_t ReadU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// The number of colours a bitmap information header promises (at most 256), or 0 for a header
// whose bitmap has no colour table.
int ColourCount(std::uint32_t headerSize, std::uint16_t bitCount, std::uint32_t used) {
  if (headerSize < 40 || bitCount > 8) return 0;
  std::uint32_t count = used != 0 ? used : (std::uint32_t(1) << bitCount);
  return int(std::min<std::uint32_t>(count, 256));
}

// Takes the colour table of a bitmap resource (information header first) into the entries.
void TakeResourceColours(std::span<const std::uint8_t> dib, std::array<PALETTEENTRY, 256>& entries) {
  if (dib.size() < 40) return;
  std::uint32_t headerSize = ReadU32(dib.data());
  int count = ColourCount(headerSize, std::uint16_t(dib[14] | (dib[15] << 8)), ReadU32(dib.data() + 32));
  for (int i = 0; i < count; ++i) {
    std::uint64_t at = std::uint64_t(headerSize) + 4 * std::uint64_t(i);
    if (at + 4 > dib.size()) break;  // a table cut short gives only the colours it holds
    entries[std::size_t(i)] = PALETTEENTRY{dib[at + 2], dib[at + 1], dib[at], 0};
  }
}

// Reads a .bmp file's colour table over the entries as described at DDPaletteFromBitmap.
void TakeFileColours(const std::string& name, std::array<PALETTEENTRY, 256>& entries) {
  // The table can reach no further than byte 14 + 40 + 1024; a folder, a FIFO or a device is
  // refused at once.
  platform::FileRead file = platform::ReadRegularFile(name, 14 + 40 + 1024, platform::Oversize::Truncate);
  if (!file) throw std::runtime_error("Cannot open file \"" + name + "\": " + file.error);
  std::array<std::uint8_t, 40> info{};
  const std::size_t afterHeaders = 14 + info.size();
  bool haveInfo = file.bytes.size() >= afterHeaders;
  if (haveInfo) std::copy_n(file.bytes.begin() + 14, info.size(), info.begin());
  std::array<std::uint8_t, 1024> table{};
  std::size_t got = haveInfo ? file.bytes.size() - afterHeaders : 0;
  std::copy_n(file.bytes.begin() + static_cast<std::ptrdiff_t>(haveInfo ? afterHeaders : 0), got, table.begin());
  // The bytes read lie over the entries as they are; bytes not reached keep the default palette.
  for (std::size_t b = 0; b < got; ++b) {
    PALETTEENTRY& entry = entries[b / 4];
    std::uint8_t* field[] = {&entry.peRed, &entry.peGreen, &entry.peBlue, &entry.peFlags};
    *field[b % 4] = table[b];
  }
  if (!haveInfo || ReadU32(info.data()) != 40) return;
  int count = std::min<int>(ColourCount(40, std::uint16_t(info[14] | (info[15] << 8)), ReadU32(info.data() + 32)),
                            int(got / 4));
  // The file stores blue, green, red: exchange the first and third bytes of every colour read.
  for (int i = 0; i < count; ++i) std::swap(entries[std::size_t(i)].peRed, entries[std::size_t(i)].peBlue);
}

// Copies an indexed bitmap's rectangle (x, y) of the surface's own size onto the surface row by
// row: each of the 256 indices is turned into the surface's stored value once, as a device
// context's SetPixel would store its colour (the nearest palette colour on 8 bits), and every
// pixel is then a table lookup. Raises as the device-context path does when the surface is busy
// or lost.
void CopyIndexedRows(DirectDrawSurface* surface, const Bitmap& bitmap, std::int32_t x, std::int32_t y) {
  const PixelLayout layout = surface->Layout();
  const std::vector<COLORREF>& table = bitmap.ColourTable();
  std::array<std::uint32_t, 256> values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    COLORREF colour = i < table.size() ? table[i] : RGB(0, 0, 0);  // past the table reads black
    values[i] = layout == PixelLayout::Palette8 ? surface->Colours().Match(colour) : EncodeColour(layout, colour);
  }
  DDSURFACEDESC desc;
  desc.dwSize = kSurfaceDescSize;
  if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK)
    throw std::runtime_error("GetDC failed for DirectDraw surface");
  const int bytes = BytesPerPixel(layout);
  for (int row = 0; row < surface->Height(); ++row) {
    const std::uint8_t* from = bitmap.IndexRow(y + row).data() + x;
    std::uint8_t* to = static_cast<std::uint8_t*>(desc.lpSurface) + std::ptrdiff_t(row) * desc.lPitch;
    // Stored little-endian, as StorePixel does, with the pixel size known to the loop.
    auto store = [&]<int Bytes>() {
      for (int i = 0; i < surface->Width(); ++i, to += Bytes)
        for (int b = 0; b < Bytes; ++b) to[b] = std::uint8_t(values[from[i]] >> (8 * b));
    };
    switch (bytes) {
      case 1: store.operator()<1>(); break;
      case 2: store.operator()<2>(); break;
      case 3: store.operator()<3>(); break;
      default: store.operator()<4>(); break;
    }
  }
  surface->Unlock(nullptr);
}

}  // namespace

void DDCopyBitmap(DirectDrawSurface* surface, HBITMAP bitmap, std::int32_t x, std::int32_t y, std::int32_t dx,
                  std::int32_t dy) {
  if (!surface || !bitmap) throw std::runtime_error("Invalid parameters for DDCopyBitmap");
  surface->Restore();
  MemoryDC memory;
  SelectObject(memory.dc, bitmap);
  BITMAP info;
  GetObject(bitmap, &info);
  if (dx == 0) dx = info.bmWidth;
  if (dy == 0) dy = info.bmHeight;
  DDSURFACEDESC desc;
  desc.dwSize = kSurfaceDescSize;
  desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
  surface->GetSurfaceDesc(&desc);
  // An indexed picture copied at its own size needs no per-pixel colour matching.
  if (bitmap->IsIndexed() && dx == std::int32_t(desc.dwWidth) && dy == std::int32_t(desc.dwHeight) && x >= 0 &&
      y >= 0 && std::int64_t(x) + dx <= info.bmWidth && std::int64_t(y) + dy <= info.bmHeight) {
    CopyIndexedRows(surface, *bitmap, x, y);
    return;
  }
  HDC dc = nullptr;
  if (surface->GetDC(&dc) != DD_OK) throw std::runtime_error("GetDC failed for DirectDraw surface");
  SurfaceDC held{surface, dc};
  StretchBlt(dc, 0, 0, std::int32_t(desc.dwWidth), std::int32_t(desc.dwHeight), memory.dc, x, y, dx, dy, SRCCOPY);
}

DirectDrawSurface* DDSurfaceFromBitmap(DirectDraw* dd, const std::string& name, std::int32_t dx, std::int32_t dy) {
  LoadedBitmap loaded{LoadNamedBitmap(name, dx, dy)};
  BITMAP info;
  GetObject(loaded.bitmap, &info);
  DDSURFACEDESC desc;
  desc.dwSize = kSurfaceDescSize;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  desc.dwWidth = std::uint32_t(info.bmWidth);
  desc.dwHeight = std::uint32_t(info.bmHeight);
  DirectDrawSurface* surface = nullptr;
  if (!dd || dd->CreateSurface(&desc, &surface, nullptr) != DD_OK) throw std::runtime_error("CreateSurface failed");
  try {
    DDCopyBitmap(surface, loaded.bitmap, 0, 0, 0, 0);
  } catch (...) {
    surface->Release();  // the caller never sees it, so it must not stay behind
    throw;
  }
  return surface;
}

void DDRefillSurface(DirectDrawSurface* surface, const std::string& name) {
  LoadedBitmap loaded{LoadNamedBitmap(name, 0, 0)};
  DDCopyBitmap(surface, loaded.bitmap, 0, 0, 0, 0);
}

DirectDrawPalette* DDPaletteFromBitmap(DirectDraw* dd, const std::string& name) {
  std::array<PALETTEENTRY, 256> entries = ColourCubePalette();
  if (!name.empty()) {
    if (std::optional<std::span<const std::uint8_t>> resource = ProgramResources().FindBitmap(name))
      TakeResourceColours(*resource, entries);
    else
      TakeFileColours(name, entries);
  }
  DirectDrawPalette* palette = nullptr;
  if (!dd || dd->CreatePalette(DDPCAPS_8BIT, entries.data(), &palette, nullptr) != DD_OK)
    throw std::runtime_error("DirectDraw.CreatePalette failed");
  return palette;
}

std::uint32_t DDNativeColor(DirectDrawSurface* surface, std::uint32_t colour) {
  std::uint32_t result = 0xFFFFFFFF;
  if (!surface) return result;
  HDC dc = nullptr;
  COLORREF remembered = CLR_INVALID;
  bool written = false;
  if (colour != 0xFFFFFFFF && surface->GetDC(&dc) == DD_OK) {
    remembered = GetPixel(dc, 0, 0);
    SetPixel(dc, 0, 0, colour);
    surface->ReleaseDC(dc);
    written = true;
  }
  DDSURFACEDESC desc;
  desc.dwSize = kSurfaceDescSize;
  RECT corner{0, 0, 0, 0};
  HRESULT locked;
  do {
    locked = surface->Lock(&corner, &desc, 0, nullptr);
  } while (locked == DDERR_WASSTILLDRAWING);
  if (locked == DD_OK) {
    result = *static_cast<const std::uint8_t*>(desc.lpSurface);
    surface->Unlock(nullptr);
  }
  // Only a pixel that was overwritten is put back: there is nothing to put back otherwise.
  if (written && surface->GetDC(&dc) == DD_OK) {
    SetPixel(dc, 0, 0, remembered);
    surface->ReleaseDC(dc);
  }
  return result;
}

}  // namespace mirelon
