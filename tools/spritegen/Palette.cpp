// The palette table: hand-picked shades, darker shades drifting toward violet, lighter toward yellow.
#include "Palette.h"

#include <initializer_list>
#include <stdexcept>

namespace spritegen {
namespace {

using Table = std::array<Rgb, 256>;

// Writes the shades to consecutive entries from `first` on. Nothing checks the end of the table,
// so first plus the number of shades must not exceed 256.
void Put(Table& table, Ink first, std::initializer_list<Rgb> shades) {
  int index = first;
  for (const Rgb& shade : shades) table[index++] = shade;
}

// Without the size check a short list would leave black entries at the end of the ramp, and a long
// one would run into the entries after it.
void PutRamp(Table& table, Ramp ramp, std::initializer_list<Rgb> shades) {
  // A ramp and its colour list must agree, or the named indices would drift apart.
  if (static_cast<int>(shades.size()) != ramp.count) throw std::logic_error("palette ramp size mismatch");
  Put(table, ramp.first, shades);
}

// Builds the whole table in memory. The value-initialised array starts all black, so an entry that
// no call below fills stays black, and where two ranges overlapped the later call would win. The
// first group goes through Put and has no size check, so its order and length must be kept in step
// with the indices from kOutline on by hand; the ramps are checked by PutRamp.
Table MakePalette() {
  Table t{};
  // Entry 0 stays black: the transparent colour key.
  Put(t, kOutline,
      {{28, 20, 34},
       {52, 38, 56},
       {236, 248, 252},
       {255, 255, 255},
       {220, 50, 250},
       {250, 230, 210},
       {150, 155, 255},
       {200, 255, 150}});
  PutRamp(t, kGrass,
          {{30, 66, 42}, {40, 92, 44}, {58, 118, 46}, {82, 146, 52}, {110, 170, 60}, {146, 196, 78}, {190, 220, 110}});
  PutRamp(t, kSoil,
          {{50, 30, 32},
           {70, 42, 36},
           {92, 58, 42},
           {116, 76, 50},
           {140, 96, 62},
           {162, 118, 78},
           {184, 142, 98},
           {206, 170, 124}});
  PutRamp(t, kSand,
          {{128, 96, 66},
           {152, 118, 80},
           {176, 140, 96},
           {196, 162, 112},
           {214, 182, 130},
           {228, 202, 152},
           {242, 222, 180}});
  PutRamp(t, kWood,
          {{62, 34, 30},
           {90, 50, 34},
           {118, 70, 40},
           {146, 90, 48},
           {172, 112, 60},
           {196, 136, 76},
           {218, 162, 98},
           {236, 192, 130}});
  PutRamp(t, kStone,
          {{42, 42, 56},
           {62, 64, 80},
           {84, 88, 102},
           {108, 112, 124},
           {132, 136, 146},
           {158, 162, 170},
           {186, 188, 194},
           {214, 216, 218}});
  PutRamp(t, kRubble,
          {{56, 42, 42},
           {80, 62, 56},
           {104, 84, 72},
           {128, 106, 88},
           {152, 128, 106},
           {176, 152, 126},
           {200, 178, 150},
           {224, 206, 178}});
  PutRamp(t, kWater,
          {{22, 40, 92},
           {28, 58, 122},
           {36, 80, 152},
           {46, 104, 178},
           {62, 130, 198},
           {90, 158, 214},
           {134, 192, 230},
           {190, 226, 246}});
  PutRamp(t, kPaleWater, {{140, 178, 204}, {168, 202, 222}, {196, 224, 236}, {222, 240, 248}});
  PutRamp(t, kRed, {{80, 18, 28}, {124, 26, 34}, {172, 38, 42}, {212, 58, 52}, {238, 98, 84}, {250, 152, 130}});
  PutRamp(t, kSkin, {{130, 72, 64}, {184, 114, 94}, {226, 160, 128}, {246, 196, 164}, {254, 226, 200}});
  PutRamp(t, kHair, {{44, 24, 30}, {70, 38, 36}, {100, 58, 44}, {132, 82, 58}, {168, 114, 80}});
  PutRamp(t, kDress, {{92, 24, 60}, {140, 38, 86}, {188, 58, 110}, {224, 90, 138}, {244, 136, 170}, {252, 184, 204}});
  PutRamp(t, kPorcelain, {{118, 128, 152}, {158, 168, 190}, {198, 206, 222}, {228, 234, 244}, {250, 252, 255}});
  PutRamp(t, kDung, {{54, 30, 22}, {82, 48, 28}, {112, 68, 36}, {142, 90, 48}, {172, 116, 64}, {204, 150, 94}});
  PutRamp(t, kGold, {{94, 62, 24}, {144, 98, 28}, {198, 142, 36}, {236, 188, 56}, {252, 222, 100}, {255, 244, 172}});
  PutRamp(t, kCream, {{206, 188, 154}, {228, 214, 184}, {242, 232, 208}, {252, 246, 230}});
  PutRamp(t, kStink, {{138, 160, 72}, {176, 196, 104}, {212, 226, 150}});
  PutRamp(t, kNavy, {{26, 28, 60}, {38, 42, 88}, {54, 60, 118}, {76, 84, 150}, {106, 116, 182}});
  PutRamp(t, kLeaf, {{28, 90, 92}, {40, 126, 120}, {70, 166, 150}, {128, 206, 184}});
  // Spare entries: an even grey ramp, so any colour the game matches later finds a neutral neighbour.
  const int spare = 256 - kFirstSpareIndex;
  // Spreads the greys evenly from 24 to 255: the first entry gives 24 + 0 and the last 24 + 231.
  // With 12 spare entries, for example, the step would be 231 / 11 = 21, giving 24, 45, 66 and so
  // on.
  for (int i = 0; i < spare; ++i) {
    // Multiplying before dividing keeps the integer rounding from piling up along the ramp. The
    // divisor needs at least two spare entries, so kFirstSpareIndex has to stay at 254 or below if
    // any are left.
    const auto level = static_cast<std::uint8_t>(24 + (231 * i) / (spare - 1));
    t[kFirstSpareIndex + i] = {level, level, level};
  }
  return t;
}

}  // namespace

// Finds the ramp whose index range holds the ink and steps delta places along it: the third shade
// of kGrass with delta 1 asks for kGrass[3]. The position may fall outside 0..count - 1, and
// Ramp's own operator[] decides what that yields. The first match wins, so ramps must not overlap,
// and a new ramp has to be listed here or its inks will not shade.
Ink Shade(Ink ink, int delta) {
  static constexpr Ramp kRamps[] = {kGrass, kSoil,  kSand,      kWood, kStone, kRubble, kWater, kPaleWater, kRed, kSkin,
                                    kHair,  kDress, kPorcelain, kDung, kGold,  kCream,  kStink, kNavy,      kLeaf};
  for (const Ramp& ramp : kRamps)
    if (ink >= ramp.first && ink < ramp.first + ramp.count) return ramp[ink - ramp.first + delta];
  // An ink in none of the listed ramps, such as a spare grey, has no neighbours to move to and
  // comes back unchanged whatever the delta.
  return ink;
}

// The table is built on the first call and shared by all later ones, so the reference stays valid
// until the program's static objects are destroyed. A ramp size mismatch therefore surfaces here,
// as a std::logic_error from the first call, not at start-up.
const std::array<Rgb, 256>& Palette() {
  static const Table table = MakePalette();
  return table;
}

}  // namespace spritegen
