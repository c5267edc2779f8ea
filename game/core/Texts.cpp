// UTF-8 to Wansung for the game's own texts.
#include "game/core/Texts.h"

#include <iconv.h>

#include <vector>

std::string Wansung(std::string_view utf8) {
  iconv_t cd = iconv_open("EUC-KR", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(utf8);
  std::string in(utf8);
  std::vector<char> out(in.size() * 2 + 4);
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
    // Skip one character Wansung cannot hold and mark it.
    *dst++ = '?';
    --dstLeft;
    do {
      ++src;
      --srcLeft;
    } while (srcLeft > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80);
  }
  iconv_close(cd);
  return std::string(out.data(), dst);
}

std::string JohabToWansung(const std::string& johab) {
  iconv_t cd = iconv_open("EUC-KR", "JOHAB");
  if (cd == reinterpret_cast<iconv_t>(-1)) return johab;
  std::string in(johab);
  std::vector<char> out(in.size() * 2 + 4);
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  return std::string(out.data(), dst);
}
