#include "ng/calculus/local_repr.h"

#include <algorithm>
#include <array>
#include <bit>
#include <boost/container/small_vector.hpp>
#include <cstdint>
#include <numeric>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

#include "ng/calculus/local_rational.h"
#include "ng/calculus/local_repr_numeric.h"
#include "ng/calculus/local_repr_views.h"
#include "ng/run/error.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/simplify.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/int32.h"
#include "ng/store/structural_order.h"
#include "util/panic.h"

namespace ng {

namespace {

// Literals as the simplifier returns them.
constexpr Expr kZero = Expr::Integer(0).WithFlags(kFlagSimplified);
constexpr Expr kSimplifiedOne = Expr::Integer(1).WithFlags(kFlagSimplified);

localRepr zeroSeries() {
  return localRepr{0, {kZero}};
}

// p1 q1 + p2 q2 + ... as an exact number, when every factor is one and the
// result fits; the simplifier would give the same literal.
std::optional<Expr> numericDot(MemoryContext& ctx, std::span<const std::pair<Expr, Expr>> pairs) {
  localRational sum;
  for (const auto& [p, q] : pairs) {
    std::optional<localRational> a = localRational::Of(ctx.Mem(), p);
    if (!a) return std::nullopt;
    const std::optional<localRational> b = localRational::Of(ctx.Mem(), q);
    if (!b || !a->Mul(*b) || !sum.Add(*a)) return std::nullopt;
  }
  return sum.ToExpr(ctx);
}

// Coefficient lists of the orders asked (at most 30 past a pole of at most
// 10) fit inline: no heap block per operation.
constexpr std::size_t kInlineTerms = 48;
using rationalList = boost::container::small_vector<localRational, kInlineTerms>;

// The coefficients of a series as exact fractions, when all are numbers.
bool numbersOf(MemoryContext& ctx, std::span<const Expr> coeff, rationalList& out) {
  out.clear();
  for (const Expr c : coeff) {
    const std::optional<localRational> v = localRational::Of(ctx.Mem(), c);
    if (!v) return false;
    out.push_back(*v);
  }
  return true;
}

// A series read from a power on, without copying its coefficients: what
// shift0 gives, as a view.
struct coefficientView {
  std::int32_t start;
  std::span<const Expr> coeff;

