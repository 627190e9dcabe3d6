// Opening and saving a large document: 2,000 worksheet lines (every fourth
// with a display unit) and 20 graph windows of 10 functions each.

#include <benchmark/benchmark.h>

#include <string>

#include "ui/document/data_json.h"
#include "large_document.h"

namespace {

void BM_DocumentWrite(benchmark::State& state) {
  const ui::Data d = benchdoc::LargeDocument();
  for (auto _ : state) {
    util::Result<std::string> bytes = ui::EncodeData(d);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_DocumentWrite)->Unit(benchmark::kMillisecond);

void BM_DocumentRead(benchmark::State& state) {
  const std::string bytes = ui::EncodeData(benchdoc::LargeDocument()).value;
  state.counters["bytes"] = static_cast<double>(bytes.size());
  for (auto _ : state) {
    util::Result<ui::Data> d = ui::DecodeData(bytes, nullptr);
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_DocumentRead)->Unit(benchmark::kMillisecond);

}  // namespace
