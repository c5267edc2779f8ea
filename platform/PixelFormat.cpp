// Pixel layouts: channel packing, little-endian loads and stores, nearest palette colour.
#include "platform/PixelFormat.h"

namespace platform {

namespace {

// Widens an n-bit channel to 8 bits by repeating its top bits below it.
std::uint32_t Widen(std::uint32_t value, int bits) {
  // One repeat fills the gap because callers pass 5 or 6 bits, more than the 3 or 2 low bits left
  // vacant. For 5 bits, 31 gives 248 | 7 = 255 and 16 gives 128 | 4 = 132.
  std::uint32_t wide = value << (8 - bits);
  return wide | (wide >> bits);
}

// Takes 8-bit channels; the low channel is fixed at 5 bits, so green starts at bit 5 and the high
// channel at bit 5 + greenBits. With 5 and 6 bits, (255, 128, 8) becomes 31 << 11 | 32 << 5 | 1 =
// 0xFC01. The caller's argument order decides whether red or blue is on top.
std::uint32_t Pack16(std::uint32_t high, int highBits, std::uint32_t green, int greenBits, std::uint32_t low) {
  return ((high >> (8 - highBits)) << (5 + greenBits)) | ((green >> (8 - greenBits)) << 5) | (low >> 3);
}

}  // namespace

const char* LayoutName(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Palette8: return "Palette8";
    case PixelLayout::Rgb565: return "Rgb565";
    case PixelLayout::Rgb555: return "Rgb555";
    case PixelLayout::Bgr565: return "Bgr565";
    case PixelLayout::Rgb24: return "Rgb24";
    case PixelLayout::Bgr24: return "Bgr24";
    case PixelLayout::Rgb32: return "Rgb32";
  }
  // Reached by a value outside the enumerators, such as one cast from a number.
  return "?";
}

// The masks apply to the value as LoadPixel assembles it, lowest address in the lowest bits, not
// to the order of bytes in memory.
ChannelMasks MasksOf(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Palette8: return {};
    case PixelLayout::Rgb565: return {0xF800, 0x07E0, 0x001F};
    case PixelLayout::Rgb555: return {0x7C00, 0x03E0, 0x001F};
    case PixelLayout::Bgr565: return {0x001F, 0x07E0, 0xF800};
    case PixelLayout::Rgb24:
    case PixelLayout::Rgb32: return {0xFF0000, 0x00FF00, 0x0000FF};
    case PixelLayout::Bgr24: return {0x0000FF, 0x00FF00, 0xFF0000};
  }
  return {};
}

// The bit count is compared before the masks because Rgb24 and Rgb32 share theirs. Red 0xFF0000
// and blue 0x0000FF give Rgb24 at 24 bits and Rgb32 at 32; with red and blue swapped, 24 bits give
// Bgr24 and 32 bits give nothing.
std::optional<PixelLayout> LayoutFromMasks(int bits, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  for (PixelLayout layout : kAllLayouts) {
    if (BitsPerPixel(layout) != bits) continue;
    if (layout == PixelLayout::Palette8) return layout;
    ChannelMasks masks = MasksOf(layout);
    if (masks.red == red && masks.green == green && masks.blue == blue) return layout;
  }
  return std::nullopt;
}

std::uint32_t EncodeColour(PixelLayout layout, COLORREF colour) {
  std::uint32_t r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  switch (layout) {
    case PixelLayout::Palette8: return 0;
    case PixelLayout::Rgb565: return Pack16(r, 5, g, 6, b);
    case PixelLayout::Rgb555: return Pack16(r, 5, g, 5, b);
    case PixelLayout::Bgr565: return Pack16(b, 5, g, 6, r);
    case PixelLayout::Rgb24:
    case PixelLayout::Rgb32: return (r << 16) | (g << 8) | b;
    case PixelLayout::Bgr24: return (b << 16) | (g << 8) | r;
  }
  return 0;
}

