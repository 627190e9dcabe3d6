#pragma once
// An outside truth for simplifier results: an expression and its simplified
// form must have the same value at random points. Values are computed
// exactly where possible, as sums of radical monomials c * p1^r1 * ... with
// Gaussian-rational c, primes p and exponents r in (0, 1) (such monomials are
// linearly independent, so equal values have equal representations); what
// has no such value (logarithms, e, pi, sums under a root) falls back to
// complex long double arithmetic with a relative tolerance. Powers are the
// principal ones, except that odd roots of negative numbers are real
// ((-8)^(1/3) = -2).
//
// The evaluator is written from the mathematics, not from the simplifier:
// it shares none of its code.

#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_int.hpp>
#include <complex>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ng/store/memory.h"
#include "ng/symbols/builtin_symbols.h"

namespace ng::testing {

using Rational = boost::multiprecision::cpp_rational;
using BigInt = boost::multiprecision::cpp_int;

struct Gauss {
  Rational re, im;

  bool IsZero() const { return re == 0 && im == 0; }
  friend bool operator==(const Gauss&, const Gauss&) = default;
  friend Gauss operator+(const Gauss& a, const Gauss& b) { return {a.re + b.re, a.im + b.im}; }
  friend Gauss operator*(const Gauss& a, const Gauss& b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
  }
  Gauss Conj() const { return {re, -im}; }
  // The reciprocal; the caller excludes zero.
  Gauss Inverse() const {
    const Rational n = re * re + im * im;
    return {re / n, -im / n};
  }
};

// Thrown when a value divides by zero at a point: the point is drawn again.
struct Undefined {};

namespace truth_detail {

// The exact square root of a non-negative integer, if there is one.
inline std::optional<BigInt> isqrt(const BigInt& n) {
  if (n < 0) return std::nullopt;
  const BigInt r = boost::multiprecision::sqrt(n);
  if (r * r != n) return std::nullopt;
  return r;
}

inline std::optional<Rational> rationalSqrt(const Rational& q) {
  const auto n = isqrt(boost::multiprecision::numerator(q));
  const auto d = isqrt(boost::multiprecision::denominator(q));
  if (!n || !d) return std::nullopt;
  return Rational(*n, *d);
}

// Prime factors of a positive integer, or none when trial division would
// take too long.
inline std::optional<std::vector<std::pair<BigInt, int>>> factorise(BigInt n) {
  std::vector<std::pair<BigInt, int>> out;
  for (BigInt p = 2; p * p <= n; ++p) {
    if (p > 2000000) return std::nullopt;
    int k = 0;
    while (n % p == 0) {
      n /= p;
      ++k;
    }
    if (k > 0) out.push_back({p, k});
  }
  if (n > 1) out.push_back({n, 1});
  return out;
}

inline BigInt floorOf(const Rational& r) {
  BigInt q = boost::multiprecision::numerator(r) / boost::multiprecision::denominator(r);
  if (q * boost::multiprecision::denominator(r) > boost::multiprecision::numerator(r)) --q;
  return q;
}

inline Rational powInt(const Rational& base, BigInt n) {
  Rational out = 1;
  const bool negative = n < 0;
  if (negative) n = -n;
  for (BigInt i = 0; i < n; ++i) out *= base;
  return negative ? 1 / out : out;
}

}  // namespace truth_detail

// A finite sum of radical monomials with Gaussian-rational coefficients.
class Algebraic {
 public:
  // Primes with exponents in (0, 1), ascending by prime.
  using Key = std::vector<std::pair<BigInt, Rational>>;

  Algebraic() = default;
  explicit Algebraic(const Gauss& c) {
    if (!c.IsZero()) terms_[Key{}] = c;
  }
  static Algebraic Int(std::int64_t n) { return Algebraic(Gauss{Rational(n), 0}); }

  friend bool operator==(const Algebraic&, const Algebraic&) = default;

