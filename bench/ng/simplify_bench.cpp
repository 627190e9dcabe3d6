// The simplifier on the shapes it meets most: expansion of powers of sums,
// like-term collection in a long sum and a sum of rational multiples.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ng/run/memory_context.h"
#include "ng/simplify/common_factor.h"
#include "ng/simplify/simplify.h"
#include "ng/text/sexpr.h"
#include "work_timer.h"

namespace {

using namespace ng;

// A fresh arena, symbol table and run under one expansion policy.
struct PolicyEngine {
  explicit PolicyEngine(int policy)
      : symbols(config()), tmp(symbols), ctx(m, symbols, tmp, options(policy)) {}

  static SymbolConfig config() {
    SymbolConfig c;
    c.MatrixPrefix = "mat";
    return c;
  }
  static Options options(int policy) {
    Options o;
    o.ExpandPolicy = policy;
    return o;
  }
  Expr Read(const std::string& text) { return *SexprReader(m, tmp).Read(text).Value; }

  Memory m;
  SymbolContext symbols;
  Scope tmp;
  MemoryContext ctx;
};

// Simplifies the text under the policy once per iteration, each time in a
// fresh arena; the arena and the reading are not timed.
void simplifyText(benchmark::State& state, const std::string& text, int policy) {
  std::size_t terms = 0;
  for (auto _ : state) {
    auto e = std::make_unique<PolicyEngine>(policy);
    const Expr x = e->Read(text);
    Expr r;
    {
      const bench_ng::WorkTimer timed(state);
      r = Simplify(e->ctx, x);
      benchmark::DoNotOptimize(r);
    }
    terms = r.Type == ExprType::Add ? r.Size : 1;
    e.reset();
  }
  state.counters["terms"] = static_cast<double>(terms);
}

// (a+b)^14 under "always expand": 16384 products, 15 terms.
void BM_ExpandBinomial14(benchmark::State& state) {
  simplifyText(state, "(Pow (Add a b) 14)", 2);
}
BENCHMARK(BM_ExpandBinomial14)->UseManualTime()->Unit(benchmark::kMillisecond);

// (a+b+c)^8 under "always expand": 6561 products, 45 terms.
void BM_ExpandTrinomial8(benchmark::State& state) {
  simplifyText(state, "(Pow (Add a b c) 8)", 2);
}
BENCHMARK(BM_ExpandTrinomial8)->UseManualTime()->Unit(benchmark::kMillisecond);

// (x+1)(x+2)...(x+n) under "always expand": 2^n products collected into
// n + 1 terms. Past n = 12 the constant term n! leaves 32 bits.
void BM_ExpandLinearProduct(benchmark::State& state) {
  std::string text = "(Mul";
  for (int k = 1; k <= state.range(0); ++k) text += " (Add x " + std::to_string(k) + ")";
  simplifyText(state, text + ")", 2);
}
BENCHMARK(BM_ExpandLinearProduct)
    ->UseManualTime()
    ->DenseRange(6, 12)
    ->Unit(benchmark::kMicrosecond);

// 2000 terms k * u * v, u and v among 20 symbols (a fixed random choice):
// 210 distinct products at most.
void BM_CollectLikeTerms(benchmark::State& state) {
  std::mt19937 rng(7);
  // Letters without e and i, which name the built-in constants.
  static constexpr char kNames[] = "abcdfghjklmnopqrsuvw";
  std::uniform_int_distribution<int> symbol(0, 19), coefficient(1, 9);
  std::string text = "(Add";
  for (int t = 0; t < 2000; ++t) {
    const char u = kNames[symbol(rng)], v = kNames[symbol(rng)];
    text += " (Mul " + std::to_string(coefficient(rng)) + " " + u + " " + v + ")";
  }
  text += ")";
  simplifyText(state, text, 1);
}
BENCHMARK(BM_CollectLikeTerms)->UseManualTime()->Unit(benchmark::kMillisecond);

// The sum of x^k / k for k = 1 to n over one common denominator. Past
// k = 22 the least common multiple of 1 .. k leaves 32 bits, and the sum
// fails with error 2 at that term.
void BM_RationalSum(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string text = "(Add";
  for (int k = 1; k <= n; ++k) {
    text += " (Mul (Div 1 " + std::to_string(k) + ") (Pow x " + std::to_string(k) + "))";
  }
  text += ")";
  std::size_t failures = 0;
  for (auto _ : state) {
    auto e = std::make_unique<PolicyEngine>(1);
    const Expr x = e->Read(text);
    {
      const bench_ng::WorkTimer timed(state);
      try {
        benchmark::DoNotOptimize(Simplify(e->ctx, x));
      } catch (const Error&) {
        ++failures;
      }
    }
    e.reset();
  }
  state.counters["failed"] = failures > 0 ? 1 : 0;
}
BENCHMARK(BM_RationalSum)->UseManualTime()->Arg(22)->Arg(200)->Unit(benchmark::kMillisecond);

// The sum of sqrt(n) * x for n = 1 to 200, as written: each root reduced
// (sqrt(12) = 2 sqrt(3)), the terms over equal radicals collected, and x
// taken out.
void BM_SimplifyRadicals(benchmark::State& state) {
  std::string text = "(Add";
  for (int n = 1; n <= 200; ++n) text += " (Mul (Pow " + std::to_string(n) + " (Div 1 2)) x)";
  simplifyText(state, text + ")", 1);
}
BENCHMARK(BM_SimplifyRadicals)->UseManualTime()->Unit(benchmark::kMillisecond);

// The 500 terms 2k * x * y * z^k, k = 1 .. 500, as written.
std::string commonFactorPolynomial() {
  std::string text = "(Add";
  for (int k = 1; k <= 500; ++k) {
    text += " (Mul " + std::to_string(2 * k) + " x y (Pow z " + std::to_string(k) + "))";
  }
  return text + ")";
}

// Simplifying the polynomial: like terms collected, then 2 * x * y * z taken
// out of the 500 terms.
void BM_CommonFactor(benchmark::State& state) {
  simplifyText(state, commonFactorPolynomial(), 1);
}
BENCHMARK(BM_CommonFactor)->UseManualTime()->Unit(benchmark::kMillisecond);

// The extraction alone, on the canonical terms of the same polynomial.
void BM_CommonFactorExtract(benchmark::State& state) {
  PolicyEngine e(1);
  const Expr raw = e.Read(commonFactorPolynomial());
  std::vector<Expr> terms;
  for (const Expr t : e.m.List(raw)) terms.push_back(Simplify(e.ctx, t));
  const Expr sum = e.ctx.AddL(terms);
  for (auto _ : state) {
    const CommonFactors f = antidistribute(e.ctx, e.m.List(sum));
    benchmark::DoNotOptimize(f.Rest);
  }
}
BENCHMARK(BM_CommonFactorExtract)->Unit(benchmark::kMillisecond);

}  // namespace