  Expr get(std::int64_t e) const {
    const std::int64_t k = e - start;
    return k >= 0 && k < static_cast<std::int64_t>(coeff.size()) ? coeff[k] : Expr::Integer(0);
  }
};

// The series moved to start at 0 when it has a pole, with the shift.
std::pair<coefficientView, std::int32_t> shiftedView(const localRepr& r) {
  if (r.start >= 0) return {coefficientView{r.start, r.coeff}, 0};
  return {coefficientView{0, r.coeff}, -r.start};
}

// The coefficient of the power i of a·b from their coefficients as
// fractions; none when it leaves the fractions' range.
std::optional<Expr> numericProduct(MemoryContext& ctx, const coefficientView& a,
                                   std::span<const localRational> na, const coefficientView& b,
                                   std::span<const localRational> nb, std::int32_t i) {
  localRational sum;
  const std::int64_t sizeA = static_cast<std::int64_t>(na.size());
  const std::int64_t sizeB = static_cast<std::int64_t>(nb.size());
  for (std::int64_t j = 0; j < sizeA; ++j) {
    const std::int64_t k = std::int64_t{i} - a.start - j - b.start;
    if (k < 0) break;
    if (k >= sizeB || na[j].IsZero() || nb[k].IsZero()) continue;
    localRational p = na[j];
    if (!p.Mul(nb[k]) || !sum.Add(p)) return std::nullopt;
  }
  return sum.ToExpr(ctx);
}

// Whether c is the very literal that its value as an exact fraction gives
// back (localRational::ToExpr): a simplified integer, or a reduced quotient
// of integers with a denominator above 1, the handle marked simplified and
// nothing else. Such a coefficient may be copied where the exact product
// by 1 would rebuild it.
bool canonicalLiteral(const Memory& m, Expr c) {
  if (c.Flags != kFlagSimplified || c.Size != 0) return false;
  if (c.Type == ExprType::Integer) return c.Value >= -kMaxInt32;
  if (c.Type != ExprType::Div) return false;
  const auto [p, q] = m.Take2(c);
  if (p.Type != ExprType::Integer || q.Type != ExprType::Integer) return false;
  if (q.Value < 2 || p.Value == 0 || p.Value < -kMaxInt32) return false;
  return p.Value == 1 || p.Value == -1 ||
         std::gcd(static_cast<std::uint32_t>(p.Value < 0 ? -p.Value : p.Value),
                  static_cast<std::uint32_t>(q.Value)) == 1;
}

// The product of a series by one term c x^s, c a number, as the general
// product writes it: the other series' coefficients for the powers lowest
// through top of the product, each times c, moved down by d. A factor 1
// leaves the literals as they are, so they are copied, not rebuilt. None
// where a coefficient is no number or leaves the fractions' range: the
// general product then writes what it always did.
std::optional<localRepr> byMonomial(MemoryContext& ctx, const coefficientView& other, Expr c,
                                    std::int32_t lowest, std::int32_t top, std::int32_t d) {
  const std::span<const Expr> taken =
      other.coeff.first(std::min(other.coeff.size(), static_cast<std::size_t>(top - lowest + 1)));
  const bool one = IsOne(c);
  if (one || (c.Type == ExprType::Integer && c.Value == -1)) {
    // Literals, simplified already, that a factor 1 or -1 keeps simplified
    // and keeps zero exactly where they were: createLocalRepr would only
    // trim the zeros at both ends, done here on the literals as read.
    for (const Expr k : taken) {
      if (!canonicalLiteral(ctx.Mem(), k)) return std::nullopt;
    }
    std::size_t first = 0, last = taken.size();
    while (first < last && IsZero(taken[first])) ++first;
    if (first == last) return zeroSeries();
    while (IsZero(taken[last - 1])) --last;
    const std::span<const Expr> kept = taken.subspan(first, last - first);
    const std::int32_t start = lowest - d + static_cast<std::int32_t>(first);
    if (one) return localRepr{start, localCoefficients(kept)};
    // -1, the sign of a difference: a literal's negation is written as its
    // exact product would write it, without the fractions' arithmetic.
    localRepr negated{start, {}};
    negated.coeff.reserve(kept.size());
    for (const Expr k : kept) {
      if (k.Type == ExprType::Integer) {
        negated.coeff.push_back(Expr::Integer(-k.Value).WithFlags(kFlagSimplified));
        continue;
      }
      const auto [p, q] = ctx->Take2(k);
      negated.coeff.push_back(
          ctx.Div(Expr::Integer(-p.Value), Expr::Integer(q.Value)).WithFlags(kFlagSimplified));
    }
    return negated;
  }
  localCoefficients list;
  const std::optional<localRational> factor = localRational::Of(ctx.Mem(), c);
  if (!factor) return std::nullopt;
  for (const Expr k : taken) {
    std::optional<localRational> v = localRational::Of(ctx.Mem(), k);
    if (!v || !v->Mul(*factor)) return std::nullopt;
    const std::optional<Expr> literal = v->ToExpr(ctx);
    if (!literal) return std::nullopt;
    list.push_back(*literal);
  }
  return createLocalRepr(ctx, lowest - d, std::move(list));
}

// Whether two series have the same start and the same coefficients, marks
// included.
bool sameSeries(const Memory& m, const localRepr& a, const localRepr& b) {
  if (a.start != b.start || a.coeff.size() != b.coeff.size()) return false;
  for (std::size_t k = 0; k < a.coeff.size(); ++k) {
    if (!Equal(m, a.coeff[k], b.coeff[k]) || a.coeff[k].Flags != b.coeff[k].Flags) return false;
  }
  return true;
}

// One series request in the symbol x. Products and poles ask for the same
// operands again at other orders, so each subexpression met is simplified
// and tested for x once per request (the simplifier and the dependency test
// would give the same answers again).
class seriesRequest {
 public:
  seriesRequest(MemoryContext& ctx, std::int32_t x) : ctx_(ctx), x_(x) {}

  std::optional<localRepr> series(Expr e, std::int32_t n) { return make(prepare(e), n); }

  // The request's own expression, simplified first as prepare would, and
  // not kept as an entry: no part of it is the whole, so it is never asked
  // for again. A simplified quotient by x^k depends on x and is its own
  // form: what prepare would find, without walking it.
  std::optional<localRepr> request(Expr e, std::int32_t n) {
    if (!e.Simplified()) e = Simplify(ctx_, e);
    if (e.Type == ExprType::Div) {
      const auto [numerator, denominator] = ctx_->Take2(e);
      if (powerOfX(denominator) >= 1) {
        if (auditingShortcuts()) [[unlikely]] {
          const operand o = prepare(e);
          if (!o.dependent || std::bit_cast<std::uint64_t>(o.simplified) !=
                                  std::bit_cast<std::uint64_t>(e)) {
            util::Panic("a quotient by a power of the variable is not its own form");
          }
        }
        return quotientSeries(numerator, denominator, n);
      }
    }
    return make(operand{e, dependsOnX(e)}, n);
  }

 private:
  struct operand {
    Expr simplified;
    bool dependent;
  };