  friend Algebraic operator+(const Algebraic& a, const Algebraic& b) {
    Algebraic out = a;
    for (const auto& [k, c] : b.terms_) out.addTerm(k, c);
    return out;
  }
  friend Algebraic operator*(const Algebraic& a, const Algebraic& b) {
    Algebraic out;
    for (const auto& [ka, ca] : a.terms_) {
      for (const auto& [kb, cb] : b.terms_) {
        auto [k, factor] = multiplyKeys(ka, kb);
        out.addTerm(k, ca * cb * Gauss{factor, 0});
      }
    }
    return out;
  }

  bool IsZero() const { return terms_.empty(); }
  // The value as a rational number, when it is one.
  std::optional<Rational> AsRational() const {
    if (terms_.empty()) return Rational(0);
    if (terms_.size() != 1 || !terms_.begin()->first.empty()) return std::nullopt;
    const Gauss& c = terms_.begin()->second;
    if (c.im != 0) return std::nullopt;
    return c.re;
  }

  // 1/x for a single monomial; none for a sum of several.
  std::optional<Algebraic> Inverse() const {
    if (terms_.empty()) throw Undefined{};
    if (terms_.size() != 1) return std::nullopt;
    const auto& [key, c] = *terms_.begin();
    // p^-f = p^(1-f) / p.
    Key k;
    Rational factor = 1;
    for (const auto& [p, f] : key) {
      k.push_back({p, 1 - f});
      factor /= Rational(p);
    }
    Algebraic out;
    out.addTerm(k, c.Inverse() * Gauss{factor, 0});
    return out;
  }

  // x^r for a rational r: integer powers of anything that can be inverted
  // when needed; other powers of a single monomial with a positive rational
  // coefficient only.
  std::optional<Algebraic> Pow(const Rational& r) const {
    if (boost::multiprecision::denominator(r) == 1) {
      BigInt n = boost::multiprecision::numerator(r);
      if (n == 0) {
        if (terms_.empty()) throw Undefined{};
        return Int(1);
      }
      std::optional<Algebraic> base = *this;
      if (n < 0) {
        base = Inverse();
        if (!base) return std::nullopt;
        n = -n;
      }
      if (n > 64) return std::nullopt;
      Algebraic out = Int(1);
      for (BigInt i = 0; i < n; ++i) out = out * *base;
      return out;
    }
    if (terms_.empty()) return r > 0 ? std::optional<Algebraic>(Algebraic()) : std::nullopt;
    if (terms_.size() != 1) return std::nullopt;
    const auto& [key, c] = *terms_.begin();
    // Odd roots of negative numbers are real: (-v)^(p/q) = (-1)^p v^(p/q).
    if (c.im == 0 && c.re < 0 && boost::multiprecision::denominator(r) % 2 == 1) {
      Algebraic positive;
      positive.terms_[key] = Gauss{-c.re, 0};
      std::optional<Algebraic> v = positive.Pow(r);
      if (v && boost::multiprecision::numerator(r) % 2 != 0) *v = *v * Int(-1);
      return v;
    }
    if (c.im != 0 || c.re <= 0) return std::nullopt;
    std::map<BigInt, Rational> exponents;
    for (const auto& [p, f] : key) exponents[p] += f * r;
    for (const bool numerator : {true, false}) {
      const BigInt part = numerator ? boost::multiprecision::numerator(c.re)
                                    : boost::multiprecision::denominator(c.re);
      const auto primes = truth_detail::factorise(part);
      if (!primes) return std::nullopt;
      for (const auto& [p, k] : *primes) exponents[p] += (numerator ? k : -k) * r;
    }
    Key k;
    Rational factor = 1;
    for (const auto& [p, e] : exponents) {
      const BigInt whole = truth_detail::floorOf(e);
      factor *= truth_detail::powInt(Rational(p), whole);
      const Rational rest = e - Rational(whole);
      if (rest != 0) k.push_back({p, rest});
    }
    Algebraic out;
    out.addTerm(k, Gauss{factor, 0});
    return out;
  }

