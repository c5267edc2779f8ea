// The in-memory display device: modes, pixels and the palette in use.
#include "platform/Display.h"

#include "platform/DirectDraw.h"

namespace platform {

namespace {

void ToColours(const std::array<PALETTEENTRY, 256>& entries, NearestColour& colours) {
  std::array<COLORREF, 256> table{};
  for (std::size_t i = 0; i < 256; ++i) table[i] = RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue);
  colours.SetTable(table.data(), 256);
}

}  // namespace

int PitchFor(int width, PixelLayout layout) {
  int bytes = width * BytesPerPixel(layout);
  return (bytes + 15) / 16 * 16;
}

std::array<PALETTEENTRY, 256> ColourCubePalette() {
  std::array<PALETTEENTRY, 256> entries{};
  for (int i = 0; i < 256; ++i) {
    PALETTEENTRY& entry = entries[std::size_t(i)];
    entry.peRed = std::uint8_t(((i >> 5) & 7) * 255 / 7);
    entry.peGreen = std::uint8_t(((i >> 2) & 7) * 255 / 7);
    entry.peBlue = std::uint8_t((i & 3) * 255 / 3);
    entry.peFlags = 0;
  }
  return entries;
}

Display::Display(int width, int height, PixelLayout layout)
    : layout_(layout), desktopWidth_(width), desktopHeight_(height), desktopLayout_(layout) {
  depthLayouts_ = {
      {8, PixelLayout::Palette8}, {16, PixelLayout::Rgb565}, {24, PixelLayout::Rgb24}, {32, PixelLayout::Rgb32}};
  depthLayouts_[BitsPerPixel(layout)] = layout;
  sizes_ = {{640, 480}, {800, 600}, {width, height}};
  ToColours(ColourCubePalette(), systemColours_);
  SetMode(width, height, layout);
}

Display::~Display() = default;

void Display::SetMode(int width, int height, PixelLayout layout) {
  width_ = width;
  height_ = height;
  layout_ = layout;
  pitch_ = PitchFor(width, layout);
  pixels_.assign(std::size_t(pitch_) * std::size_t(height), 0);
  ++generation_;
}

COLORREF Display::ColourAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  std::uint32_t value = LoadPixel(layout_, pixels_.data() + std::size_t(y) * std::size_t(pitch_) +
                                               std::size_t(x) * std::size_t(BytesPerPixel(layout_)));
  if (layout_ == PixelLayout::Palette8) return ActiveColours().Entry(int(value));
  return DecodeColour(layout_, value);
}

void Display::SetDepthLayout(PixelLayout layout) { depthLayouts_[BitsPerPixel(layout)] = layout; }

void Display::AddModeSize(int width, int height) { sizes_.insert({width, height}); }

std::optional<PixelLayout> Display::ModeLayout(int width, int height, int bits) const {
  auto layout = depthLayouts_.find(bits);
  if (layout == depthLayouts_.end() || !sizes_.count({width, height})) return std::nullopt;
  return layout->second;
}

void Display::SetSystemPalette(const std::array<PALETTEENTRY, 256>& entries) { ToColours(entries, systemColours_); }

const NearestColour& Display::ActiveColours() const { return realized_ ? realized_->Colours() : systemColours_; }

}  // namespace platform