  // The series of an operand of a simplified node: the parts of a
  // simplified form are simplified, and keep the mark that says so.
  std::optional<localRepr> part(Expr u, std::int32_t n) {
    return series(u.WithFlags(kFlagSimplified), n);
  }

  operand prepare(Expr e) {
    // A simplified literal is its own form and depends on nothing, and so
    // is a quotient of two integers; the variable depends on itself. What
    // prepareNew would find for them, without an entry.
    if (e.Simplified()) {
      if (e.Type == ExprType::Integer) return operand{e, false};
      if (e.Type == ExprType::Symbol && e.Value == x_) return operand{e, true};
      if (e.Type == ExprType::Div) {
        const auto [p, q] = ctx_->Take2(e);
        if (p.Type == ExprType::Integer && q.Type == ExprType::Integer) return operand{e, false};
      }
    }
    if (const operand* seen = preparedOf(e)) return *seen;
    return prepareNew(e);
  }

  // The first meeting of e, out of line: the lookups above are the common
  // case and stay small.
  [[gnu::noinline]] operand prepareNew(Expr e) {
    const Expr s = Simplify(ctx_, e);
    const operand o{s, dependsOnX(s)};
    if (fewCount_ < kFew) {
      fewKeys_[fewCount_] = std::bit_cast<std::uint64_t>(e);
      fewOperands_.items[fewCount_++] = o;
    } else {
      many_.emplace(e, o);
    }
    return o;
  }

  // Whether a simplified expression depends on x. A literal depends on
  // nothing and the variable on itself, without the dependency analysis. A
  // sum, product, power or quotient depends on x when an operand does; the
  // operands are prepared for that, since the series asks them again, and so
  // each node is walked once instead of once for every node above it.
  bool dependsOnX(Expr s) {
    if (s.Type == ExprType::Integer) return false;
    if (s.Type == ExprType::Symbol && s.Value == x_) return true;
    if (s.Type != ExprType::Add && s.Type != ExprType::Mul && s.Type != ExprType::Pow &&
        s.Type != ExprType::Div) {
      return dependent(ctx_, s, x_);
    }
    bool any = false;
    for (const Expr u : ctx_->Operands(s)) {
      if (u.Type == ExprType::Integer) continue;
      any = prepare(u.WithFlags(kFlagSimplified)).dependent || any;
    }
    return any;
  }

  // Most requests meet a handful of subexpressions, found quicker in a short
  // list than in a hash table; the table takes the rest.
  const operand* preparedOf(Expr e) const {
    // The handle's bits, flags included, compared at once.
    const std::uint64_t key = std::bit_cast<std::uint64_t>(e);
    for (std::size_t k = 0; k < fewCount_; ++k) {
      if (fewKeys_[k] == key) return &fewOperands_.items[k];
    }
    if (many_.empty()) return nullptr;
    const auto it = many_.find(e);
    return it == many_.end() ? nullptr : &it->second;
  }

  std::optional<localRepr> make(const operand& o, std::int32_t n) {
    const Expr e = o.simplified;
    // What createLocalRepr makes of the simplified e alone.
    if (!o.dependent) return IsZero(e) ? zeroSeries() : localRepr{0, {e}};
    switch (e.Type) {
      case ExprType::Symbol:
        if (e.Value != x_) return std::nullopt;
        return localRepr{1, {kSimplifiedOne}};
      case ExprType::Pow:
        return powerSeries(e, n);
      case ExprType::Mul: {
        const ExprList factors = ctx_->List(e);
        return productSeries(factors, factors.size(), n);
      }
      case ExprType::Add:
        return sumSeries(ctx_->List(e), n);
      case ExprType::Div: {
        const auto [numerator, denominator] = ctx_->Take2(e);
        return quotientSeries(numerator, denominator, n);
      }
      case ExprType::Log:
        return logSeries(e, n);
      case ExprType::Sin:
        return localSin(ctx_, part(ctx_->Take1(e), n), n);
      case ExprType::Cos:
        return localCos(ctx_, part(ctx_->Take1(e), n), n);
      case ExprType::Asin:
        return localAsin(ctx_, part(ctx_->Take1(e), n), n);
      case ExprType::Acos:
        return localAcos(ctx_, part(ctx_->Take1(e), n), n);
      case ExprType::Atan:
        return localAtan(ctx_, part(ctx_->Take1(e), n), n);
      case ExprType::Cexp:
        return localCexp(ctx_, part(ctx_->Take1(e), n), n);
      case ExprType::Clog:
        return localClog(ctx_, part(ctx_->Take1(e), n), n);
      default:
        return std::nullopt;
    }
  }

