#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/TextConv.h"
#include "sim/PopulationText.h"

// BM_ReadPopulation: the largest population a teacher may open, a header and
// 10^6 lines of one measurement with two decimals and an empty second cell
// ("172.35,"): '.' text read with '.', ',' text (cells split on ';') read with
// ',', and '.' text read with ',' in use (an English spreadsheet opened in a
// German window).
namespace {

std::string PopulationText(char separator, char cellEnd) {
  std::string text = std::string("height") + cellEnd + "\n";
  text.reserve(MaxPopulation * 9);
  for (size_t i = 0; i < MaxPopulation; ++i) {
    const double value = double(15000 + (i * 7919) % 5000) / 100;
    text += FormatFloat2(value, separator);
    text += cellEnd;
    text += '\n';
  }
  return text;
}

void BM_ReadPopulation(benchmark::State& state, char written, char cellEnd, char inUse) {
  const std::string text = PopulationText(written, cellEnd);
  for (auto _ : state) {
    const TPopulationRead read = ReadPopulationText(text, inUse);
    if (read.Values.size() != MaxPopulation) state.SkipWithError(read.Problem.c_str());
    benchmark::DoNotOptimize(read.Values.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(MaxPopulation));
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

const bool ReadPopulationRegistered = [] {
  const struct {
    const char* name;
    char written, cellEnd, inUse;
  } cases[] = {{"dot", '.', ',', '.'}, {"comma", ',', ';', ','}, {"dotReadWithComma", '.', ';', ','}};
  for (const auto& c : cases)
    benchmark::RegisterBenchmark((std::string("BM_ReadPopulation/") + c.name).c_str(), BM_ReadPopulation, c.written,
                                 c.cellEnd, c.inUse)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
