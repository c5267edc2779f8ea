// Jamotype: draws Hangul and ASCII text with 16 x 16 bitmap fonts through a plot routine.
//
// The library keeps one process-wide renderer. A client initialises it once (with its own plot
// routine, with font files, or with a window to plot into), may change the style and the text
// encoding, prints any number of strings and finalises. No export returns a value or reports an
// error; every call comes from one thread, the one that also receives the plot calls.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define JAMOTYPE_CALL __stdcall
#else
#define JAMOTYPE_CALL
#endif

namespace platform {
class Window;
}

extern "C" {

/// The client's plot routine: called once per lit pixel, synchronously inside PrintHangul, with
/// absolute coordinates (never clipped: the routine must accept any x and y and clip itself) and
/// the colour given to PrintHangul, its row-shaded form (style 1) or 0 for outline pixels.
typedef void(JAMOTYPE_CALL* TPlotRoutine)(std::int32_t x, std::int32_t y, std::int32_t colour);

/// Without a renderer: creates one that plots through plot with the built-in fonts, style 1
/// (shaded) and mode 1 (Wansung input). With a renderer already there: does nothing at all.
void JAMOTYPE_CALL InitializeJt(TPlotRoutine plot);

/// Without a renderer: keeps window, obtains its device context and creates a renderer that sets
/// pixels of that context (colours are 0x00BBGGRR), style 1, mode 1. Otherwise does nothing.
void JAMOTYPE_CALL InitializeJtHandle(platform::Window* window);

/// Without a renderer: like InitializeJt, but with the fonts read from the named files (ASCII
/// first, then Hangul; either may be null). A name without any "." gets ".Fnt" appended; a file
/// that cannot be read leaves the built-in font of its kind in place. Otherwise does nothing.
void JAMOTYPE_CALL InitializeJtEx(TPlotRoutine plot, const char* asciiFontFile, const char* hangulFontFile);

/// Destroys the renderer if there is one and releases the device context InitializeJtHandle
/// obtained, once. Afterwards there is no renderer; a second call does nothing.
void JAMOTYPE_CALL FinalizeJt();

/// With a renderer: draws the zero-terminated text (null counts as empty) with the top left of
/// its first 16 x 16 cell at (x, y); every byte advances 8 pixels. With outline non-zero each
/// glyph is first drawn widened by one pixel in colour 0. Without a renderer: nothing.
void JAMOTYPE_CALL PrintHangul(std::int32_t x, std::int32_t y, const char* text, std::int32_t colour,
                               std::uint8_t outline);

/// With a renderer: the text encoding := the low 8 bits of mode (1 = Wansung, converted before
/// drawing; any other value = Johab). Without a renderer: nothing.
void JAMOTYPE_CALL SetHangulMode(std::int32_t mode);

/// With a renderer: the style := the low 8 bits of unit (0 = flat colour, 1 = rows shaded from
/// the full colour at the top to 9/24 of it at the bottom, other = draw nothing). Otherwise nothing.
void JAMOTYPE_CALL SetHangulUnit(std::int32_t unit);

}  // extern "C"
