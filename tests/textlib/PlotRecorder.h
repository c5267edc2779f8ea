// Test helpers for the text library: plot routines that record, a fixture, Wansung via iconv.
#pragma once

#include "textlib/Jamotype.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace jttest {

struct TPlot {
  std::int32_t X;
  std::int32_t Y;
  std::int32_t Colour;
  bool operator==(const TPlot&) const = default;
};

/// Calls received by RecordPlot and by RecordOtherPlot since the last clear.
std::vector<TPlot>& Plots();
std::vector<TPlot>& OtherPlots();
void JAMOTYPE_CALL RecordPlot(std::int32_t x, std::int32_t y, std::int32_t colour);
void JAMOTYPE_CALL RecordOtherPlot(std::int32_t x, std::int32_t y, std::int32_t colour);

/// Clears the record, calls PrintHangul and returns what RecordPlot received.
std::vector<TPlot> PrintAndRecord(std::int32_t x, std::int32_t y, const std::string& text,
                                  std::int32_t colour = 0x00FFFFFF, std::uint8_t outline = 0);

/// The distinct pixels of a record.
std::set<std::pair<int, int>> PixelsOf(const std::vector<TPlot>& plots);

/// The Wansung bytes of a UTF-8 text (glibc's EUC-KR converter; fails the test when it cannot).
std::string Wansung(const std::string& utf8);

/// A byte string from a list of byte values.
std::string Bytes(std::initializer_list<int> bytes);

/// Writes bytes to a file, replacing it.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

/// A Hangul font file (16000 bytes) whose glyphs name themselves: glyph n of the initial sets
/// holds n + 1 in row 0, of the medial sets in row 1, of the final sets in row 2 (16 bits, left
/// byte high). The bytes past the 344 glyphs light all of row 3, so reading there shows.
std::vector<std::uint8_t> SelfNamingHangulFont();

/// The glyph numbers a cell drawn flat at pen (x, y) with SelfNamingHangulFont is made of; -1 for
/// a part not drawn. Stray is set when a pixel lies outside rows 0-2 of the cell.
struct TGlyphIds {
  int Initial = -1;
  int Medial = -1;
  int Final = -1;
  bool Stray = false;
  bool operator==(const TGlyphIds&) const = default;
};
TGlyphIds DecodeGlyphIds(const std::vector<TPlot>& plots, int x, int y);

/// Every test starts and ends without a renderer and with empty records.
class TJamotypeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

/// Additionally gives each test its own empty directory, made the current directory.
class TFontDirTest : public TJamotypeTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path Dir;

 private:
  std::filesystem::path previous_;
};

}  // namespace jttest
