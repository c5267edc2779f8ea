// Fuzz target: maker names.
//
// The input is a name twice over. As stored Wansung bytes it is cut to fit a stage record: at most
// 21 bytes, a prefix of the name, never ending inside a two-byte character, and no shorter than
// that allows. As text typed into the makers grid (UTF-8) it is converted to Wansung: a text the
// conversion calls encodable comes back unchanged from Wansung, and every conversion ends.
#include <cstdint>
#include <string>

#include "fuzz/common/FuzzSupport.h"
#include "game/core/CMap.h"
#include "textlib/WS2JH.h"

namespace {
constexpr std::size_t MakerBytes = 21;

std::size_t CharacterLength(unsigned char lead) { return lead >= 0x80 ? 2 : 1; }

void CheckCut(const std::string& name) {
  TStageRecord record{};
  SetMakerString(record, name);
  std::string kept = MakerString(record);
  fuzz::Require(kept.size() <= MakerBytes, "a maker name longer than 21 bytes is kept");
  fuzz::Require(name.compare(0, kept.size(), kept) == 0, "the kept name is not the start of the name");
  std::size_t at = 0;
  while (at < kept.size()) at += CharacterLength(static_cast<unsigned char>(kept[at]));
  // A name whose own last byte is a lone lead byte keeps it: the name ends there anyway.
  fuzz::Require(at == kept.size() || kept.size() == name.size(), "the name is cut inside a two-byte character");
  if (kept.size() < name.size())
    fuzz::Require(kept.size() + CharacterLength(static_cast<unsigned char>(name[kept.size()])) > MakerBytes,
                  "the name is cut shorter than 21 bytes allow");
}

void CheckConversion(const std::string& typed) {
  std::string wansung = ws2jh::Utf8ToWansung(typed);
  std::string back = ws2jh::WansungToUtf8(wansung);
  if (ws2jh::IsWansungEncodable(typed))
    fuzz::Require(back == typed, "an encodable text does not come back from Wansung unchanged");
  static_cast<void>(ws2jh::WansungToUtf8(typed));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string name(reinterpret_cast<const char*>(data), size);
  CheckCut(name);
  CheckConversion(name);
  return 0;
}
