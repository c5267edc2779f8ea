// The game's own texts: written as UTF-8 in the source, used as Wansung bytes.
#pragma once

#include <string>
#include <string_view>

#include "textlib/WS2JH.h"

// The Wansung (KS X 1001) bytes of a UTF-8 text; a character Wansung cannot hold
// becomes "?".
inline std::string Wansung(std::string_view utf8) { return ws2jh::Utf8ToWansung(utf8); }
