// The sprite sheet's 256-colour palette: named inks and shade ramps for every material.
#pragma once

#include <array>
#include <cstdint>

namespace spritegen {

/// A palette index. Index 0 is black and means "transparent"; no drawing routine accepts it.
using Ink = std::uint8_t;

/// One palette entry.
struct Rgb {
  std::uint8_t r, g, b;
};

/// A run of palette entries from dark (shade 0) to light (shade count - 1).
struct Ramp {
  Ink first;
  int count;
  /// The ink of a shade; shades outside the ramp are clamped to its ends.
  constexpr Ink operator[](int shade) const {
    if (shade < 0) shade = 0;
    if (shade >= count) shade = count - 1;
    return static_cast<Ink>(first + shade);
  }
};

/// Transparent: the sheet's colour key.
constexpr Ink kClear = 0;

// Single inks.
constexpr Ink kOutline = 1;       // near-black line colour (never pure black: black is the colour key)
constexpr Ink kDeepShade = 2;     // darkest shadow colour
constexpr Ink kFoam = 3;          // water foam and sparkles
constexpr Ink kWhite = 4;         // pure white, also a text colour of the game
constexpr Ink kCaptionText = 5;   // the stage caption's text colour, so 8-bit screens match it exactly
constexpr Ink kMakerText = 6;     // the maker line's text colour
constexpr Ink kMenuText = 7;      // menu items
constexpr Ink kMenuSelected = 8;  // the highlighted menu item

// Ramps, dark to light.
constexpr Ramp kGrass{16, 7};
constexpr Ramp kSoil{23, 8};
constexpr Ramp kSand{31, 7};
constexpr Ramp kWood{38, 8};
constexpr Ramp kStone{46, 8};   // cool grey cobbles
constexpr Ramp kRubble{54, 8};  // warm brown stone of the filled water and the block
constexpr Ramp kWater{62, 8};
constexpr Ramp kPaleWater{70, 4};
constexpr Ramp kRed{74, 6};
constexpr Ramp kSkin{80, 5};
constexpr Ramp kHair{85, 5};
constexpr Ramp kDress{90, 6};
constexpr Ramp kPorcelain{96, 5};
constexpr Ramp kDung{101, 6};
constexpr Ramp kGold{107, 6};
constexpr Ramp kCream{113, 4};
constexpr Ramp kStink{117, 3};
constexpr Ramp kNavy{120, 5};
constexpr Ramp kLeaf{125, 4};  // blue-green accents: tank water, ribbons of the bar

/// The first index not taken by a named ink or ramp; the rest of the table is a neutral grey ramp.
constexpr int kFirstSpareIndex = 129;

/// The ink `delta` shades lighter (positive) or darker (negative) within its ramp, clamped to the
/// ramp's ends; inks that belong to no ramp are returned unchanged.
Ink Shade(Ink ink, int delta);

/// The whole palette: entry 0 black, the named inks and ramps, then greys.
const std::array<Rgb, 256>& Palette();

}  // namespace spritegen
