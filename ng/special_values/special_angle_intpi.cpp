/*
 * Finds whole multiples of pi in an angle. checkIntPI splits off the integer coefficient and
 * requires one factor pi beside integer-valued factors; checkTermIntPI applies it to the terms of
 * a sum and returns the sum without the one term that passes.
 */
#include "ng/special_values/special_angle_intpi.h"

#include <utility>
#include <vector>

#include "ng/simplify/coefficients.h"
#include "ng/simplify/expand.h"
#include "ng/simplify/few_exprs.h"
#include "ng/simplify/inspect.h"
#include "ng/store/builtin_symbols.h"
#include "util/list.h"

namespace ng {

namespace {

bool isPi(Expr x) {
  return x.Type == ExprType::Symbol && x.Value == kSymPi;
}

}  // namespace

std::optional<bool> checkIntPI(MemoryContext& ctx, Expr x) {
  const CoeffFactors split = shiftCoeffL(ctx.Mem(), x);
  // Most angles hold no factor pi: no list is made for them.
  bool anyPi = false;
  for (const Expr f : split.Factors) anyPi = anyPi || isPi(f);
  if (!anyPi) return std::nullopt;
  const auto pi = util::FindExactlyOne(split.Factors.ToVector(), isPi);
  if (!pi.ok) return std::nullopt;
  for (const Expr f : pi.others) {
    if (!inferRange(ctx, f).Integer()) return std::nullopt;
  }
  // Only the coefficient decides: 6 n pi is even for any integer n, while 3 n pi gives false
  // although n may be even.
  return split.C.V % 2 == 0;
}

std::optional<IntPITerm> checkTermIntPI(MemoryContext& ctx, Expr x) {
  FewExprs few;
  dispatchDenominatorInto(ctx, x, few);
  if (few.size() < 2) return std::nullopt;
  const std::vector<Expr> terms(few.begin(), few.end());
  const auto term = util::MapExactlyOne(terms, [&ctx](Expr t) {
    const std::optional<bool> even = checkIntPI(ctx, t);
    // The flag keeps "no multiple of pi" apart from "not known to be even", which both carry
    // false.
    return std::pair<bool, bool>(even.value_or(false), even.has_value());
  });
  if (!term.ok) return std::nullopt;
  return IntPITerm{term.image, ctx.AddL(term.others)};
}

}  // namespace ng