  std::optional<localRepr> quotientSeries(Expr numerator, Expr denominator, std::int32_t n) {
    if (const std::optional<localRepr> r = overPowerOfX(numerator, denominator, n)) return r;
    const localProducer top = [&](std::int32_t m) { return part(numerator, m); };
    const localProducer bottom = [&](std::int32_t m) {
      return localReciprocal(ctx_, m, [&](std::int32_t k) { return part(denominator, k); });
    };
    return localMul(ctx_, n, top, bottom);
  }

  // N / x^k: localMul asks N through n, finds the pole of 1/x^k and asks N
  // again through n + k, so N's series is made twice. When N surely has a
  // series at every order, without a pole, whose terms through n do not
  // depend on the order asked (numbers only), the first answer can only be
  // a series without a pole that fails nowhere the second does not: N is
  // asked through n + k alone. Anything else, the second failing included,
  // goes the general way, which then reports what it always did.
  std::optional<localRepr> overPowerOfX(Expr numerator, Expr denominator, std::int32_t n) {
    const std::int32_t k = powerOfX(prepare(denominator.WithFlags(kFlagSimplified)).simplified);
    if (k < 1 || k > kLocalMaxShift || n < 1 || n + k > kLocalMaxOrder) return std::nullopt;
    // 1/x^k, as the reciprocal of the series {k: 1} of x^k makes it (its
    // 1/1 is the literal 1, which the simplifier marks): that asks x^k
    // through n + 2k, and has none past the highest order.
    if (n + 2 * k > kLocalMaxOrder) return std::nullopt;
    const localRepr reciprocal{-k, {kSimplifiedOne}};
    // A numerator of numbers only, and its quotient, as N's series and the
    // product would make them, without a literal for each step; its forms
    // pass the test below.
    if (std::optional<localRepr> numeric = numericLocalRepr(ctx_, numerator, x_, n + k, k)) {
      if (auditingShortcuts()) [[unlikely]] {
        const std::optional<localRepr> longer = numeratorSeries(numerator, n + k);
        const std::optional<localRepr> quotient =
            longer ? localMulOf(ctx_, n, *longer, reciprocal) : std::nullopt;
        if (!quotient || !sameSeries(ctx_.Mem(), *quotient, *numeric)) {
          util::Panic("a series of numbers differs from its request's");
        }
      }
      return numeric;
    }
    const std::optional<localRepr> longer = numeratorSeries(numerator, n + k);
    if (!longer) return std::nullopt;
    return localMulOf(ctx_, n, *longer, reciprocal);
  }

  // N's series through m when its terms do not depend on the order asked;
  // none otherwise, and none when it fails.
  std::optional<localRepr> numeratorSeries(Expr numerator, std::int32_t m) {
    if (!numericConstantTerm(numerator.WithFlags(kFlagSimplified))) return std::nullopt;
    try {
      return part(numerator, m);
    } catch (const Error&) {
      return std::nullopt;
    }
  }

  // k for x^k (x itself is x^1), else 0.
  std::int32_t powerOfX(Expr e) const {
    if (e.Type == ExprType::Symbol) return e.Value == x_ ? 1 : 0;
    if (e.Type != ExprType::Pow) return 0;
    const auto [base, exponent] = ctx_->Take2(e);
    const bool ofX = base.Type == ExprType::Symbol && base.Value == x_;
    return ofX && exponent.Type == ExprType::Integer ? exponent.Value : 0;
  }

  // The constant term of a simplified expression built from x, numbers,
  // sums, products, non-negative integer powers of x and number powers of
  // such an expression whose constant term is 1; none for anything else.
  // Their series exist at every order with numbers for coefficients, exact
  // through the order and with nothing above it (from the order 1 on), so
  // that the terms through n are the same whatever order is asked.
  std::optional<localRational> numericConstantTerm(Expr e) {
    const operand o = prepare(e);
    if (!o.dependent) return localRational::Of(ctx_.Mem(), o.simplified);
    const Expr s = o.simplified;
    switch (s.Type) {
      case ExprType::Symbol:
        if (s.Value != x_) return std::nullopt;
        return localRational::Integer(0);
      case ExprType::Add:
      case ExprType::Mul: {
        const bool sum = s.Type == ExprType::Add;
        localRational value = localRational::Integer(sum ? 0 : 1);
        for (const Expr u : ctx_->List(s)) {
          // An integer operand is its own value, and x or a power of x
          // vanishes at 0: read without a call.
          const std::optional<localRational> c =
              u.Type == ExprType::Integer ? localRational::Integer(u.Value)
              : powerOfX(u) >= 1          ? localRational::Integer(0)
                                          : numericConstantTerm(u.WithFlags(kFlagSimplified));
          if (!c || !(sum ? value.Add(*c) : value.Mul(*c))) return std::nullopt;
        }
        return value;
      }
      case ExprType::Pow: {
        const auto [base, exponent] = ctx_->Take2(s);
        if (powerOfX(s) >= 1) return localRational::Integer(0);
        if (base.Type == ExprType::Symbol || !localRational::IsNumber(ctx_.Mem(), exponent)) {
          return std::nullopt;
        }
        // b^y = exp(y ln b) with ln b vanishing at 0: the constant term 1.
        const std::optional<localRational> c = numericConstantTerm(base.WithFlags(kFlagSimplified));
        if (!c || !c->IsOne()) return std::nullopt;
        return localRational::Integer(1);
      }
      default:
        return std::nullopt;
    }
  }

