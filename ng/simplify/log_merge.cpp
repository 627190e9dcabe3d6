#include "ng/simplify/log_merge.h"

#include <cstdint>

#include "ctn/map.h"
#include "ng/simplify/expr_basis.h"
#include "ng/simplify/simplify.h"
#include "ng/store/coeff_split.h"
#include "ng/store/frac64.h"
#include "ng/store/int32.h"
#include "ng/store/num_quotient.h"

namespace ng {

namespace {

// The logarithms of numbers to one base.
struct LogGroup {
  Expr Base;
  std::vector<std::pair<std::int32_t, Expr>> Pairs;  // (coefficient, argument)
  std::vector<int> Terms;                            // their places in the term list
};

// p/q of an integer or integer-quotient argument; none for anything else (a
// zero argument is left to the logarithm rules, which reject it).
std::pair<std::int32_t, std::int32_t> numericArgument(const Memory& m, Expr a) {
  if (a.Type == ExprType::Integer) return {a.Value, a.Value == 0 ? 0 : 1};
  if (const NumQuotient f = unDivNum(m, a); f.Ok && f.P != 0) return {f.P, f.Q};
  return {0, 0};
}

// The product of the arguments to their coefficients divided by `divisor`,
// when it fits 32 bits: each power and the running numerator and
// denominator alike (a negative coefficient swaps them), so that no step of
// building it can overflow.
std::pair<Frac64, bool> mergedNumber(const Memory& m, const LogGroup& g, std::int32_t divisor) {
  bool overflow = false;
  std::int32_t num = 1, den = 1;
  for (const auto& [c, a] : g.Pairs) {
    auto [p, q] = numericArgument(m, a);
    if (c < 0) std::swap(p, q);
    const std::int32_t k = Abs(c) / divisor;
    num = Mul(num, Pow(p, k, &overflow), &overflow);
    den = Mul(den, Pow(q, k, &overflow), &overflow);
    if (overflow) return {ZeroF(), false};
  }
  return {ReduceF(num, den), true};
}

// How one base's logarithms merge: log_b(Number) times Multiple.
struct Merge {
  Frac64 Number;
  std::int32_t Multiple = 1;
  bool Fits = false;
};

// The logarithms merged into one; when their number does not fit, the
// common divisor of their coefficients is kept out as a multiple. Without
// it the sum would take that divisor out as a common factor, and the
// smaller coefficients left inside would merge when simplified again.
Merge mergeOf(const Memory& m, const LogGroup& g) {
  if (const auto [number, fits] = mergedNumber(m, g, 1); fits) return {number, 1, true};
  std::int32_t divisor = 0;
  for (const auto& pair : g.Pairs) divisor = GCD(divisor, pair.first);
  divisor = Abs(divisor);
  if (divisor <= 1) return {};
  const auto [number, fits] = mergedNumber(m, g, divisor);
  return {number, divisor, fits};
}

}  // namespace

std::pair<std::vector<Expr>, bool> logNumCombine2(MemoryContext& ctx,
                                                  const std::vector<Expr>& terms) {
  using Index = ctn::Map<Expr, int, ctn::FromStdCmpT<ContextCompare>>;
  Index index(ctn::FromStdCmp(ContextCompare{&ctx}));
  std::vector<LogGroup> groups;
  for (int i = 0; i < static_cast<int>(terms.size()); ++i) {
    const auto [c, r] = shiftCoeff(ctx.Mem(), terms[i]);
    if (r.Type != ExprType::Log) continue;
    const auto [b, a] = ctx->Take2(r);
    if (numericArgument(ctx.Mem(), a).second == 0) continue;
    int g;
    if (const int* at = index.Lookup(b)) {
      g = *at;
    } else {
      g = static_cast<int>(groups.size());
      groups.push_back(LogGroup{b, {}, {}});
      index = index.Inserted(b, g);
    }
    groups[g].Pairs.push_back({c.V, a});
    groups[g].Terms.push_back(i);
  }

  // Merged are the bases whose product fits; something is merged when one of
  // them holds two terms or more.
  std::vector<Merge> merges;
  merges.reserve(groups.size());
  bool any = false;
  for (const LogGroup& g : groups) {
    merges.push_back(mergeOf(ctx.Mem(), g));
    if (merges.back().Fits && g.Pairs.size() >= 2) any = true;
  }
  if (!any) return {{}, false};

  std::vector<char> consumed(terms.size(), 0);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (!merges[g].Fits) continue;
    for (const int i : groups[g].Terms) consumed[i] = 1;
  }
  std::vector<Expr> out;
  out.reserve(terms.size());
  for (std::size_t i = 0; i < terms.size(); ++i) {
    if (!consumed[i]) out.push_back(terms[i]);
  }
  for (const auto& entry : index) {
    const Merge& merge = merges[entry.Value];
    if (!merge.Fits) continue;
    // The product of the powers, computed exactly: what simplifying
    // p^c * q^d would give.
    const auto [p, q] = Unpack(merge.Number);
    const Expr argument = ctx.Div(Expr::Integer(p), Expr::Integer(q));
    const Expr v = Simplify(ctx, ctx->Log(groups[entry.Value].Base, argument));
    const auto add = [&](Expr t) {
      if (merge.Multiple == 1) {
        out.push_back(t);
      } else {
        out.push_back(Simplify(ctx, ctx.Mul({Expr::Integer(merge.Multiple), t})));
      }
    };
    if (v.Type == ExprType::Add) {
      for (const Expr t : ctx->List(v)) add(t);
    } else {
      add(v);
    }
  }
  return {std::move(out), true};
}

void logNumCombine(MemoryContext& ctx, std::vector<Expr>& terms) {
  auto [merged, ok] = logNumCombine2(ctx, terms);
  if (ok) terms = std::move(merged);
}

}  // namespace ng
