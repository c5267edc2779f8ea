// The generated files, gathered by name.
#include "Assets.h"

#include "Pcx.h"
#include "TitleArt.h"
#include "Tunes.h"
#include "Wav.h"

namespace assetgen {

std::vector<Asset> MakeAssets() {
  std::vector<Asset> assets;
  for (Tune& tune : MakeTunes()) assets.push_back({tune.FileName, std::move(tune.Bytes)});
  assets.push_back({"Push.Wav", WavFile(PushSound())});
  assets.push_back({"Title.PCX", EncodePcx(TitlePicture())});
  return assets;
}

}  // namespace assetgen