  // The series of the product of the first count factors, a right fold from
  // the series 1 of the empty product.
  std::optional<localRepr> productSeries(ExprList factors, std::int32_t count, std::int32_t n) {
    if (count == 0) return createLocalRepr(ctx_, 0, std::array{Expr::Integer(1)});
    const Expr last = factors[count - 1];
    // 1 times the first factor is that factor: a product is at least two
    // factors, and the next product drops what lies above the order.
    if (count == 1) return part(last, n);
    // A number literal before one factor (the simplifier's sign or scale of
    // a term) is its own series at every order: the general product would
    // ask it again for a pole of the other factor and find the same.
    if (count == 2 && factors[0].Type == ExprType::Integer && NotZero(factors[0])) {
      const std::optional<localRepr> other = part(last, n);
      if (!other) return std::nullopt;
      if (other->start < 0 && std::int64_t{n} - other->start > kLocalMaxOrder) return std::nullopt;
      return localMulOf(ctx_, n, localRepr{0, {factors[0].WithFlags(kFlagSimplified)}}, *other);
    }
    // One pointer beside this: the producer stays inside std::function.
    const std::pair<ExprList, std::int32_t> before{factors, count - 1};
    return localMul(
        ctx_, n,
        [this, p = &before](std::int32_t m) { return productSeries(p->first, p->second, m); },
        [&](std::int32_t m) { return part(last, m); });
  }

  // The first term starts the running sum: adding it to the zero series
  // would give it back.
  std::optional<localRepr> sumSeries(ExprList terms, std::int32_t n) {
    if (terms.size() == 0) return zeroSeries();
    std::optional<localRepr> sum = part(terms[0], n);
    for (std::int32_t k = 1; sum && k < terms.size(); ++k) {
      sum = localAdd(ctx_, sum, part(terms[k], n));
    }
    return sum;
  }

  std::optional<localRepr> powerSeries(Expr e, std::int32_t n) {
    const auto [base, exponent] = ctx_->Take2(e);
    if (base.Type == ExprType::Symbol && base.Value == x_ && exponent.Type == ExprType::Integer) {
      // The simplifier moves negative exponents into a denominator.
      util::Assert(exponent.Value >= 0, "");
      if (exponent.Value > n) return zeroSeries();
      return localRepr{exponent.Value, {kSimplifiedOne}};
    }
    if (base.Type == ExprType::Symbol && base.Value == kSymE) {
      return localExp(ctx_, part(exponent, n), n);
    }
    // A number power of a series of numbers is its binomial series; the
    // series of b made for it serves the general way when that is declined
    // (asking the number y first there changes nothing).
    std::optional<localRepr> baseSeries;
    bool haveBase = false;
    if (localRational::IsNumber(ctx_.Mem(), exponent)) {
      const auto baseOf = [&, base = base](std::int32_t m) { return part(base, m); };
      const auto variableSign = [&] { return inferSign(ctx_, Expr::Symbol(x_)); };
      // Terms of b through n may leave 32 bits, or need factorials past
      // 12!, where its power needs fewer of them: b^y for y >= 1 and a b
      // that starts at x^s > 0 takes b through n - s (y - 1) only.
      const auto fromShorterBase = [&](const localLeading& shorter) {
        return localLeadingPower(ctx_, baseOf, shorter.series, shorter.order, exponent, n,
                                 variableSign());
      };
      try {
        baseSeries = part(base, n);
      } catch (const Error& failure) {
        if (failure.Type != ErrorType::IntegerOverflow) throw;
        const std::optional<localLeading> shorter = vanishingBase(baseOf, exponent, n);
        if (!shorter) throw;
        return fromShorterBase(*shorter);
      }
      haveBase = true;
      if (!baseSeries) {
        std::optional<localLeading> shorter;
        try {
          shorter = vanishingBase(baseOf, exponent, n);
        } catch (const Error& failure) {
          // What failed through n without an engine failure still does.
          if (failure.Type != ErrorType::IntegerOverflow) throw;
        }
        if (!shorter) return std::nullopt;
        return fromShorterBase(*shorter);
      }
      if (std::optional<localRepr> r = localNumberPower(ctx_, *baseSeries, exponent, n)) return r;
      // A leading power of x, or a negative constant term, has no logarithm
      // in the series; the number power takes them apart instead.
      if (baseSeries->start != 0 || IsZero(baseSeries->coeff[0]) ||
          inferSign(ctx_, baseSeries->coeff[0]) < 0) {
        if (std::optional<localRepr> r =
                localLeadingPower(ctx_, baseOf, *baseSeries, n, exponent, n, variableSign())) {
          return r;
        }
        if (baseSeries->start != 0 || IsZero(baseSeries->coeff[0])) return std::nullopt;
      }
    }
    // b^y = exp(y ln b).
    return localExp(
        ctx_,
        localMul(
            ctx_, n, [&, exponent = exponent](std::int32_t m) { return part(exponent, m); },
            [&, base = base](std::int32_t m) {
              return localLogE(ctx_, haveBase && m == n ? baseSeries : part(base, m), m);
            }),
        n);
  }

