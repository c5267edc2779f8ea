// Fuzz target: any bytes as a .bmp file and as a bitmap resource.
//
// The input is the file. It is decoded as a file and, without its 14-byte file header, as a
// resource; loaded through LoadImage from a file and from the program's resources (also scaled);
// and given to DDPaletteFromBitmap both ways, and to DDSurfaceFromBitmap as a resource. Each may
// fail with its error (beginning with the name) or its documented exception, never otherwise: the
// file loads exactly when its bytes decode, and a palette fails only for a name that is neither a
// resource nor a file; a decoded bitmap has the size its header gives.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fuzz/common/FuzzSupport.h"
#include "game/host/DDUtils.h"
#include "platform/Bitmap.h"
#include "platform/BmpFile.h"
#include "platform/DirectDraw.h"

namespace {
constexpr const char* ResourceName = "FUZZPICTURE";
// Pictures larger than this are not copied onto surfaces, so that each input stays quick.
constexpr std::int64_t MaxSurfacePixels = 512 * 512;

struct TDisplay {
  platform::Display Screen{640, 480, platform::PixelLayout::Palette8};
  platform::DirectDraw* Draw = nullptr;
  TDisplay() {
    fuzz::Require(platform::DirectDrawCreate(&Screen, &Draw, nullptr) == platform::DD_OK, "no DirectDraw object");
    fuzz::Require(Draw->SetCooperativeLevel(nullptr, platform::DDSCL_NORMAL) == platform::DD_OK, "no normal level");
  }
};

TDisplay& Display() {
  static TDisplay* display = new TDisplay;
  return *display;
}

bool StartsWith(const std::string& text, std::string_view start) { return text.rfind(start, 0) == 0; }

// Decodes the bytes as a file and as a resource; returns whether the file decodes.
bool Decode(std::span<const std::uint8_t> bytes) {
  platform::BitmapLoad file = platform::DecodeBitmapFile(bytes, "input.bmp");
  fuzz::Require(!file.bitmap != file.error.empty(), "a file load gives both or neither of bitmap and error");
  fuzz::Require(file.bitmap || StartsWith(file.error, "input.bmp"), "a file's error does not begin with its name");
  platform::DibCheck check = platform::CheckBmpFile(bytes, "input.bmp");
  if (file.bitmap)
    fuzz::Require(file.bitmap->Width() == check.layout.width && file.bitmap->Height() == check.layout.height,
                  "a decoded file has another size than its header");
  if (bytes.size() > 14) {
    platform::BitmapLoad resource = platform::DecodeBitmapResource(bytes.subspan(14), "input");
    fuzz::Require(!resource.bitmap != resource.error.empty(), "a resource load gives both or neither");
    fuzz::Require(resource.bitmap || StartsWith(resource.error, "input"),
                  "a resource's error does not begin with its name");
  }
  return file.bitmap != nullptr;
}

// Loaded from the file, the picture is there exactly when its bytes decode.
void LoadBoth(const std::string& path, int scale, bool decodes) {
  for (platform::HINSTANCE module : {static_cast<platform::HINSTANCE>(nullptr), platform::ProgramInstance()}) {
    unsigned flags = module ? platform::LR_CREATEDIBSECTION : platform::LR_LOADFROMFILE;
    const std::string& name = module ? std::string(ResourceName) : path;
    platform::HBITMAP bitmap = platform::LoadImage(module, name, platform::IMAGE_BITMAP, scale, scale, flags);
    if (!module) fuzz::Require((bitmap != nullptr) == decodes, "LoadImage and the decoder disagree about a file");
    if (bitmap) platform::DeleteObject(bitmap);
  }
}

void Utilities(const std::string& path, bool small) {
  platform::DirectDraw* dd = Display().Draw;
  // The file is there, and the table of any bytes fits a palette: only the resource's name, when
  // no resource has it, may fail, as a file that cannot be opened.
  for (const std::string& name : {path, std::string(ResourceName)}) {
    try {
      platform::DirectDrawPalette* palette = mirelon::DDPaletteFromBitmap(dd, name);
      palette->Release();
    } catch (const std::runtime_error& error) {
      fuzz::Require(name == ResourceName && !platform::ProgramResources().FindBitmap(ResourceName) &&
                        StartsWith(error.what(), "Cannot open file \"" + name + "\": "),
                    std::string("DDPaletteFromBitmap fails with ") + error.what());
    }
  }
  if (!small) return;
  try {
    platform::DirectDrawSurface* surface = mirelon::DDSurfaceFromBitmap(dd, ResourceName, 0, 0);
    surface->Release();
  } catch (const std::runtime_error& error) {
    const std::string what = error.what();
    fuzz::Require(what == "Unable to load bitmap " + std::string(ResourceName) || what == "CreateSurface failed" ||
                      what == "Invalid parameters for DDCopyBitmap" || what == "GetDC failed for DirectDraw surface",
                  "DDSurfaceFromBitmap fails with " + what);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  const bool decodes = Decode(bytes);
  std::string path = fuzz::WriteScratch("input.bmp", data, size);
  platform::ProgramResources().Remove(ResourceName);
  bool small = true;
  if (size > 14) {
    platform::ProgramResources().AddBitmapFile(ResourceName, bytes);
    if (!platform::ProgramResources().FindBitmap(ResourceName))
      platform::ProgramResources().AddBitmap(ResourceName, bytes.subspan(14));
    platform::DibCheck check = platform::CheckPackedDib(bytes.subspan(14), "input");
    small = std::int64_t(check.layout.width) * check.layout.height <= MaxSurfacePixels;
  }
  LoadBoth(path, size > 0 ? data[size - 1] % 4 * 8 : 0, decodes);
  Utilities(path, small);
  return 0;
}
