#include <array>
#include <cstdint>
#include <span>

#include "ng/simplify/product_rule.h"
#include "ng/store/int32.h"
#include "ng/store/structural_order.h"
#include "ng/symbols/builtin_symbols.h"

namespace ng {

namespace {

// One base of a plain product: a symbol with its exponent, or another
// factor standing once.
struct PlainBase {
  Expr Handle;  // the first factor of the base: the symbol, or the factor itself
  std::int64_t Exponent;
};

}  // namespace

// What the general steps do with such factors: the integers multiply into
// the coefficient; each symbol's exponents add up over its first factor (a
// sum of integer exponents is a marked integer) and a power is rebuilt over
// it; no radical, special pair, negative exponent or reducible power can
// occur; the coefficient and the powers make one canonical product.
std::optional<Expr> plainProduct(MemoryContext& ctx, Expr x) {
  constexpr int kMaxBases = 16;
  std::array<PlainBase, kMaxBases> bases;
  int n = 0;
  std::int64_t c = 1;
  bool zero = false, overflow = false;
  const Memory& m = ctx.Mem();
  auto add = [&](Expr handle, std::int64_t e) {
    if (handle.Type == ExprType::Symbol) {
      for (int i = 0; i < n; ++i) {
        if (bases[i].Handle.Type == ExprType::Symbol && bases[i].Handle.Value == handle.Value) {
          bases[i].Exponent += e;
          return true;
        }
      }
    } else {
      for (int i = 0; i < n; ++i) {
        if (bases[i].Handle.Type == handle.Type && Equal(m, bases[i].Handle, handle)) return false;
      }
    }
    if (n == kMaxBases) return false;
    bases[n++] = PlainBase{handle, e};
    return true;
  };
  auto factor = [&](Expr f) {
    switch (f.Type) {
      case ExprType::Integer:
        zero = zero || f.Value == 0;
        c = checked(c * f.Value, &overflow);
        return true;
      case ExprType::Symbol:
        return f.Value != kSymI && add(f, 1);
      case ExprType::Pow: {
        const auto [b, e] = m.Take2(f);
        return b.Type == ExprType::Symbol && b.Value != kSymI && e.Type == ExprType::Integer &&
               e.Value >= 2 && add(b, e.Value);
      }
      default:
        return opaqueFactor(f.Type) && add(f, 1);
    }
  };
  for (const Expr operand : m.List(x)) {
    if (operand.Type == ExprType::Mul) {
      for (const Expr f : m.List(operand)) {
        if (!factor(f)) return std::nullopt;
      }
    } else if (!factor(operand)) {
      return std::nullopt;
    }
  }
  if (zero) return Expr::Integer(0);
  if (overflow) return std::nullopt;
  std::array<Expr, kMaxBases> powers;
  for (int i = 0; i < n; ++i) {
    const std::int64_t e = bases[i].Exponent;
    if (e > kMaxInt32) return std::nullopt;
    const Expr exponent = Expr::Integer(static_cast<std::int32_t>(e)).WithFlags(kFlagSimplified);
    powers[i] = e == 1 ? bases[i].Handle : ctx->Pow(bases[i].Handle, exponent);
  }
  return ctx.Mul2L(Expr::Integer(static_cast<std::int32_t>(c)),
                   std::span<const Expr>(powers.data(), n));
}

}  // namespace ng