  // The series of a base b through n - s (y - 1), s > 0 its leading power
  // and y >= 1 the number exponent, or through the order that found s when
  // that is more; none when b does not vanish at 0 or y is below 1.
  std::optional<localLeading> vanishingBase(const localProducer& base, Expr exponent,
                                            std::int32_t n) {
    const std::optional<localRational> y = localRational::Of(ctx_.Mem(), exponent);
    if (!y || y->Numerator() < y->Denominator() || n < 1) return std::nullopt;
    std::optional<localLeading> lead = localFirstTerm(base, 0, n - 1);
    if (!lead || lead->series.start <= 0) return std::nullopt;
    const std::int64_t s = lead->series.start;
    if (s * y->Numerator() % y->Denominator() != 0) return std::nullopt;
    const std::int64_t needed = n - s * y->Numerator() / y->Denominator() + s;
    if (needed <= lead->order) return lead;
    if (needed >= n) return std::nullopt;
    std::optional<localRepr> longer = base(static_cast<std::int32_t>(needed));
    if (!longer || longer->isZero() || longer->start != s) return std::nullopt;
    return localLeading{std::move(*longer), static_cast<std::int32_t>(needed)};
  }

  std::optional<localRepr> logSeries(Expr e, std::int32_t n) {
    const auto [base, argument] = ctx_->Take2(e);
    const auto lnOf = [&](Expr f, std::int32_t m) { return localLogE(ctx_, part(f, m), m); };
    if (base.Type == ExprType::Symbol && base.Value == kSymE) return lnOf(argument, n);
    if (!dependent(ctx_, base, x_)) {
      const Expr scale = ctx_->Div(Expr::Integer(1), ctx_->LogE(base));
      return localScaled(ctx_, scale, lnOf(argument, n));
    }
    // A base that varies too: ln f / ln b as a quotient of series, where a
    // factor 1 / ln b would leave the variable inside the coefficients.
    return localMul(
        ctx_, n, [&, argument = argument](std::int32_t m) { return lnOf(argument, m); },
        [&, base = base](std::int32_t m) {
          return localReciprocal(ctx_, m, [&](std::int32_t k) { return lnOf(base, k); });
        });
  }

