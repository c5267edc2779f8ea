// The title picture: the game's name over a night sky and a small isometric board.
#pragma once

#include "Pcx.h"

namespace assetgen {

// Where the title window prints its three credit lines; the picture keeps a dark panel there.
constexpr int CreditsTop = 170;
constexpr int CreditsBottom = 226;
constexpr int CreditsLeft = 90;

// The 640 x 480, 256-colour title picture.
IndexedImage TitlePicture();

}  // namespace assetgen
