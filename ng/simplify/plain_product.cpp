#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "ng/simplify/coefficients.h"
#include "ng/simplify/polynomial_bases.h"
#include "ng/simplify/product_rule.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/coeff_split.h"
#include "ng/store/int32.h"
#include "ng/store/structural_order.h"

namespace ng {

namespace {

// The most bases a plain product is read into.
constexpr int kMaxBases = 16;

// One base of a plain product: a symbol with its integer exponent, or a
// factor standing once with its base.
struct PlainBase {
  Expr Handle;  // the base: the symbol, or the factor's own base
  std::int64_t Exponent;
  // Whether the factor itself, Kept, stands in the product as it is (its
  // base then occurs nowhere else), or a symbol's exponents are added up.
  bool Whole;
  Expr Kept;
};

// Whether a sum might be cos a + i sin a or one of its signed forms, which
// the general steps merge with another such factor: two terms, one of them a
// sine, alone or after the factor i.
bool mayBeCisForm(const Memory& m, Expr sum) {
  if (sum.Size != 2) return false;
  for (const Expr t : m.List(sum)) {
    Expr core = shiftCoeff(m, t).second;
    if (core.Type == ExprType::Mul && core.Size == 2) core = m.List(core)[1];
    if (core.Type == ExprType::Sin) return true;
  }
  return false;
}

// The canonical product of k and the powers, for a sorted x of which each
// operand gave one of them in turn (or is the integer k): they sort as x's
// operands do, so they are laid out in x's order without the sort, and are
// x itself where each is its operand's own handle.
Expr inOperandOrder(MemoryContext& ctx, Expr x, Expr k, std::span<const Expr> powers) {
  // One base per operand, and at most one integer.
  std::array<Expr, kMaxBases + 1> out;
  const ExprList operands = ctx->List(x);
  std::size_t next = 0;
  for (int i = 0; i < operands.size(); ++i) {
    out[i] = operands[i].Type == ExprType::Integer ? k : powers[next++];
  }
  if (std::equal(operands.begin(), operands.end(), out.begin())) {
    return Expr{ExprType::Mul, 0, x.Size, x.Value};
  }
  const std::int32_t first = ctx->NewAll(std::span<const Expr>(out.data(), operands.size()));
  return Expr{ExprType::Mul, 0, x.Size, first};
}

}  // namespace

// What the general steps do with such factors: the integers multiply into
// the coefficient; each symbol's exponents add up over its first factor (a
// sum of integer exponents is a marked integer) and a power is rebuilt over
// it; a factor whose base occurs once stays as it is (simplified, its power
// simplifies to itself); no radical, special pair, negative exponent or
// reducible power can occur; the coefficient and the powers make one
// canonical product.
std::optional<Expr> plainProduct(MemoryContext& ctx, Expr x, bool sorted) {
  std::array<PlainBase, kMaxBases> bases;
  int n = 0;
  std::int64_t c = 1;
  bool zero = false, overflow = false;
  // Whether the result could differ from x's own list: exponents merged,
  // integers multiplied or dropped, a nested product flattened.
  bool merged = false;
  int integers = 0;
  const Memory& m = ctx.Mem();
  // A base met twice merges only as a symbol's integer exponents; any other
  // repeated base is left to the general steps.
  auto add = [&](Expr handle, std::int64_t e, const Expr* kept = nullptr) {
    if (handle.Type == ExprType::Symbol) {
      for (int i = 0; i < n; ++i) {
        if (bases[i].Handle.Type == ExprType::Symbol && bases[i].Handle.Value == handle.Value) {
          if (kept != nullptr || bases[i].Whole) return false;
          bases[i].Exponent += e;
          merged = true;
          return true;
        }
      }
    } else {
      for (int i = 0; i < n; ++i) {
        if (bases[i].Handle.Type == handle.Type && Equal(m, bases[i].Handle, handle)) return false;
      }
    }
    if (n == kMaxBases) return false;
    bases[n++] = kept ? PlainBase{handle, e, true, *kept} : PlainBase{handle, e, false, Expr{}};
    return true;
  };
  // A base the general steps keep as a base of its own.
  auto standsAlone = [&](Expr b) {
    if (b.Type == ExprType::Add) return !mayBeCisForm(m, b);
    return opaqueFactor(b.Type);
  };
  auto factor = [&](Expr f) {
    switch (f.Type) {
      case ExprType::Integer:
        zero = zero || f.Value == 0;
        merged = merged || f.Value == 1 || ++integers > 1;
        c = checked(c * f.Value, &overflow);
        return true;
      case ExprType::Symbol:
        return f.Value != kSymI && add(f, 1);
      case ExprType::Pow: {
        const auto [b, e] = m.Take2(f);
        // A negative exponent sends the power into a denominator.
        if (e.Type == ExprType::Integer ? e.Value < 2 : hasNegativeCoeff(m, e)) return false;
        if (b.Type == ExprType::Symbol) {
          if (b.Value == kSymI) return false;
          return e.Type == ExprType::Integer ? add(b, e.Value) : add(b, 0, &f);
        }
        return standsAlone(b) && add(b, 0, &f);
      }
      default:
        return standsAlone(f) && add(f, 1, &f);
    }
  };
  for (const Expr operand : m.List(x)) {
    if (operand.Type == ExprType::Mul) {
      merged = true;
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
  // Sums that may be one polynomial twice are left to the general steps,
  // which merge them.
  int whole = 0;
  for (int i = 0; i < n; ++i) {
    if (bases[i].Whole) powers[whole++] = bases[i].Kept;
  }
  if (mayHoldOnePolynomialTwice(m, std::span<const Expr>(powers.data(), whole))) {
    return std::nullopt;
  }
  for (int i = 0; i < n; ++i) {
    if (bases[i].Whole) {
      powers[i] = bases[i].Kept;
      continue;
    }
    const std::int64_t e = bases[i].Exponent;
    if (e > kMaxInt32) return std::nullopt;
    const Expr exponent = Expr::Integer(static_cast<std::int32_t>(e)).WithFlags(kFlagSimplified);
    powers[i] = e == 1 ? bases[i].Handle : ctx->Pow(bases[i].Handle, exponent);
  }
  const Expr k = Expr::Integer(static_cast<std::int32_t>(c));
  if (sorted && !merged && x.Size >= 2) return inOperandOrder(ctx, x, k, powers);
  return coeffTimesFactors(ctx, k, std::span<const Expr>(powers.data(), n));
}

}  // namespace ng
