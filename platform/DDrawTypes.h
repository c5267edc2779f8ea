// Result codes, flags and records of the DirectDraw-like surface layer.
#pragma once

#include "platform/Gdi.h"
#include "platform/PixelFormat.h"

#include <cstdint>

namespace platform {

/// The result of every DirectDraw-like call: 0 for success, a negative code for a failure.
using HRESULT = std::int32_t;

constexpr HRESULT DD_OK = 0;
/// The surface's memory was taken away; Restore gives it back.
constexpr HRESULT DDERR_SURFACELOST = HRESULT(0x887601C2u);
/// The surface is still busy with an earlier operation; the call may be made again at once.
constexpr HRESULT DDERR_WASSTILLDRAWING = HRESULT(0x8876021Cu);
constexpr HRESULT DDERR_GENERIC = HRESULT(0x88760301u);
constexpr HRESULT DDERR_INVALIDPARAMS = HRESULT(0x88760302u);
/// A rectangle is empty, inverted or reaches outside its surface.
constexpr HRESULT DDERR_INVALIDRECT = HRESULT(0x88760303u);
/// The two surfaces of a blit differ in pixel layout, or a layout is not known.
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = HRESULT(0x88760304u);
/// The surface is locked or has a device context out.
constexpr HRESULT DDERR_SURFACEBUSY = HRESULT(0x88760305u);
constexpr HRESULT DDERR_NOTLOCKED = HRESULT(0x88760306u);
constexpr HRESULT DDERR_DCALREADYCREATED = HRESULT(0x88760307u);
constexpr HRESULT DDERR_NODC = HRESULT(0x88760308u);
/// The display is not in the mode the surface was made for (or a restore is not possible now).
constexpr HRESULT DDERR_WRONGMODE = HRESULT(0x88760309u);
constexpr HRESULT DDERR_INVALIDMODE = HRESULT(0x8876030Au);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = HRESULT(0x8876030Bu);
constexpr HRESULT DDERR_EXCLUSIVEMODEALREADYSET = HRESULT(0x8876030Cu);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = HRESULT(0x8876030Du);
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = HRESULT(0x8876030Eu);
constexpr HRESULT DDERR_NOTFOUND = HRESULT(0x8876030Fu);
constexpr HRESULT DDERR_UNSUPPORTED = HRESULT(0x88760310u);
/// BltFast onto a surface with a clipper: the fast copy never clips.
constexpr HRESULT DDERR_BLTFASTCANTCLIP = HRESULT(0x88760311u);
/// A copy with the source colour key from a surface that has none.
constexpr HRESULT DDERR_NOCOLORKEY = HRESULT(0x88760312u);
constexpr HRESULT DDERR_NODIRECTDRAWHW = HRESULT(0x88760313u);
constexpr HRESULT DDERR_NOHWND = HRESULT(0x88760314u);

/// The name of a result code ("DDERR_SURFACELOST", ...), "DD_OK", or "unknown result".
const char* ResultName(HRESULT result);

// Cooperative levels.
constexpr std::uint32_t DDSCL_FULLSCREEN = 0x1;
constexpr std::uint32_t DDSCL_ALLOWREBOOT = 0x2;
constexpr std::uint32_t DDSCL_NORMAL = 0x8;
constexpr std::uint32_t DDSCL_EXCLUSIVE = 0x10;

// Which fields of a surface description are valid.
constexpr std::uint32_t DDSD_CAPS = 0x1;
constexpr std::uint32_t DDSD_HEIGHT = 0x2;
constexpr std::uint32_t DDSD_WIDTH = 0x4;
constexpr std::uint32_t DDSD_PITCH = 0x8;
constexpr std::uint32_t DDSD_BACKBUFFERCOUNT = 0x20;
constexpr std::uint32_t DDSD_CKSRCBLT = 0x10000;
constexpr std::uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr std::uint32_t DDSD_LPSURFACE = 0x800;

// Surface capabilities.
constexpr std::uint32_t DDSCAPS_BACKBUFFER = 0x4;
constexpr std::uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr std::uint32_t DDSCAPS_FLIP = 0x10;
constexpr std::uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr std::uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr std::uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr std::uint32_t DDSCAPS_VIDEOMEMORY = 0x4000;

// Pixel-format flags.
constexpr std::uint32_t DDPF_PALETTEINDEXED8 = 0x20;
constexpr std::uint32_t DDPF_RGB = 0x40;

constexpr std::uint32_t DDCKEY_SRCBLT = 0x8;
constexpr std::uint32_t DDPCAPS_8BIT = 0x4;
constexpr std::uint32_t DDLOCK_WAIT = 0x1;

// Blt flags. Bits not listed here are accepted and have no effect.
constexpr std::uint32_t DDBLT_COLORFILL = 0x400;
constexpr std::uint32_t DDBLT_KEYSRC = 0x8000;
constexpr std::uint32_t DDBLT_WAIT = 0x1000000;

// BltFast flags.
constexpr std::uint32_t DDBLTFAST_NOCOLORKEY = 0x0;
constexpr std::uint32_t DDBLTFAST_SRCCOLORKEY = 0x1;
constexpr std::uint32_t DDBLTFAST_DESTCOLORKEY = 0x2;
constexpr std::uint32_t DDBLTFAST_WAIT = 0x10;

/// The value a surface description's dwSize must hold.
constexpr std::uint32_t kSurfaceDescSize = 108;
/// The value a pixel format's dwSize must hold.
constexpr std::uint32_t kPixelFormatSize = 32;

/// A colour key: stored pixel values from low to high (inclusive) are transparent.
struct DDCOLORKEY {
  std::uint32_t dwColorSpaceLowValue = 0;
  std::uint32_t dwColorSpaceHighValue = 0;
};

/// A pixel format: the bit count and the channel masks of the stored value.
struct DDPIXELFORMAT {
  std::uint32_t dwSize = 0;   ///< must be kPixelFormatSize
  std::uint32_t dwFlags = 0;  ///< DDPF_RGB, with DDPF_PALETTEINDEXED8 for 8 bits
  std::uint32_t dwRGBBitCount = 0;
  std::uint32_t dwRBitMask = 0;
  std::uint32_t dwGBitMask = 0;
  std::uint32_t dwBBitMask = 0;
  std::uint32_t dwRGBAlphaBitMask = 0;
};

struct DDSCAPS {
  std::uint32_t dwCaps = 0;
};

/// A surface description: in to CreateSurface, out of GetSurfaceDesc and Lock.
struct DDSURFACEDESC {
  std::uint32_t dwSize = 0;   ///< must be kSurfaceDescSize
  std::uint32_t dwFlags = 0;  ///< DDSD_* bits saying which fields are valid
  std::uint32_t dwHeight = 0;
  std::uint32_t dwWidth = 0;
  std::int32_t lPitch = 0;  ///< bytes from one row to the next
  std::uint32_t dwBackBufferCount = 0;
  void* lpSurface = nullptr;  ///< Lock: the first pixel of the locked rectangle
  DDCOLORKEY ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
};

/// Effects of a Blt: the fill value for DDBLT_COLORFILL.
struct DDBLTFX {
  std::uint32_t dwSize = 0;       ///< not checked
  std::uint32_t dwFillColor = 0;  ///< a stored pixel value of the destination's layout
};

/// One palette entry.
struct PALETTEENTRY {
  std::uint8_t peRed = 0;
  std::uint8_t peGreen = 0;
  std::uint8_t peBlue = 0;
  std::uint8_t peFlags = 0;
};

/// The pixel format record of a layout (dwSize set).
DDPIXELFORMAT PixelFormatOf(PixelLayout layout);

}  // namespace platform
