// Unit reduction and simplification on typical numeric results.

#include <benchmark/benchmark.h>

#include "ng/units/known_dimension.h"
#include "ng/units/unit.h"
#include "ng/units/unit_table.h"

namespace {

// 0: N·m, 1: km/h, 2: kg·m²·s⁻².
ng::Unit typical(int which) {
  switch (which) {
    case 0:
      return ng::unit2("N", 1, "m", 1);
    case 1:
      return ng::unit2("km", 1, "h", -1);
    default:
      return ng::unit3("kg", 1, "m", 2, "s", -2);
  }
}

// Entries follow the case order of typical(), so a new unit needs a change in both. The index is
// unchecked and must be 0 to 2: typical() sends other numbers to its default, but here they would
// read outside the array.
const char* label(int which) {
  static const char* labels[] = {"N*m", "km/h", "kg*m^2*s^-2"};
  return labels[which];
}

void BM_UnitReduce(benchmark::State& state) {
  // Built before the loop, so that the timing covers the reduction and not the construction.
  const ng::Unit u = typical(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bool invalid = false;
    benchmark::DoNotOptimize(ng::UnitReduce(u, &invalid));
  }
  state.SetLabel(label(static_cast<int>(state.range(0))));
}
// Both ends are included, giving runs 0, 1 and 2.
BENCHMARK(BM_UnitReduce)->DenseRange(0, 2);

void BM_UnitDeflate(benchmark::State& state) {
  const ng::Unit u = typical(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bool invalid = false;
    benchmark::DoNotOptimize(ng::UnitDeflate(u, &invalid));
  }
  state.SetLabel(label(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_UnitDeflate)->DenseRange(0, 2);

}  // namespace
