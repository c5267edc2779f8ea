// The display mode the hosts set the screen up in, and the sprite tables of the board objects.
#pragma once

#include <cstdint>

#include "game/core/Game.h"
#include "game/core/View.h"

// The display mode of the window a host shows its game in: set by the host (from the game's
// options) before it makes its surfaces, read by its drawing. The game itself reads its own
// TGame::ScreenWidth and ScreenHeight.
extern std::uint16_t BytesPerPixel;
extern std::uint16_t ScreenWidth;
extern std::uint16_t ScreenHeight;

// Puts the display mode above back to its value at program start.
void ResetGlobals();
