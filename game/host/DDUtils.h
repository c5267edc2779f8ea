// Bitmap and palette utilities: moving pictures between bitmaps and surfaces, palettes, colour matching.
#pragma once

#include "platform/Bitmap.h"
#include "platform/DirectDraw.h"

#include <cstdint>
#include <string>

namespace mirelon {

// A bitmap is named by a string, looked up first among the program's bitmap resources
// (platform::ProgramResources) and, failing that, taken as a file name. Failures raise
// std::runtime_error with the texts given below; handles and device contexts taken are given back
// on every path.

/// Copies the rectangle (x, y, dx, dy) of bitmap onto the whole surface, stretched to the surface's
/// size; dx or dy 0 stands for the bitmap's width or height. A lost surface is restored first.
/// Raises "Invalid parameters for DDCopyBitmap" when surface or bitmap is null, and
/// "GetDC failed for DirectDraw surface" when the surface gives no device context.
void DDCopyBitmap(platform::DirectDrawSurface* surface, platform::HBITMAP bitmap, std::int32_t x, std::int32_t y,
                  std::int32_t dx, std::int32_t dy);

/// A new off-screen surface in the display's format holding the named bitmap, scaled to dx x dy
/// when those are not 0. Raises "Unable to load bitmap NAME" when neither a resource nor a file of
/// that name is a loadable bitmap, "CreateSurface failed" (also for a null dd), and the texts of
/// DDCopyBitmap (the new surface is then released). The caller owns one reference.
platform::DirectDrawSurface* DDSurfaceFromBitmap(platform::DirectDraw* dd, const std::string& name, std::int32_t dx,
                                                 std::int32_t dy);

/// Copies the named bitmap into an existing surface again, stretched to the surface's size.
/// Raises as DDSurfaceFromBitmap's loading and DDCopyBitmap do.
void DDRefillSurface(platform::DirectDrawSurface* surface, const std::string& name);

/// A new 256-entry palette: the 3-3-2 colour cube, with its first entries replaced by the colour
/// table of the named bitmap (empty name: none). A resource supplies red, green and blue with flags 0
/// for each colour it has; a file supplies its raw table bytes with blue and red exchanged for each
/// colour it has (see the definition for the details). A file that cannot be opened raises
/// "Cannot open file "NAME": REASON"; a failed creation (also for a null dd) raises
/// "DirectDraw.CreatePalette failed". The caller owns one reference.
platform::DirectDrawPalette* DDPaletteFromBitmap(platform::DirectDraw* dd, const std::string& name);

/// The surface's first stored byte after GDI has written colour into pixel (0, 0): on an 8-bit
/// surface the index of the nearest palette colour. The pixel is put back afterwards. Colour
/// 0xFFFFFFFF writes nothing. 0xFFFFFFFF when the surface cannot be locked (or is null); never raises.
std::uint32_t DDNativeColor(platform::DirectDrawSurface* surface, std::uint32_t colour);

}  // namespace mirelon
