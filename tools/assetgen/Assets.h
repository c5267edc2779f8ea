// Every file the asset generator writes, by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Asset {
  std::string FileName;
  std::vector<std::uint8_t> Bytes;
};

// "HerMap1.Mid", "Nemo1.Mid", "HerTecno.Mid", "Push.Wav" and "Title.PCX", in this order.
std::vector<Asset> MakeAssets();

}  // namespace assetgen