  Algebraic Conj() const {
    Algebraic out;
    for (const auto& [k, c] : terms_) out.terms_[k] = c.Conj();
    return out;
  }
  // The real or the imaginary part (radicals are real and positive).
  Algebraic Part(bool imaginary) const {
    Algebraic out;
    for (const auto& [k, c] : terms_) out.addTerm(k, Gauss{imaginary ? c.im : c.re, 0});
    return out;
  }
  // |x| of a single monomial whose coefficient has a rational modulus.
  std::optional<Algebraic> Abs() const {
    if (terms_.empty()) return Algebraic();
    if (terms_.size() != 1) return std::nullopt;
    const auto& [key, c] = *terms_.begin();
    const auto modulus = truth_detail::rationalSqrt(c.re * c.re + c.im * c.im);
    if (!modulus) return std::nullopt;
    Algebraic out;
    out.addTerm(key, Gauss{*modulus, 0});
    return out;
  }

  std::complex<long double> Approx() const {
    std::complex<long double> sum = 0;
    for (const auto& [k, c] : terms_) {
      long double radical = 1;
      for (const auto& [p, f] : k) {
        radical *= std::pow(static_cast<long double>(p), static_cast<long double>(f));
      }
      sum += std::complex<long double>(static_cast<long double>(c.re),
                                       static_cast<long double>(c.im)) *
             radical;
    }
    return sum;
  }

  std::string Text() const {
    if (terms_.empty()) return "0";
    std::string out;
    for (const auto& [k, c] : terms_) {
      if (!out.empty()) out += " + ";
      out += "(" + c.re.str() + (c.im != 0 ? " + " + c.im.str() + "i" : "") + ")";
      for (const auto& [p, f] : k) out += "*" + p.str() + "^(" + f.str() + ")";
    }
    return out;
  }

 private:
  void addTerm(const Key& k, const Gauss& c) {
    if (c.IsZero()) return;
    auto it = terms_.find(k);
    if (it == terms_.end()) {
      terms_.emplace(k, c);
      return;
    }
    it->second = it->second + c;
    if (it->second.IsZero()) terms_.erase(it);
  }

  // The product of two radical monomials: exponents added per prime, whole
  // parts moved into a rational factor.
  static std::pair<Key, Rational> multiplyKeys(const Key& a, const Key& b) {
    std::map<BigInt, Rational> e;
    for (const auto& [p, f] : a) e[p] += f;
    for (const auto& [p, f] : b) e[p] += f;
    Key k;
    Rational factor = 1;
    for (const auto& [p, f] : e) {
      if (f >= 1) {
        factor *= Rational(p);
        if (f != 1) k.push_back({p, f - 1});
      } else {
        k.push_back({p, f});
      }
    }
    return {k, factor};
  }

