// Stored units at document scale: writing and reading back 1,000 units, as
// saving and opening a document with many lines and axes does.

#include <benchmark/benchmark.h>

#include <vector>

#include "ng/units/unit.h"
#include "ui/document/unitfield.h"

namespace {

void BM_StoredUnitRoundTrip(benchmark::State& state) {
  const std::vector<ng::UnitMap> kinds{
      ng::EmptyUnit(),         ng::unit1("km", 1),           ng::unit2("m", 1, "s", -2),
      ng::unit2("km", 1, "h", -1), ng::unit3("kg", 1, "m", 2, "s", -2), ng::unit1("ms", 1),
      ng::unit2f("m", 1, 2, "s", -1)};
  std::vector<ng::UnitMap> units;
  for (int i = 0; i < 1000; ++i) units.push_back(kinds[i % kinds.size()]);
  for (auto _ : state) {
    for (const ng::UnitMap& u : units) {
      ng::UnitMap back = ui::LoadUnit(ui::StoreUnit(u));
      benchmark::DoNotOptimize(back);
    }
  }
}
BENCHMARK(BM_StoredUnitRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