  MemoryContext& ctx_;
  const std::int32_t x_;
  static constexpr std::size_t kFew = 32;
  // Fixed arrays, left uninitialized: only the first fewCount_ entries are
  // read, and a request that meets few subexpressions pays for no more.
  union fewList {
    fewList() {}
    operand items[kFew];
  };
  std::array<std::uint64_t, kFew> fewKeys_;
  fewList fewOperands_;
  std::size_t fewCount_ = 0;
  std::unordered_map<Expr, operand> many_;
};

}  // namespace

std::optional<localLeading> localFirstTerm(const localProducer& f, std::int32_t from,
                                           std::int32_t to) {
  for (std::int32_t k = from; k <= to; ++k) {
    std::optional<localRepr> r = f(k);
    if (!r) return std::nullopt;
    if (!r->isZero() && r->start <= k) return localLeading{std::move(*r), k};
  }
  return std::nullopt;
}

std::optional<localRepr> localMaxChecked(const localProducer& f, std::int64_t order) {
  if (order > kLocalMaxOrder) return std::nullopt;
  return f(static_cast<std::int32_t>(order));
}

std::optional<localRepr> getLocalRepr(MemoryContext& ctx, Expr e, std::int32_t n, std::int32_t x) {
  if (n < 0 || n > kLocalMaxOrder) util::Panic("invalid argument");
  return seriesRequest(ctx, x).request(e, n);
}

localRepr createLocalRepr(MemoryContext& ctx, std::int32_t s, std::span<const Expr> list) {
  return createLocalRepr(ctx, s, localCoefficients(list));
}

localRepr createLocalRepr(MemoryContext& ctx, std::int32_t s, localCoefficients&& list) {
  // Each element simplified in turn; then the zeros, rarely more than one or
  // two at either end, are counted from the ends inward.
  for (Expr& c : list) {
    if (!c.Simplified()) c = Simplify(ctx, c);
  }
  const std::size_t size = list.size();
  std::size_t first = 0;
  while (first < size && IsZero(list[first])) ++first;
  if (first == size) return zeroSeries();
  std::size_t last = size;
  while (IsZero(list[last - 1])) --last;
  list.erase(list.begin() + last, list.end());
  if (first > 0) list.erase(list.begin(), list.begin() + first);
  return localRepr{s + static_cast<std::int32_t>(first), std::move(list)};
}

std::optional<localRepr> localScaled(MemoryContext& ctx, Expr c,
                                     const std::optional<localRepr>& r) {
  if (!r) return std::nullopt;
  const std::optional<localRational> number = localRational::Of(ctx.Mem(), c);
  localCoefficients scaled;
  scaled.reserve(r->coeff.size());
  for (const Expr k : r->coeff) {
    // c k as an exact number when both are numbers and it fits.
    std::optional<Expr> product;
    if (number) {
      if (std::optional<localRational> v = localRational::Of(ctx.Mem(), k)) {
        if (v->Mul(*number)) product = v->ToExpr(ctx);
      }
    }
    scaled.push_back(product ? *product : ctx.Mul({c, k}));
  }
  return createLocalRepr(ctx, r->start, std::move(scaled));
}

std::optional<localRepr> localAdd(MemoryContext& ctx, const std::optional<localRepr>& r1,
                                  const std::optional<localRepr>& r2) {
  if (!r1 || !r2) return std::nullopt;
  const std::int64_t low = std::min(r1->start, r2->start);
  const std::int64_t high = std::max(r1->start + static_cast<std::int64_t>(r1->coeff.size()),
                                     r2->start + static_cast<std::int64_t>(r2->coeff.size()));
  localCoefficients sum;
  sum.reserve(high - low);
  // Each list read from the power low on, the literal 0 outside it: what
  // get gives, without its bounds arithmetic for every power.
  const std::size_t size1 = r1->coeff.size(), size2 = r2->coeff.size();
  const std::size_t offset1 = r1->start - low, offset2 = r2->start - low;
  for (std::size_t k = 0; k < static_cast<std::size_t>(high - low); ++k) {
    const Expr a = k - offset1 < size1 ? r1->coeff[k - offset1] : Expr::Integer(0);
    const Expr b = k - offset2 < size2 ? r2->coeff[k - offset2] : Expr::Integer(0);
    // Adding the literal 0 leaves a simplified coefficient as it is: the
    // exact sum below would rebuild the same literal.
    if (IsZero(a) && b.Simplified()) {
      sum.push_back(b);
      continue;
    }
    if (IsZero(b) && a.Simplified()) {
      sum.push_back(a);
      continue;
    }
    // Two zeros (a gap in both): the literal the exact sum would write.
    if (IsZero(a) && IsZero(b)) {
      sum.push_back(kZero);
      continue;
    }
    // a + b as an exact number when both are numbers and it fits.
    std::optional<Expr> number;
    if (std::optional<localRational> v = localRational::Of(ctx.Mem(), a)) {
      const std::optional<localRational> w = localRational::Of(ctx.Mem(), b);
      if (w && v->Add(*w)) number = v->ToExpr(ctx);
    }
    sum.push_back(number ? *number : ctx.Add({a, b}));
  }
  return createLocalRepr(ctx, static_cast<std::int32_t>(low), std::move(sum));
}

std::optional<localRepr> localMul(MemoryContext& ctx, std::int32_t n, const localProducer& a,
                                  const localProducer& b) {
  std::optional<localRepr> ra = a(n);
  if (!ra) return std::nullopt;
  std::optional<localRepr> rb = b(n);
  if (!rb) return std::nullopt;
  // A pole in one factor takes that many more powers of the other.
  if (ra->start < 0) {
    rb = localMaxChecked(b, std::int64_t{n} - ra->start);
    if (!rb) return std::nullopt;
  }
  if (rb->start < 0) {
    ra = localMaxChecked(a, std::int64_t{n} - rb->start);
    if (!ra) return std::nullopt;
  }
  return localMulOf(ctx, n, *ra, *rb);
}

std::optional<localRepr> localMulOf(MemoryContext& ctx, std::int32_t n, const localRepr& ra,
                                    const localRepr& rb) {
  const auto [va, shiftA] = shiftedView(ra);
  const auto [vb, shiftB] = shiftedView(rb);
  const std::int32_t d = shiftA + shiftB;
  if (d > kLocalMaxShift) return std::nullopt;
  const std::int32_t top = n + d;
  const std::int32_t lowest = va.start + vb.start;
  if (top < lowest) return zeroSeries();
  // A factor of one term scales and moves the other, term by term.
  if (vb.coeff.size() == 1) {
    if (std::optional<localRepr> r = byMonomial(ctx, va, vb.coeff[0], lowest, top, d)) return r;
  } else if (va.coeff.size() == 1) {
    if (std::optional<localRepr> r = byMonomial(ctx, vb, va.coeff[0], lowest, top, d)) return r;
  }
  localCoefficients coefficients;
  coefficients.reserve(top - lowest + 1);
  // Both sides all numbers: every coefficient is an exact dot product.
  rationalList na, nb;
  const bool numeric = numbersOf(ctx, va.coeff, na) && numbersOf(ctx, vb.coeff, nb);
  boost::container::small_vector<std::pair<Expr, Expr>, kInlineTerms> pairs;
  boost::container::small_vector<Expr, kInlineTerms> products;
  for (std::int32_t i = lowest; i <= top; ++i) {
    if (numeric) {
      if (const std::optional<Expr> number =
              numericProduct(ctx, va, std::span<const localRational>(na.data(), na.size()), vb,
                             std::span<const localRational>(nb.data(), nb.size()), i)) {
        coefficients.push_back(*number);
        continue;
      }
    }
    pairs.clear();
    for (std::int32_t g = va.start; i - g >= vb.start; ++g) {
      const Expr p = va.get(g), q = vb.get(i - g);
      // A literal zero factor makes the product vanish: it is not built.
      if (IsZero(p) || IsZero(q)) continue;
      pairs.emplace_back(p, q);
    }
    if (const std::optional<Expr> number = numericDot(ctx, std::span(pairs.data(), pairs.size()))) {
      coefficients.push_back(*number);
      continue;
    }
    products.clear();
    for (const auto& [p, q] : pairs) products.push_back(ctx.Mul({p, q}));
    coefficients.push_back(ctx.AddL(std::span<const Expr>(products.data(), products.size())));
  }
  return createLocalRepr(ctx, lowest - d, std::move(coefficients));
}

std::optional<localRepr> localReciprocal(MemoryContext& ctx, std::int32_t n,
                                         const localProducer& f) {
  std::optional<localRepr> r = f(n);
  if (!r) return std::nullopt;
  if (r->isZero()) {
    try {
      r = f(kLocalMaxShift);
    } catch (const Error& failure) {
      // Terms through 10 may leave 32 bits where the leading one, all that
      // the orders below ask of it, does not.
      if (failure.Type != ErrorType::IntegerOverflow) throw;
      std::optional<localLeading> lead = localFirstTerm(f, n + 1, kLocalMaxShift - 1);
      if (!lead) throw;
      r = std::move(lead->series);
    }
    if (!r || r->isZero()) return std::nullopt;
  }
  const std::int32_t s = r->start;
  if (s > kLocalMaxShift) return std::nullopt;
  if (s > 0) {
    // 1/F needs the terms of F through n + s beyond its leading one.
    r = localMaxChecked(f, std::int64_t{n} + 2 * s);
    // Terms above the order first asked for carry no promise: when the
    // longer series no longer starts at s, its leading term was such a term,
    // and dividing by it would be wrong (or divide by zero).
    if (!r || r->isZero() || r->start != s) return std::nullopt;
  }
  localSlice slice = slice1Moved(*r);
  if (n < -s) return zeroSeries();
  const std::int32_t m = n + s;
  const Expr inverse = ctx.Div(Expr::Integer(1), slice.c0);
  if (m == 0 || !slice.rest) return createLocalRepr(ctx, -s, std::array{inverse});
  std::optional<localRepr> rest = std::move(slice.rest);
  if (NotOne(slice.c0)) {
    rest = localScaled(ctx, inverse, rest);
    if (rest->isZero()) return createLocalRepr(ctx, -s, std::array{inverse});
  }
  // 1 / (c0 (1 + u)) = (1/c0) (1 - u + u^2 - ...).
  localCoefficients list(m + 1, Expr::Integer(0));
  list[0] = kSimplifiedOne;
  rest->compose1(ctx, std::span<Expr>(list).subspan(1), m,
                 [](std::int32_t k) { return Expr::Integer(k % 2 == 0 ? 1 : -1); });
  const localRepr unscaled = createLocalRepr(ctx, -s, std::move(list));
  if (IsOne(slice.c0)) return unscaled;
  return localScaled(ctx, inverse, unscaled);
}

}  // namespace ng
