// The df wrappers; each has its raw library call beside it in
// bid_bench.cpp on the same operands (BM_DfAdd beside BM_BidAdd, ...).

#include <benchmark/benchmark.h>

#include <random>

#include "df/airy.h"
#include "df/elementary.h"
#include "df/text.h"
#include "operands.h"

namespace df_bench {

namespace {

// Writes an integer of the given number of digits, then an exponent, and parses that text. The
// first digit is 1 to 9, so the value is never zero and has exactly that many digits. With 3
// digits and exponent -2 it might build +472E-2, which is 4.72; 34 digits with exponent -33
// likewise give a magnitude from 1 to below 10.
df::Real randomReal(std::mt19937_64& rng, int digits, int exponent) {
  std::string t = std::uniform_int_distribution<int>(0, 1)(rng) ? "-" : "+";
  t += static_cast<char>('1' + rng() % 9);
  for (int i = 1; i < digits; ++i) t += static_cast<char>('0' + rng() % 10);
  t += 'E';
  t += std::to_string(exponent);
  return df::MustLoad(t);
}

Operands make() {
  Operands o;
  // The fixed seed repeats the same operands in every run. All lists draw from this one generator,
  // so adding or reordering a draw changes the values that follow.
  std::mt19937_64 rng(42);
  for (int i = 0; i < kCount; ++i) {
    // The exponent runs from -37 to -29, so magnitudes go from 1E-4 to below 1E+5 and additions
    // meet operands of unequal size.
    o.a.push_back(randomReal(rng, 34, -33 + static_cast<int>(rng() % 9) - 4));
    o.b.push_back(randomReal(rng, 34, -33 + static_cast<int>(rng() % 9) - 4));
    o.small.push_back(randomReal(rng, 34, -33 + static_cast<int>(rng() % 2)));
    o.positive.push_back(df::Abs(randomReal(rng, 34, -33 + static_cast<int>(rng() % 6))));
    o.base.push_back(df::Abs(randomReal(rng, 34, -34 + static_cast<int>(rng() % 2))));
    // Halving a magnitude from 1 to below 10 gives 0.5 to below 5, with either sign.
    o.exponent.push_back(df::Div(randomReal(rng, 34, -33), df::Two(), nullptr));
    o.texts.push_back(o.a.back().String());
  }
  return o;
}

}  // namespace

// Outside the unnamed namespace because bid_bench.cpp calls it too. The operands are made on the
// first call and then shared; the benchmarks call it before their loops, so making them is not
// timed.
const Operands& operands() {
  static const Operands o = make();
  return o;
}

namespace {

// The counterpart of rawBinary: f receives a bool* where the library call receives a rounding mode
// and a status word.
template <class F>
void binary(benchmark::State& state, const std::vector<df::Real>& x, const std::vector<df::Real>& y,
            F f) {
  bool flag = false;
  for (auto _ : state)
    for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(f(x[i], y[i], &flag));
  state.SetItemsProcessed(state.iterations() * kCount);
}

template <class F>
void unary(benchmark::State& state, const std::vector<df::Real>& x, F f) {
  bool flag = false;
  for (auto _ : state)
    for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(f(x[i], &flag));
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_DfAdd(benchmark::State& s) {
  binary(s, operands().a, operands().b, df::Add);
}
void BM_DfMul(benchmark::State& s) {
  binary(s, operands().a, operands().b, df::Mul);
}
void BM_DfDiv(benchmark::State& s) {
  binary(s, operands().a, operands().b, df::Div);
}
void BM_DfExp(benchmark::State& s) {
  unary(s, operands().small, df::Exp);
}
void BM_DfLog(benchmark::State& s) {
  unary(s, operands().positive, df::Log);
}
void BM_DfSin(benchmark::State& s) {
  unary(s, operands().small, df::Sin);
}
void BM_DfPow(benchmark::State& s) {
  binary(s, operands().base, operands().exponent, df::Pow);
}

void BM_DfString(benchmark::State& state) {
  const auto& a = operands().a;
  for (auto _ : state)
    for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(a[i].String());
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_DfParse(benchmark::State& state) {
  // These are the strings BM_BidParse reads, made from the values in a.
  const auto& texts = operands().texts;
  for (auto _ : state)
    for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(df::parseExact(texts[i]));
  state.SetItemsProcessed(state.iterations() * kCount);
}

// The four functions over [−20, 20], where they need the most work.
void BM_Airy(benchmark::State& state) {
  // Point i goes to function i % 4, so each function gets 16 of the 64 points in every iteration.
  df::Real (*const functions[])(df::Real, bool*) = {df::Ai, df::Bi, df::AiDiff, df::BiDiff};
  std::vector<df::Real> x;
  // The points are (40i + 7)/64 - 20, from -19.890625 at i = 0 to 19.484375 at i = 63 in steps of
  // 0.625. Each function sees every fourth point, 2.5 apart, and so covers both signs.
  for (int i = 0; i < 64; ++i)
    x.push_back(
        df::Sub(df::Div(df::Number(40 * i + 7), df::Number(64), nullptr), df::Number(20), nullptr));
  bool flag = false;
  for (auto _ : state)
    for (std::size_t i = 0; i < x.size(); ++i)
      benchmark::DoNotOptimize(functions[i % 4](x[i], &flag));
  state.SetItemsProcessed(state.iterations() * x.size());
}

BENCHMARK(BM_DfAdd);
BENCHMARK(BM_DfMul);
BENCHMARK(BM_DfDiv);
BENCHMARK(BM_DfExp);
BENCHMARK(BM_DfLog);
BENCHMARK(BM_DfSin);
BENCHMARK(BM_DfPow);
BENCHMARK(BM_DfString);
BENCHMARK(BM_DfParse);
BENCHMARK(BM_Airy)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace df_bench
