#include "ng/special_values/special_angle_inverse.h"

#include "ng/simplify/expand.h"
#include "ng/special_values/pattern.h"
#include "ng/special_values/special_angle.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/constant_exprs.h"
#include "ng/store/frac64.h"
#include "util/panic.h"

namespace ng {

namespace {

// k pi / d: the raw quotient of pi or of the canonical product k pi.
Expr piTimes(MemoryContext& ctx, int k, int d) {
  const Expr n = k == 1 ? kPi : ctx.Mul({Expr::Integer(k), kPi});
  return ctx->Div(n, Expr::Integer(d));
}

Expr withSign(MemoryContext& ctx, int sign, Expr x) {
  return sign > 0 ? x : ctx->Minus(x);
}

// The sign that the one constant of the pattern takes, or 0.
int sign1(MemoryContext& ctx, const char* pattern, Expr x) {
  int s[1] = {0};
  return matchSign(ctx, pattern, x, s) ? s[0] : 0;
}

constexpr const char* kHalf = "a 1/2";
constexpr const char* kHalfSqrt3 = "a sqrt(3)/2";
constexpr const char* kHalfSqrt2 = "a sqrt(2)/2";
// (sqrt 6 +- sqrt 2) / 4, the cosines and sines of pi/12 and 5 pi/12.
constexpr const char* kQuarterSqrt6Sqrt2 = "(a sqrt(6) + b sqrt(2)) / 4";

}  // namespace

std::optional<Expr> arccosSpecialAngle(MemoryContext& ctx, Expr x) {
  if (x.Type == ExprType::Integer) {
    switch (x.Value) {
      case 0:
        return piTimes(ctx, 1, 2);
      case 1:
        return Expr::Integer(0);
      case -1:
        return kPi;
      default:
        return std::nullopt;
    }
  }
  // The angle for a = 1 and for a = -1 (pi minus it), over the denominator.
  struct Row {
    const char* pattern;
    int positive, negative, d;
  };
  static constexpr Row rows[] = {{kHalf, 1, 2, 3}, {kHalfSqrt3, 1, 5, 6}, {kHalfSqrt2, 1, 3, 4}};
  for (const Row& r : rows) {
    if (const int a = sign1(ctx, r.pattern, x)) {
      return piTimes(ctx, a > 0 ? r.positive : r.negative, r.d);
    }
  }
  int ab[2] = {0, 0};
  if (!matchSign(ctx, kQuarterSqrt6Sqrt2, x, ab)) return std::nullopt;
  const int k = ab[0] > 0 ? (ab[1] > 0 ? 1 : 5) : (ab[1] > 0 ? 7 : 11);
  return piTimes(ctx, k, 12);
}

std::optional<Expr> arcsinSpeicalAngle(MemoryContext& ctx, Expr x) {
  if (x.Type == ExprType::Integer) {
    if (x.Value == 0) return Expr::Integer(0);
    if (x.Value != 1 && x.Value != -1) return std::nullopt;
    return withSign(ctx, x.Value, piTimes(ctx, 1, 2));
  }
  struct Row {
    const char* pattern;
    int d;  // the angle pi / d for a = 1
  };
  static constexpr Row rows[] = {{kHalf, 6}, {kHalfSqrt3, 3}, {kHalfSqrt2, 4}};
  for (const Row& r : rows) {
    if (const int a = sign1(ctx, r.pattern, x)) return withSign(ctx, a, piTimes(ctx, 1, r.d));
  }
  int ab[2] = {0, 0};
  if (!matchSign(ctx, kQuarterSqrt6Sqrt2, x, ab)) return std::nullopt;
  return withSign(ctx, ab[0], piTimes(ctx, ab[0] == ab[1] ? 5 : 1, 12));
}

std::optional<Expr> arctanSpecialAngle(MemoryContext& ctx, Expr x) {
  if (x.Type == ExprType::Integer) {
    if (x.Value == 0) return Expr::Integer(0);
    if (x.Value != 1 && x.Value != -1) return std::nullopt;
    return withSign(ctx, x.Value, piTimes(ctx, 1, 4));
  }
  if (const int a = sign1(ctx, "a sqrt(3)", x)) return withSign(ctx, a, piTimes(ctx, 1, 3));
  if (const int a = sign1(ctx, "a sqrt(3)/3", x)) return withSign(ctx, a, piTimes(ctx, 1, 6));
  // 2 - sqrt 3 and 2 + sqrt 3, the tangents of pi/12 and 5 pi/12.
  distribute(ctx, x);
  int ab[2] = {0, 0};
  if (!matchSign(ctx, "a 2 + b sqrt(3)", x, ab)) return std::nullopt;
  return withSign(ctx, ab[0], piTimes(ctx, ab[0] == ab[1] ? 5 : 1, 12));
}

std::optional<Expr> argumentSpecialAngle(MemoryContext& ctx, Expr c, Expr s) {
  const std::optional<Expr> a = arccosSpecialAngle(ctx, c);
  if (!a) return std::nullopt;
  const std::optional<Expr> b = arcsinSpeicalAngle(ctx, s);
  if (!b) return std::nullopt;
  const std::optional<Frac64> fa = fracPi(ctx, *a), fb = fracPi(ctx, *b);
  util::Assert(fa && fb, "");
  // The sums of fractions of pi/12 cannot overflow.
  bool overflow = false;
  if (*fa == *fb) return *a;                                     // [0, pi/2]
  if (*fa == NegateF(*fb)) return *b;                            // [-pi/2, 0)
  if (IsOneF(AddF(*fa, *fb, &overflow))) return *a;              // (pi/2, pi]
  if (IsOneF(SubF(*fa, *fb, &overflow))) return ctx->Minus(*a);  // (-pi, -pi/2)
  util::Panic("");
}

}  // namespace ng
