// Limits and series: a classic 0/0 at a point, 1^∞ at infinity, the series
// of a product to order 8 and a series about infinity. Each iteration runs
// in a fresh arena and symbol table (not timed), from the expression as read.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "engine_run.h"
#include "work_timer.h"
#include "ng/simplify/substitution.h"
#include "ng/calculus/limit.h"
#include "ng/calculus/local_repr.h"
#include "ng/run/memory_context.h"
#include "ng/store/symbol_code.h"

namespace {

using namespace ng;

// Symbols are real unless declared otherwise, as limits and series need.
struct RealEngine : bench_ng::Run {
  RealEngine() : Run(config()) {}
  static SymbolConfig config() {
    SymbolConfig c = Run::config();
    c.DefaultRange = kRangeReal;
    return c;
  }
  Expr Read(const std::string& text) { return read(text); }
};

// Runs work(engine, body, x) once per iteration on a fresh engine.
template <class Work>
void perIteration(benchmark::State& state, const std::string& text, Work&& work) {
  for (auto _ : state) {
    auto e = std::make_unique<RealEngine>();
    const Expr body = e->Read(text);
    const std::int32_t x = e->Read("x").Value;
    {
      const bench_ng::WorkTimer timed(state);
      benchmark::DoNotOptimize(work(*e, body, x));
    }
    e.reset();
  }
}

void BM_LimitSinXOverX(benchmark::State& state) {
  perIteration(state, "(Div (Sin x) x)", [](RealEngine& e, Expr body, std::int32_t x) {
    const limitResult r = getLimitToValue(e.ctx, Expr::Integer(0), 0, x, body);
    if (!r.Limit || r.Limit->kind != limitKind::Finite) std::abort();
    return r.Limit->val;
  });
}
BENCHMARK(BM_LimitSinXOverX)->UseManualTime();

void BM_LimitOnePlusOneOverNPowN(benchmark::State& state) {
  perIteration(state, "(Pow (Add 1 (Div 1 x)) x)", [](RealEngine& e, Expr body, std::int32_t x) {
    const limitResult r = getLimitToInfinity(e.ctx, 1, x, body);
    if (!r.Limit || r.Limit->kind != limitKind::Finite) std::abort();
    return r.Limit->val;
  });
}
BENCHMARK(BM_LimitOnePlusOneOverNPowN)->UseManualTime();

void BM_SeriesExpSin8(benchmark::State& state) {
  perIteration(state, "(Mul (Pow e x) (Sin x))", [](RealEngine& e, Expr body, std::int32_t x) {
    const std::optional<localRepr> r = getLocalRepr(e.ctx, body, 8, x);
    if (!r) std::abort();
    return r->coeff.back();
  });
}
BENCHMARK(BM_SeriesExpSin8)->UseManualTime();

// √(x²+1) - x about +∞: x = 1/t for a positive t (the series in a t of
// either sign does not exist: the root is |1/t| there).
void BM_SeriesAtInfinity(benchmark::State& state) {
  perIteration(state, "(Add (Pow (Add (Pow x 2) 1) (Div 1 2)) (Mul -1 x))",
               [](RealEngine& e, Expr body, std::int32_t x) {
                 const std::int32_t t = realEpsilon(1);
                 const Expr inverse = e.ctx.Div(Expr::Integer(1), Expr::Symbol(t));
                 const Substituted s = subst(e.ctx, body, x, inverse, 0);
                 const std::optional<localRepr> r = getLocalRepr(e.ctx, s.Result, 4, t);
                 if (!r) std::abort();
                 return r->coeff.back();
               });
}
BENCHMARK(BM_SeriesAtInfinity)->UseManualTime();

}  // namespace
