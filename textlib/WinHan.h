// THangul: the renderer that composes Hangul syllables from jamo glyphs and plots every lit pixel.
#pragma once

#include "textlib/Jamotype.h"

#include <array>
#include <cstdint>
#include <memory>

namespace jamotype {

/// One renderer. Font slots point either at a built-in font or at a buffer this object owns;
/// neither slot is empty once construction has finished.
class THangul {
 public:
  /// Plot := plot, HangulUnit := 0, HangulMode := 1, both built-in fonts.
  explicit THangul(TPlotRoutine plot);
  /// As above, then LoadFonts(asciiFile, hangulFile).
  THangul(TPlotRoutine plot, const char* asciiFile, const char* hangulFile);
  THangul(const THangul&) = delete;
  THangul& operator=(const THangul&) = delete;
  /// Releases only the buffers read from files, never the built-in fonts.
  ~THangul();

  /// Reads the named font files (either may be null) into owned buffers; a slot whose file
  /// cannot be opened gets the built-in font of its kind. Reports nothing, throws nothing.
  void LoadFonts(const char* asciiFile, const char* hangulFile) noexcept;

  /// Draws the zero-terminated text (null = empty) with its first cell's top left at (x, y);
  /// without a plot routine (null) nothing is drawn.
  void Print(std::int32_t x, std::int32_t y, const char* text, std::int32_t colour, std::uint8_t outline);

  const std::uint8_t* AsciiFont;
  const std::uint8_t* HangulFont;
  std::uint8_t HangulUnit;  // 0 = flat, 1 = shaded rows, other = draw nothing
  std::uint8_t HangulMode;  // 1 = Wansung input (converted), other = Johab input
  TPlotRoutine Plot;

 private:
  // 16 rows of two bytes, then two zero bytes that serve as a blank row 16.
  using TCell = std::array<std::uint8_t, 34>;

  void BuildAsciiCell(std::uint8_t code, TCell& cell) const;
  void BuildHangulCell(std::uint8_t lead, std::uint8_t trail, TCell& cell) const;
  void DrawGlyph(std::uint32_t penX, std::uint32_t penY, TCell& cell, std::uint32_t colour, bool outline) const;
  void DrawCell(std::uint32_t penX, std::uint32_t penY, const TCell& cell, std::uint32_t colour) const;

  std::unique_ptr<std::uint8_t[]> ownedAscii_;
  std::unique_ptr<std::uint8_t[]> ownedHangul_;
};

}  // namespace jamotype
