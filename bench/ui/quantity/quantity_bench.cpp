// Number texts and conversion menus as a result display meets them: the text
// of 1,000 numeric results rounded to the document's digits, and the option
// lists prepared at each opening of a result's menu.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ng/units/unit.h"
#include "ui/quantity/quantity_text.h"
#include "ui/unitconv/unitconv.h"

namespace {

// 1,000 values of 34 digits over a wide range of exponents.
std::vector<df::Real> results() {
  std::vector<df::Real> values;
  for (int i = 0; i < 1000; ++i) {
    df::Real v = df::Div(df::Number(i * 7919 + 1), df::Number(997), nullptr);
    values.push_back(v.ScaleShift(i % 17 - 8, nullptr));
  }
  return values;
}

void BM_NumberFormat(benchmark::State& state) {
  const std::vector<df::Real> values = results();
  for (auto _ : state) {
    for (const df::Real& v : values) {
      std::string text = ui::round(ui::format(v), 8);
      benchmark::DoNotOptimize(text);
    }
  }
}
BENCHMARK(BM_NumberFormat)->Unit(benchmark::kMicrosecond);

void BM_ConvOptions(benchmark::State& state) {
  const std::vector<ng::UnitMap> units = {ng::unit1("m", 1),
                                          ng::unit1("km", 1),
                                          ng::unit2("km", 1, "h", -1),
                                          ng::unit2("m", 1, "s", -2),
                                          ng::unit1("N", 1),
                                          ng::unit1("J", 1),
                                          ng::unit1("kPa", 1),
                                          ng::unit1("percent", 1),
                                          ng::unit3("kg", 1, "m", 2, "s", -2),
                                          ng::EmptyUnit()};
  for (auto _ : state) {
    for (const ng::UnitMap& u : units) {
      benchmark::DoNotOptimize(ui::getConvOpts(u));
      benchmark::DoNotOptimize(ui::getPartialConvOpts(u));
      benchmark::DoNotOptimize(ui::getDimOneConvOpts(u));
      benchmark::DoNotOptimize(ui::getSplitMergeConvOpts(u));
    }
  }
}
BENCHMARK(BM_ConvOptions)->Unit(benchmark::kMicrosecond);

}  // namespace
