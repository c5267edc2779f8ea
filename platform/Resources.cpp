// The program's embedded resources.
#include "platform/Resources.h"

#include "platform/BmpFile.h"

#include <cctype>

namespace platform {

// Stores bitmaps as owned byte vectors in a map, under their upper-cased names, so adding,
// removing and finding agree on any mix of case. Raw bitmaps are copied in as given, while whole
// files are checked and repacked before they replace an entry. Lookups hand out views into the
// stored vectors rather than copies. One shared module serves the whole program, and its address
// is the program's instance handle.
std::string ResourceModule::Key(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

void ResourceModule::AddBitmap(std::string_view name, std::span<const std::uint8_t> dib) {
  bitmaps_[Key(name)] = std::vector<std::uint8_t>(dib.begin(), dib.end());
}

std::optional<std::string> ResourceModule::AddBitmapFile(std::string_view name, std::span<const std::uint8_t> file) {
  DibCheck check = CheckBmpFile(file, std::string(name));
  if (!check.error.empty()) return check.error;
  const DibLayout& layout = check.layout;
  // Header and colour table as they are, then the rows, without any gap the file had before them.
  std::size_t tableEnd = layout.tableOffset + std::size_t(layout.tableEntries) * 4;
  // If the rows start inside the colour table, the copy stops there and the resize below fills the
  // missing entries with zeros. With the header at 14, the table ending at 1078 and rows at 1000,
  // 986 bytes are copied and padded to 1064.
  std::vector<std::uint8_t> dib(file.begin() + std::ptrdiff_t(layout.headerOffset),
                                file.begin() + std::ptrdiff_t(std::min(tableEnd, layout.bitsOffset)));
  dib.resize(tableEnd - layout.headerOffset, 0);
  std::size_t rows = layout.stride * std::size_t(layout.height);
  dib.insert(dib.end(), file.begin() + std::ptrdiff_t(layout.bitsOffset),
             file.begin() + std::ptrdiff_t(layout.bitsOffset + rows));
  bitmaps_[Key(name)] = std::move(dib);
  return std::nullopt;
}

void ResourceModule::Remove(std::string_view name) { bitmaps_.erase(Key(name)); }

std::optional<std::span<const std::uint8_t>> ResourceModule::FindBitmap(std::string_view name) const {
  auto found = bitmaps_.find(Key(name));
  if (found == bitmaps_.end()) return std::nullopt;
  return std::span<const std::uint8_t>(found->second);
}

// Built on the first call, so other static initialisers can already use it.
ResourceModule& ProgramResources() {
  static ResourceModule resources;
  return resources;
}

HINSTANCE ProgramInstance() { return &ProgramResources(); }

}  // namespace platform
