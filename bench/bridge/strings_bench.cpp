// Strings across the interface: the program's texts go in as UTF-8 and come
// back out for every label, menu and paint.

#include <benchmark/benchmark.h>

#include <string>

#include "bridge/varnel.h"

namespace {

// 100 bytes of mixed ASCII and Japanese into a handle and back.
void BM_StringRoundTrip(benchmark::State& state) {
  std::string text;
  while (text.size() < 100) text += "x² = あい + ";
  text.resize(100);
  for (auto _ : state) {
    _QtString* s = QtNewStringUTF8(text.data(), static_cast<int>(text.size()));
    _QtByteArray* a = QtStringToUTF8(s);
    benchmark::DoNotOptimize(QtByteArrayGetData(a));
    QtDeleteByteArray(a);
    QtDeleteString(s);
  }
  state.SetBytesProcessed(state.iterations() * 100);
}
BENCHMARK(BM_StringRoundTrip);

}  // namespace
