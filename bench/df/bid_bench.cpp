// The raw library calls behind the df wrappers, on the same operands, in the
// same variant and with the same rounding mode and fresh status word.

#define DECIMAL_CALL_BY_REFERENCE 0
// With these settings at 0 the library takes operands by value, the rounding mode as an argument
// and the status word through a pointer. They must come before the library's headers, which choose
// their declarations by them.
#define DECIMAL_GLOBAL_ROUNDING 0
#define DECIMAL_GLOBAL_EXCEPTION_FLAGS 0
#include <benchmark/benchmark.h>
#include <bid_conf.h>
#include <bid_functions.h>

#include <bit>
#include <vector>

#include "operands.h"

namespace df_bench {

namespace {

// Copies the bits unchanged, outside the timed loops. std::bit_cast compiles only if both types
// have the same size and are trivially copyable, so a change of layout size in df::Real shows up
// at build time.
std::vector<BID_UINT128> raw(const std::vector<df::Real>& x) {
  std::vector<BID_UINT128> r;
  for (df::Real v : x) r.push_back(std::bit_cast<BID_UINT128>(v));
  return r;
}

template <class F>
void rawBinary(benchmark::State& state, const std::vector<df::Real>& xs,
            const std::vector<df::Real>& ys, F f) {
  // Both lists must hold at least kCount values, since the loop indexes them without a check.
  const auto x = raw(xs), y = raw(ys);
  for (auto _ : state)
    for (int i = 0; i < kCount; ++i) {
      // Cleared for each call because the library only adds flags to the word and never removes
      // them.
      _IDEC_flags status = 0;
      benchmark::DoNotOptimize(f(x[i], y[i], 4, &status));
      // Makes the compiler treat the status as used, so that its store is kept along with the
      // result.
      benchmark::DoNotOptimize(status);
    }
  // One iteration makes kCount calls, so the time shown is for 1024 of them, while the item rate
  // is per call.
  state.SetItemsProcessed(state.iterations() * kCount);
}

template <class F>
void rawUnary(benchmark::State& state, const std::vector<df::Real>& xs, F f) {
  const auto x = raw(xs);
  for (auto _ : state)
    for (int i = 0; i < kCount; ++i) {
      _IDEC_flags status = 0;
      benchmark::DoNotOptimize(f(x[i], 4, &status));
      benchmark::DoNotOptimize(status);
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_BidAdd(benchmark::State& s) {
  rawBinary(s, operands().a, operands().b, bid128_add);
}
void BM_BidMul(benchmark::State& s) {
  rawBinary(s, operands().a, operands().b, bid128_mul);
}
void BM_BidDiv(benchmark::State& s) {
  rawBinary(s, operands().a, operands().b, bid128_div);
}
void BM_BidExp(benchmark::State& s) {
  rawUnary(s, operands().small, bid128_exp);
}
void BM_BidLog(benchmark::State& s) {
  rawUnary(s, operands().positive, bid128_log);
}
void BM_BidSin(benchmark::State& s) {
  rawUnary(s, operands().small, bid128_sin);
}
void BM_BidPow(benchmark::State& s) {
  rawBinary(s, operands().base, operands().exponent, bid128_pow);
}

void BM_BidString(benchmark::State& state) {
  const auto x = raw(operands().a);
  // The longest finite result has a sign, 34 digits, E, an exponent sign and four exponent digits:
  // 41 characters, or 42 with the terminator.
  char buffer[64];
  for (auto _ : state)
    for (int i = 0; i < kCount; ++i) {
      _IDEC_flags status = 0;
      bid128_to_string(buffer, x[i], &status);
      benchmark::DoNotOptimize(buffer);
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_BidParse(benchmark::State& state) {
  const auto& texts = operands().texts;
  for (auto _ : state)
    for (int i = 0; i < kCount; ++i) {
      _IDEC_flags status = 0;
      // The cast is needed because the library's parameter is a plain char*.
      benchmark::DoNotOptimize(bid128_from_string(const_cast<char*>(texts[i].c_str()), 4, &status));
      benchmark::DoNotOptimize(status);
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_BidAdd);
BENCHMARK(BM_BidMul);
BENCHMARK(BM_BidDiv);
BENCHMARK(BM_BidExp);
BENCHMARK(BM_BidLog);
BENCHMARK(BM_BidSin);
BENCHMARK(BM_BidPow);
BENCHMARK(BM_BidString);
BENCHMARK(BM_BidParse);

}  // namespace

}  // namespace df_bench
