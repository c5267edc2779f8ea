// The game's own texts: written as UTF-8 in the source, used as Wansung bytes.
#pragma once

#include <string>
#include <string_view>

// The Wansung (KS X 1001) bytes of a UTF-8 text; characters Wansung cannot hold
// become "?".
std::string Wansung(std::string_view utf8);

// The Wansung bytes of a Johab byte string (maker names of old stage files).
std::string JohabToWansung(const std::string& johab);
