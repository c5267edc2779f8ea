// PrintHangul throughput (cells per second) into a no-op plot routine and into a 32-bit buffer.
#include "textlib/Jamotype.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int Width = 640;
constexpr int Height = 480;
std::vector<std::uint32_t> Buffer(Width* Height);

void JAMOTYPE_CALL PlotNothing(std::int32_t x, std::int32_t y, std::int32_t colour) {
  benchmark::DoNotOptimize(x + y + colour);
}

// Like the game's plotter for 32-bit surfaces: clip, then store r << 16 | g << 8 | b.
void JAMOTYPE_CALL PlotBuffer32(std::int32_t x, std::int32_t y, std::int32_t colour) {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return;
  const auto c = std::uint32_t(colour);
  Buffer[std::size_t(y) * Width + x] = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

// 40 ASCII characters: 40 cells.
const std::string AsciiLine = "The quick brown fox jumps over 13 dogs!!";

// 20 Wansung syllables (40 bytes): 20 cells. "다음판으로워프시점을한번바꿔보자해답이나"
const std::string HangulLine =
    "\xB4\xD9\xC0\xBD\xC6\xC7\xC0\xB8\xB7\xCE\xBF\xF6\xC7\xC1\xBD\xC3\xC1\xA1\xC0\xBB"
    "\xC7\xD1\xB9\xF8\xB9\xD9\xB2\xE3\xBA\xB8\xC0\xDA\xC7\xD8\xB4\xE4\xC0\xCC\xB3\xAA";

void PrintLine(benchmark::State& state, TPlotRoutine plot, const std::string& text, int cells, std::uint8_t outline) {
  InitializeJt(plot);
  for (auto _ : state) PrintHangul(0, 200, text.c_str(), 0x00FFFFFF, outline);
  FinalizeJt();
  state.SetItemsProcessed(state.iterations() * cells);
  state.counters["cells/s"] = benchmark::Counter(double(state.iterations() * cells), benchmark::Counter::kIsRate);
}

void BM_NoOp_Ascii(benchmark::State& s) { PrintLine(s, PlotNothing, AsciiLine, 40, 0); }
void BM_NoOp_Hangul(benchmark::State& s) { PrintLine(s, PlotNothing, HangulLine, 20, 0); }
void BM_NoOp_HangulOutline(benchmark::State& s) { PrintLine(s, PlotNothing, HangulLine, 20, 1); }
void BM_Buffer32_Ascii(benchmark::State& s) { PrintLine(s, PlotBuffer32, AsciiLine, 40, 0); }
void BM_Buffer32_Hangul(benchmark::State& s) { PrintLine(s, PlotBuffer32, HangulLine, 20, 0); }
void BM_Buffer32_HangulOutline(benchmark::State& s) { PrintLine(s, PlotBuffer32, HangulLine, 20, 1); }

BENCHMARK(BM_NoOp_Ascii);
BENCHMARK(BM_NoOp_Hangul);
BENCHMARK(BM_NoOp_HangulOutline);
BENCHMARK(BM_Buffer32_Ascii);
BENCHMARK(BM_Buffer32_Hangul);
BENCHMARK(BM_Buffer32_HangulOutline);

}  // namespace
