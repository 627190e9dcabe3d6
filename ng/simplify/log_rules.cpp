// The rule pass of a logarithm log_b(x): the undefined cases reported,
// logarithms of integers and integer fractions to an integer base evaluated
// exactly as far as they go (log_2 24 = 3 + log_2 3, log_2 1/8 = -3) and to
// the rational value where base and argument are powers of one rational
// number (log_(1/3) 27 = -3, log_4 8 = 3/2), a
// fraction below 1 turned into the negated logarithm of its reciprocal, and
// exponents of positive bases pulled in front. A logarithm whose argument is
// not known to be real is left as it is: these rules are for real values.

#include "ng/simplify/lognum.h"
#include "ng/simplify/rule_ranges.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/simplify_rules.h"
#include "ng/store/int32.h"
#include "ng/store/num_quotient.h"
#include "ng/store/structural_order.h"

namespace ng {

namespace {

Expr integer(std::int32_t v) {
  return Expr::Integer(v);
}

// k + log_b(rest), or k alone when rest is 1.
Expr wholePartAndLog(MemoryContext& ctx, Expr b, std::int32_t k, Expr rest) {
  if (IsOne(rest)) return integer(k);
  return Simplify(ctx, ctx.Add({integer(k), ctx->Log(b, rest)}));
}

// An integer n as n/1, an integer fraction as itself.
NumQuotient rational(const Memory& m, Expr x) {
  if (x.Type == ExprType::Integer) return {x.Value, 1, true};
  return unDivNum(m, x);
}

Expr logRule(MemoryContext& ctx, Expr given) {
  const auto [b, x] = ctx->Take2(given);
  if (IsZero(b)) ctx.Error(ErrorType::LogBaseZero);
  if (IsOne(b)) ctx.Error(ErrorType::LogBaseOne);
  if (IsZero(x)) ctx.Error(ErrorType::LogOfZero);
  if (IsOne(x)) return integer(0);

  RuleRanges ranges(ctx);
  if (!ranges.Real(x)) return given;
  if (ranges.Negative(x)) ctx.Error1(ErrorType::LogOfNonPositive, given);

  const Memory& m = ctx.Mem();
  const NumQuotient f = unDivNum(m, x);
  if (const NumQuotient rb = rational(m, b), rx = rational(m, x); rb.Ok && rx.Ok) {
    const RationalLog r = rationalLog(Int32{rb.P}, Int32{rb.Q}, Int32{rx.P}, Int32{rx.Q});
    if (r.Ok) return Simplify(ctx, ctx.Div(integer(r.P), integer(r.Q)));
  }
  if (b.Type == ExprType::Integer) {
    if (x.Type == ExprType::Integer) {
      if (const LogSplit s = logNum(Int32{b.Value}, Int32{x.Value}); s.Ok) {
        return wholePartAndLog(ctx, b, s.K.V, integer(s.Rest.V));
      }
    } else if (f.Ok) {
      const LogSplit2 s = logNum2(Int32{b.Value}, Int32{f.P}, Int32{f.Q});
      if (s.Ok) {
        const Expr rest = Simplify(ctx, ctx.Div(integer(s.Num.V), integer(s.Den.V)));
        return wholePartAndLog(ctx, b, s.K.V, rest);
      }
    }
  }
  // log_b(p/q) = -log_b(q/p) for 0 < p < q.
  if (f.Ok && Abs(f.P) < Abs(f.Q)) {
    return Simplify(ctx, ctx->Minus(ctx->Log(b, ctx.Div(integer(f.Q), integer(f.P)))));
  }
  if (Equal(m, x, b)) return integer(1);
  if (x.Type == ExprType::Pow) {
    const auto [u, v] = m.Take2(x);
    if (ranges.Positive(u)) return Simplify(ctx, ctx.Mul({v, ctx->Log(b, u)}));
  }
  return given;
}

}  // namespace

void AddLogarithmRules(SimplifyRules& rules) {
  rules.Set(ExprType::Log, logRule);
}

}  // namespace ng