// Encoding a decoded value gives the same value back. In Rgb565, (200, 100, 50) is stored as
// channels 25, 25, 6, which decode to (206, 101, 49) and encode to 25, 25, 6 again.
COLORREF DecodeColour(PixelLayout layout, std::uint32_t value) {
  switch (layout) {
    case PixelLayout::Palette8: return RGB(0, 0, 0);
    case PixelLayout::Rgb565:
      return RGB(std::uint8_t(Widen((value >> 11) & 31, 5)), std::uint8_t(Widen((value >> 5) & 63, 6)),
                 std::uint8_t(Widen(value & 31, 5)));
    case PixelLayout::Rgb555:
      return RGB(std::uint8_t(Widen((value >> 10) & 31, 5)), std::uint8_t(Widen((value >> 5) & 31, 5)),
                 std::uint8_t(Widen(value & 31, 5)));
    case PixelLayout::Bgr565:
      return RGB(std::uint8_t(Widen(value & 31, 5)), std::uint8_t(Widen((value >> 5) & 63, 6)),
                 std::uint8_t(Widen((value >> 11) & 31, 5)));
    case PixelLayout::Rgb24:
    case PixelLayout::Rgb32: return RGB(std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value));
    case PixelLayout::Bgr24: return RGB(std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16));
  }
  return RGB(0, 0, 0);
}

// Reads byte by byte, so p needs no alignment and a 3-byte pixel at the very end of a buffer is
// not read past.
std::uint32_t LoadPixel(PixelLayout layout, const std::uint8_t* p) {
  switch (BytesPerPixel(layout)) {
    case 1: return p[0];
    case 2: return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
    case 3: return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
    default:
      return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
             (std::uint32_t(p[3]) << 24);
  }
}

void StorePixel(PixelLayout layout, std::uint8_t* p, std::uint32_t value) {
  int bytes = BytesPerPixel(layout);
  for (int i = 0; i < bytes; ++i) p[i] = std::uint8_t(value >> (8 * i));
}

// Entries at and above the new count keep their old colours, but Search stops at count_ and cannot
// return them.
void NearestColour::SetTable(const COLORREF* colours, int count) {
  count_ = count < 0 ? 0 : (count > 256 ? 256 : count);
  for (int i = 0; i < count_; ++i) table_[std::size_t(i)] = colours[i] & 0x00FFFFFF;
  // Cached indexes refer to the old table. An empty slot holds CLR_INVALID, which no colour masked
  // to 24 bits can equal, so its first lookup searches.
  cache_.fill(Slot{});
}

// Although const, this writes the cache, so threads sharing one object need their own locking.
std::uint8_t NearestColour::Match(COLORREF colour) const {
  colour &= 0x00FFFFFF;
  // A cheap hash of the three channels picks the cache slot.
  std::uint32_t hash = (colour * 2654435761u) >> 22;
  // The product wraps at 32 bits and the shift keeps its top 10, giving a slot from 0 to 1023.
  // Colours that share a slot evict each other, which costs a new search but not a wrong answer.
  Slot& slot = cache_[hash];
  if (slot.colour != colour) {
    slot.colour = colour;
    slot.index = Search(colour);
  }
  return slot.index;
}

// Between black (0) and white (1), grey 128 is 3 x 128² = 49152 from black and 3 x 127² = 48387
// from white, so the result is 1.
std::uint8_t NearestColour::Search(COLORREF colour) const {
  int best = 0;
  std::int64_t bestDistance = -1;
  for (int i = 0; i < count_; ++i) {
    COLORREF entry = table_[std::size_t(i)];
    std::int64_t dr = int(GetRValue(entry)) - int(GetRValue(colour));
    std::int64_t dg = int(GetGValue(entry)) - int(GetGValue(colour));
    std::int64_t db = int(GetBValue(entry)) - int(GetBValue(colour));
    std::int64_t distance = dr * dr + dg * dg + db * db;
    // A negative distance means nothing has been compared yet; the strict comparison keeps the
    // earlier entry on a tie.
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
      if (distance == 0) break;
    }
  }
  return std::uint8_t(best);
}

}  // namespace platform
