// The program's embedded resources: named bitmaps the program carries inside itself.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A set of named bitmap resources, looked up without regard to letter case. A bitmap resource is
/// a packed device-independent bitmap: the information header, the colour table, the pixel rows
/// (a .bmp file without its 14-byte file header).
class ResourceModule {
 public:
  /// Adds or replaces a bitmap resource with a copy of dib (not checked here; loading checks).
  void AddBitmap(std::string_view name, std::span<const std::uint8_t> dib);
  /// Adds or replaces a bitmap resource made from a whole .bmp file: the file header is dropped
  /// and the pixel rows are moved up to follow the colour table, as a resource compiler does.
  /// The file is checked first: returns its fault (and adds nothing), or nothing on success.
  std::optional<std::string> AddBitmapFile(std::string_view name, std::span<const std::uint8_t> file);
  /// Removes the resource of that name, if any.
  void Remove(std::string_view name);
  /// The bytes of the bitmap resource of that name, or nothing. Valid until it is replaced or removed.
  std::optional<std::span<const std::uint8_t>> FindBitmap(std::string_view name) const;

 private:
  static std::string Key(std::string_view name);
  std::map<std::string, std::vector<std::uint8_t>> bitmaps_;
};

/// The program's own resources: filled at start-up with the data embedded in the program, read by
/// LoadImage when it is given ProgramInstance().
ResourceModule& ProgramResources();

/// A handle on a resource module, as LoadImage takes it.
using HINSTANCE = const ResourceModule*;

/// The program's module: &ProgramResources().
HINSTANCE ProgramInstance();

}  // namespace platform