  std::map<Key, Gauss> terms_;
};

// Values of the symbols at one point, by symbol code.
using Point = std::map<std::int32_t, Gauss>;

// The exact value of x at the point, or none when x has no exact value here.
inline std::optional<Algebraic> EvalExact(const Memory& m, Expr x, const Point& point) {
  auto eval = [&](Expr y) { return EvalExact(m, y, point); };
  switch (x.Type) {
    case ExprType::Integer:
      return Algebraic::Int(x.Value);
    case ExprType::Symbol: {
      if (x.Value == kSymI) return Algebraic(Gauss{0, 1});
      const auto it = point.find(x.Value);
      if (it == point.end()) return std::nullopt;
      return Algebraic(it->second);
    }
    case ExprType::Add:
    case ExprType::Mul: {
      Algebraic acc = Algebraic::Int(x.Type == ExprType::Add ? 0 : 1);
      for (const Expr e : m.List(x)) {
        const auto v = eval(e);
        if (!v) return std::nullopt;
        acc = x.Type == ExprType::Add ? acc + *v : acc * *v;
      }
      return acc;
    }
    case ExprType::Div: {
      const auto [a, b] = m.Take2(x);
      const auto va = eval(a), vb = eval(b);
      if (!va || !vb) return std::nullopt;
      const auto inv = vb->Inverse();
      if (!inv) return std::nullopt;
      return *va * *inv;
    }
    case ExprType::Pow: {
      const auto [a, b] = m.Take2(x);
      const auto va = eval(a), vb = eval(b);
      if (!va || !vb) return std::nullopt;
      const auto r = vb->AsRational();
      if (!r) return std::nullopt;
      return va->Pow(*r);
    }
    case ExprType::Conj: {
      const auto v = eval(m.Take1(x));
      if (!v) return std::nullopt;
      return v->Conj();
    }
    case ExprType::Real:
    case ExprType::Imag: {
      const auto v = eval(m.Take1(x));
      if (!v) return std::nullopt;
      return v->Part(x.Type == ExprType::Imag);
    }
    case ExprType::Abs: {
      const auto v = eval(m.Take1(x));
      if (!v) return std::nullopt;
      return v->Abs();
    }
    default:
      return std::nullopt;
  }
}

// The approximate value of x at the point, or none for a kind it does not
// know.
inline std::optional<std::complex<long double>> EvalApprox(const Memory& m, Expr x,
                                                           const Point& point) {
  using C = std::complex<long double>;
  auto eval = [&](Expr y) { return EvalApprox(m, y, point); };
  auto unary = [&](auto f) -> std::optional<C> {
    const auto v = eval(m.Take1(x));
    if (!v) return std::nullopt;
    return f(*v);
  };
  switch (x.Type) {
    case ExprType::Integer:
      return C(x.Value);
    case ExprType::Symbol: {
      if (x.Value == kSymI) return C(0, 1);
      if (x.Value == kSymE) return C(std::exp(1.0L));
      if (x.Value == kSymPi) return C(std::acos(-1.0L));
      const auto it = point.find(x.Value);
      if (it == point.end()) return std::nullopt;
      return C(static_cast<long double>(it->second.re), static_cast<long double>(it->second.im));
    }
    case ExprType::Add:
    case ExprType::Mul: {
      C acc = x.Type == ExprType::Add ? 0 : 1;
      for (const Expr e : m.List(x)) {
        const auto v = eval(e);
        if (!v) return std::nullopt;
        acc = x.Type == ExprType::Add ? acc + *v : acc * *v;
      }
      return acc;
    }
    case ExprType::Div:
    case ExprType::Pow:
    case ExprType::Log: {
      const auto [a, b] = m.Take2(x);
      const auto va = eval(a), vb = eval(b);
      if (!va || !vb) return std::nullopt;
      if (x.Type == ExprType::Div) {
        if (*vb == C(0)) throw Undefined{};
        return *va / *vb;
      }
      if (x.Type == ExprType::Log) return std::log(*vb) / std::log(*va);
      // Odd roots of negative numbers are real.
      if (b.Type == ExprType::Div && va->imag() == 0 && va->real() < 0) {
        const auto [p, q] = m.Take2(b);
        if (p.Type == ExprType::Integer && q.Type == ExprType::Integer && q.Value % 2 != 0) {
          const long double root = std::pow(-va->real(), 1.0L / q.Value);
          const long double v = std::pow(root, static_cast<long double>(p.Value));
          return C(p.Value % 2 != 0 ? -v : v);
        }
      }
      // Integer exponents exactly, so negative bases keep real powers.
      if (vb->imag() == 0 && vb->real() == std::round(vb->real()) && std::abs(vb->real()) < 64) {
        const int n = static_cast<int>(vb->real());
        C out = 1;
        for (int i = 0; i < std::abs(n); ++i) out *= *va;
        if (n < 0) {
          if (out == C(0)) throw Undefined{};
          out = C(1) / out;
        }
        return out;
      }
      return std::pow(*va, *vb);
    }
    case ExprType::Sin:
      return unary([](C v) { return std::sin(v); });
    case ExprType::Cos:
      return unary([](C v) { return std::cos(v); });
    case ExprType::Tan:
      return unary([](C v) { return std::tan(v); });
    case ExprType::Abs:
      return unary([](C v) { return C(std::abs(v)); });
    case ExprType::Arg:
      return unary([](C v) { return C(std::arg(v)); });
    case ExprType::Real:
      return unary([](C v) { return C(v.real()); });
    case ExprType::Imag:
      return unary([](C v) { return C(v.imag()); });
    case ExprType::Conj:
      return unary([](C v) { return std::conj(v); });
    case ExprType::Cexp:
      return unary([](C v) { return std::exp(v); });
    case ExprType::Clog:
      return unary([](C v) { return std::log(v); });
    default:
      return std::nullopt;
  }
}

namespace truth_detail {

inline void collectSymbols(const Memory& m, Expr x, std::set<std::int32_t>& out) {
  if (x.Type == ExprType::Symbol) {
    if (x.Value != kSymE && x.Value != kSymI && x.Value != kSymPi) out.insert(x.Value);
    return;
  }
  if (x.IsLeaf()) return;
  const int n = OperandCount(x);
  for (int i = 0; i < n; ++i) collectSymbols(m, m.At(x.Value + i), out);
}

}  // namespace truth_detail

// The values a symbol may take at a random point.
enum class Domain { Complex, Real, Positive, Negative, Integer, PositiveInteger, NegativeInteger };
// The domain of each symbol, by code; no function means complex everywhere.
using DomainOf = std::function<Domain(std::int32_t code)>;

namespace truth_detail {

// A random non-zero value of the domain. Complex values are
// r * ((a^2 - b^2) + 2ab i) / (a^2 + b^2), whose modulus |r| is rational.
inline Gauss randomValue(std::mt19937& rng, Domain domain = Domain::Complex) {
  std::uniform_int_distribution<int> num(-9, 9), den(1, 7), side(0, 4);
  int p = 0;
  while (p == 0) p = num(rng);
  switch (domain) {
    case Domain::Positive:
      return Gauss{Rational(p < 0 ? -p : p, den(rng)), 0};
    case Domain::Negative:
      return Gauss{Rational(p < 0 ? p : -p, den(rng)), 0};
    case Domain::Real:
      return Gauss{Rational(p, den(rng)), 0};
    case Domain::Integer:
      return Gauss{Rational(p), 0};
    case Domain::PositiveInteger:
      return Gauss{Rational(p < 0 ? -p : p), 0};
    case Domain::NegativeInteger:
      return Gauss{Rational(p < 0 ? p : -p), 0};
    case Domain::Complex:
      break;
  }
  const Rational r(p, den(rng));
  const int a = side(rng) + 1, b = side(rng) % 3;
  const Rational n = a * a + b * b;
  return Gauss{r * Rational(a * a - b * b) / n, r * Rational(2 * a * b) / n};
}

}  // namespace truth_detail

// Expects a and b to have the same value at several random points of their
// symbols (the same point for both), each symbol drawn from its domain but
// those with a fixed value (decimals). Exact where both have exact values,
// else approximately.
inline ::testing::AssertionResult SameValue(const Memory& m, Expr a, Expr b, int points = 4,
                                            const DomainOf& domain = {}, const Point& fixed = {}) {
  std::set<std::int32_t> symbols;
  truth_detail::collectSymbols(m, a, symbols);
  truth_detail::collectSymbols(m, b, symbols);
  std::mt19937 rng(20261215);
  int checked = 0;
  for (int attempt = 0; attempt < 40 && checked < points; ++attempt) {
    Point point = fixed;
    for (const std::int32_t s : symbols) {
      if (fixed.contains(s)) continue;
      point[s] = truth_detail::randomValue(rng, domain ? domain(s) : Domain::Complex);
    }
    try {
      const auto ea = EvalExact(m, a, point), eb = EvalExact(m, b, point);
      if (ea && eb) {
        if (!(*ea == *eb)) {
          return ::testing::AssertionFailure()
                 << "values differ: " << ea->Text() << " and " << eb->Text();
        }
        ++checked;
        continue;
      }
      const auto va = ea ? std::optional(ea->Approx()) : EvalApprox(m, a, point);
      const auto vb = eb ? std::optional(eb->Approx()) : EvalApprox(m, b, point);
      if (!va || !vb) return ::testing::AssertionFailure() << "cannot evaluate";
      const long double scale = std::max({1.0L, std::abs(*va), std::abs(*vb)});
      if (std::abs(*va - *vb) > 1e-12L * scale) {
        return ::testing::AssertionFailure()
               << "approximate values differ: (" << va->real() << ", " << va->imag() << ") and ("
               << vb->real() << ", " << vb->imag() << ")";
      }
      ++checked;
    } catch (const Undefined&) {
      // A pole at this point: draw another.
    }
  }
  if (checked < points) return ::testing::AssertionFailure() << "no point where both are defined";
  return ::testing::AssertionSuccess();
}

}  // namespace ng::testing
