// The title picture "Title.PCX" through TImageSub::LoadPcx: decoding into the frame alone, and
// decoding with drawing at once and showing the frame on an image, as the title window does.
#include <benchmark/benchmark.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "game/launcher/ImageSub.h"

namespace {
const std::string TitleFile = std::string(DATA_DIR) + "/Title.PCX";

void BM_DecodeTitle(benchmark::State& state) {
  if (!std::filesystem::exists(TitleFile)) {
    state.SkipWithError("data/Title.PCX is missing");
    return;
  }
  bool draw = state.range(0) != 0;
  QImage image(FrameWidth, FrameHeight, QImage::Format_RGB32);
  TImageSub loader(draw ? &image : nullptr);
  loader.Report = {};
  for (auto _ : state) {
    loader.LoadPcx(TitleFile, 0, 0, draw);
    if (draw) loader.Show();
    benchmark::DoNotOptimize(loader.Pixels.data());
  }
  state.SetLabel(draw ? "decode, draw at once, show" : "decode");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(TitleFile)));
}
BENCHMARK(BM_DecodeTitle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}  // namespace
