// Fuzz target: any bytes as the ASCII and the Hangul font file given to InitializeJtEx.
//
// Input: byte 0 says which files are given (bit 0 the ASCII file, bit 1 the Hangul file; a file not
// given is passed as a name that does not exist, or as null when bit 2 is set); bytes 1-2 the ASCII
// file's length (little-endian, cut to what is there); then the ASCII file, then the Hangul file.
// Font files have no header, so any length is taken as far as it goes. With those fonts every
// printable ASCII character and a sample of syllables, lone jamo and symbols are printed in both
// encodings with and without outline, every pixel checked (see PlotCheck.h).
#include <cstdint>
#include <string>

#include "PlotCheck.h"
#include "fuzz/common/FuzzSupport.h"

namespace {
constexpr std::size_t Prefix = 3;

// Printable ASCII, then Wansung syllables across the table, letters and symbols; then the same in
// Johab with fill codes and lone jamo.
std::string WansungSample() {
  std::string text;
  for (int c = 32; c < 127; ++c) text += static_cast<char>(c);
  for (int lead = 0xB0; lead <= 0xC8; lead += 3)
    for (int trail = 0xA1; trail <= 0xFE; trail += 29) text += {static_cast<char>(lead), static_cast<char>(trail)};
  text += "\xA4\xA1\xA4\xBF\xA1\xA1\xA2\xA2";  // letters and symbols
  return text;
}

std::string JohabSample() {
  std::string text;
  for (int lead = 0x84; lead <= 0xD3; lead += 5)
    for (int trail = 0x41; trail <= 0xFD; trail += 23) text += {static_cast<char>(lead), static_cast<char>(trail)};
  text += "\x88\x61\x84\x41\x84\x42\xD9\xA1";
  return text;
}

const char* FontName(const std::uint8_t* data, std::size_t size, bool given, bool asNull, const char* name) {
  static std::string paths[2];
  std::string& path = paths[name[0] == 'H'];
  if (given) {
    path = fuzz::WriteScratch(name, data, size);
    return path.c_str();
  }
  if (asNull) return nullptr;
  path = fuzz::ScratchDir() + "missing";  // no ".", so ".Fnt" is appended: nothing is found
  return path.c_str();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < Prefix) return 0;
  std::size_t asciiSize = std::min<std::size_t>(data[1] | (data[2] << 8), size - Prefix);
  const std::uint8_t* ascii = data + Prefix;
  const std::uint8_t* hangul = ascii + asciiSize;
  std::size_t hangulSize = size - Prefix - asciiSize;
  bool asNull = (data[0] & 4) != 0;
  const char* asciiName = FontName(ascii, asciiSize, data[0] & 1, asNull, "Ascii.Fnt");
  const char* hangulName = FontName(hangul, hangulSize, data[0] & 2, asNull, "Hangul.Fnt");

  InitializeJtEx(fuzz::CheckedPlot, asciiName, hangulName);
  static const std::string wansung = WansungSample(), johab = JohabSample();
  for (bool outline : {false, true}) {
    fuzz::PrintChecked(3, 5, wansung, 0x00C0FFEE, 1, 1, outline);
    fuzz::PrintChecked(-4, 470, johab, 0x00123456, 0, 0, outline);
  }
  FinalizeJt();
  return 0;
}
