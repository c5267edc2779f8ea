// Stage-set files (".MDF") and old stage files (".MAP").
//
// Stage-set file: 13335 bytes, the 15 stage records of stages 1..15 in order,
// 889 bytes each: offset 0 the maker name's length (0..21), 1..21 the maker name
// in Wansung, 22 floor kinds, 311 heights, 600 object numbers (289 bytes each,
// row-major: row * 17 + column). No header, no signature; bytes beyond 13335 are
// ignored.
//
// Old stage file: 4665 bytes, 15 records of 311 bytes: offset 0 the maker name's
// length, 1..21 the maker name in Johab ("!" alone for the default maker), 22 one
// code per cell, row-major. Codes: 0 ground, 1 ground with a block, 2 marked floor
// with a block, 3 marked floor, 4 water, 5 pile, 6 toilet, 7 a cobble wall, 8 the
// player figure on ground, 9..255 a grass wall (walls are height 1).
//
// The format is chosen by the file name's extension, compared without regard to
// case; any other extension reads nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "game/core/CMap.h"
#include "game/core/Errors.h"
#include "game/core/FileSave.h"
#include "game/core/System.h"
#include "game/core/Texts.h"
#include "platform/Files.h"

namespace {
std::string UpperExtension(const std::string& name) {
  auto dot = name.find_last_of('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  return ext;
}

struct TOldCode {
  std::uint8_t Floor, Height;
  bool Block, Figure;
};

TOldCode DecodeOld(std::uint8_t code) {
  switch (code) {
    case 0: return {fkGround, 0, false, false};
    case 1: return {fkGround, 0, true, false};
    case 2: return {fkMarked, 0, true, false};
    case 3: return {fkMarked, 0, false, false};
    case 4: return {fkWater, 0, false, false};
    case 5: return {fkPile, 0, false, false};
    case 6: return {fkToilet, 0, false, false};
    case 7: return {fkCobbles, 1, false, false};
    case 8: return {fkGround, 0, false, true};
    default: return {fkGrass, 1, false, false};
  }
}
}  // namespace

bool TMap::LoadStageFile(const std::string& name, std::string* whyNot) {
  std::string ext = UpperExtension(name);
  std::size_t size = ext == ".MDF" ? StageSetSize : ext == ".MAP" ? OldSetSize : 0;
  // Bytes past the records are never looked at, so no more than the records is read.
  platform::FileRead file = platform::ReadRegularFile(name, size, platform::Oversize::Truncate);
  if (!file) {
    if (whyNot) *whyNot = file.error;
    return false;
  }
  SetFinished = 0;
  if (file.bytes.size() < size) throw TReadError(name, static_cast<std::int64_t>(file.bytes.size()));
  if (ext == ".MDF") {
    std::memcpy(&Stages[1], file.bytes.data(), size);
  } else if (ext == ".MAP") {
    std::copy_n(file.bytes.begin(), OldSetSize, OldStages.begin());
    ConvertOldSet();
  }
  LoadStage();
  return true;
}

// The set goes to disk whole or not at all (SaveFileWhole). A name ending in ".map" is
// refused: the file written is a stage-set file, and read back under that name it would be
// taken for an old stage file.
bool TMap::SaveStageFile(const std::string& name) {
  if (UpperExtension(name) == ".MAP")
    throw TFileError(name + ": an old stage file (.map) cannot be written; save the set as .mdf");
  SaveFileWhole(name, &Stages[1], StageSetSize);
  return true;
}

void TMap::ConvertOldSet() {
  ClearStages();
  for (int k = 1; k <= StageCount; ++k) {
    const std::uint8_t* old = OldStages.data() + (k - 1) * OldRecordSize;
    std::string maker(reinterpret_cast<const char*>(old + 1), std::min<int>(old[0], 21));
    SetMakerString(Stages[k], maker == "!" ? std::string("Kestrum") : ws2jh::JohabToWansung(maker));

    int counter = 1;
    for (int i = 0; i < CellCount; ++i) {
      TOldCode cell = DecodeOld(old[22 + i]);
      if (cell.Block) {
        if (counter == MaxObjects) continue;  // no number left: the cell stays plain grass
        Stages[k].Object[i] = static_cast<std::uint8_t>(++counter);
      }
      if (cell.Figure) Stages[k].Object[i] = 1;
      Stages[k].Floor[i] = cell.Floor;
      Stages[k].Height[i] = cell.Height;
    }
  }
}
