// A plot routine for the text fuzz targets that checks every pixel PrintHangul plots.
#pragma once

#include <cstdint>
#include <string>

#include "textlib/Jamotype.h"

namespace fuzz {

// What one PrintHangul call may plot: cells of 8 pixels per byte from (X, Y), 16 rows high (one
// more cell's width for a pair at the end), in Colour, its row-shaded form (Unit 1) or 0 (outline);
// nothing at all in any other style.
struct TPrintExpectation {
  std::int32_t X = 0, Y = 0;
  std::size_t Bytes = 0;
  std::uint32_t Colour = 0;
  int Unit = 1;
  bool Outline = false;
};

// Prints text through PrintHangul with the library set to mode and unit, checking each plot against
// the expectation; returns the number of pixels plotted. The library must have been initialised
// with CheckedPlot.
long PrintChecked(std::int32_t x, std::int32_t y, const std::string& text, std::uint32_t colour, int mode, int unit,
                  bool outline);

// The plot routine to initialise the library with.
void JAMOTYPE_CALL CheckedPlot(std::int32_t x, std::int32_t y, std::int32_t colour);

}  // namespace fuzz
